#include "mainwindow/MainWindow.h"

#include "mainwindow/IncludeFiles.h"
#include "mainwindow/MainActions.h"
#include "mainwindow/ScriptEditorLink.h"
#include "model/InnoScript.h"
#include "platform/TextFileCodec.h"

#include <QLabel>
#include "widgets/Scintilla.h"

QsciScintilla* TfrmMain::ActiveSynEdit() const
{
    if (FActivePage == TPageId::pageScript)
        return SelectedInclude() ? SelectedInclude()->SynEdit() : SynEditInno;
    if (FActivePage == TPageId::pageCode)
        return SynEditPascal;
    return nullptr;
}

void TfrmMain::MarkScriptSaved()
{
    FScript->SetChanged(false);
    SynEditInno->setModified(false);
    SynEditPascal->setModified(false);
}

void TfrmMain::ScriptSavePointReached()
{
    // An editor undid back to the text last loaded or saved. Each editor's history holds the
    // other's edits as edits of its own, so the document itself tells whether it is that text.
    if (FScript->InEdit()) {
        // The edit that brought it back is still open (the [Code] editor's action): it would
        // mark the script changed after this.
        QMetaObject::invokeMethod(this, [this] { ScriptSavePointReached(); }, Qt::QueuedConnection);
        return;
    }
    if (ScriptFileDeleted() || !FScript->IsSavedText())
        return;
    FScript->SetChanged(false);
    if (FShown) // not while the window is being built
        UpdateCommandStates();
}

void TfrmMain::ScriptEditorChanged()
{
    // Either way: typed (the link passed it to the document) or taken from the document.
    FRebuildSections = true;
    FRebuildFunctions = true;
    if (FUpdating > 0)
        return;
    UpdateUndoRedoStates();
    UpdateCommandStates();
}

void TfrmMain::UpdateUndoRedoStates()
{
    QsciScintilla* editor = ActiveSynEdit();
    FActions->SetEnabled(FActions->actScriptUndo, editor && editor->isUndoAvailable());
    FActions->SetEnabled(FActions->actScriptRedo, editor && editor->isRedoAvailable());
}

void TfrmMain::UpdateStatusBar()
{
    if (FStatusPanels.size() < 3)
        return;
    // The include file being edited counts as well, as it does for Save.
    const TInnoIncludeFile* include = FActivePage == TPageId::pageScript ? SelectedInclude() : nullptr;
    const bool changed = FScript->Changed() || (include && include->Changed());
    FStatusPanels[1]->setText(changed ? QStringLiteral("Modified") : QString());
    UpdateModifiedMarks();
    if (QsciScintilla* editor = ActiveSynEdit()) {
        int line = 0;
        int column = 0;
        editor->getCursorPosition(&line, &column);
        FStatusPanels[0]->setText(QStringLiteral("%1:   %2").arg(line + 1).arg(column + 1));
    }
}
