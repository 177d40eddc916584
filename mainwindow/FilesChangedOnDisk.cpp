// Each time Corvane becomes the active application it looks whether another program wrote the
// script or an open include file, and offers to reload it.
#include "mainwindow/MainWindow.h"

#include "editors/MessageBoxes.h"
#include "mainwindow/CodeEditorLink.h"
#include "mainwindow/IncludeFiles.h"
#include "mainwindow/ScriptEditorLink.h"
#include "model/InnoScript.h"

#include <QFileInfo>
#include <QScopedValueRollback>

namespace {

// name: how the file is named in the question. unsaved: the editor holds changes that reloading
// would drop, which the question says; Enter then keeps them.
bool AskReload(QWidget* parent, const QString& name, bool unsaved)
{
    QString text = QStringLiteral("The \"") + name + QStringLiteral("\" has been modified outside of Corvane...\r\n\r\n");
    if (unsaved)
        text += QStringLiteral("Your changes to it that are not saved will be lost.\r\n\r\n");
    text += QStringLiteral("Would you like to reload the file?");
    return TMessageBoxes::Current().QuestionDefault(parent, text, TMessageBoxes::YesNo,
                                                    unsaved ? TMessageBoxes::No : TMessageBoxes::Yes)
        == TMessageBoxes::Yes;
}

} // namespace

void TfrmMain::CheckFilesChangedOnDisk()
{
    // The questions themselves may make the application inactive and active again.
    if (FCheckingFiles || FCompileMode || !FShown)
        return;
    QScopedValueRollback checking(FCheckingFiles, true);
    CheckScriptFile();
    // A script another program deleted lives on in the editor alone: it counts as changed, so
    // that Save writes it back and closing asks first.
    if (ScriptFileDeleted())
        FScript->SetChanged(true);
    // Answering No keeps the recorded times, so the next activation asks again.
    if (QFileInfo(FScript->Filename()).isFile() && FScript->ModifiedSinceLoad()
        && AskReload(this, QFileInfo(FScript->Filename()).fileName(), FScript->Changed()))
        ReloadScriptFromDisk();
    for (int i = 0; i < FIncludes->Count(); ++i) {
        TInnoIncludeFile* include = FIncludes->At(i);
        if (include->ModifiedExternally() && AskReload(this, include->Filename(), include->Changed())) {
            include->Reload();
            if (!include->LoadProblem().isEmpty())
                TMessageBoxes::Current().Information(this, include->LoadProblem());
        }
    }
    UpdateCommandStates();
}

void TfrmMain::ReloadScriptFromDisk()
{
    BeginUpdate();
    try {
        {
            TScriptEditorLink::TReloadScope reload(*FScriptLink);
            FScript->LoadFromFile(FScript->Filename());
        }
        FCodeLink->Reload();
        RefreshPage(FActivePage);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
    // The editor shows what the file holds: nothing to save.
    MarkScriptSaved();
    if (!FScript->LoadProblem().isEmpty())
        TMessageBoxes::Current().Information(this, FScript->LoadProblem());
    FRebuildSections = true;
    FRebuildFunctions = true;
}
