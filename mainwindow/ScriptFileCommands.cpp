#include "mainwindow/MainWindow.h"

#include "editors/FileDialogs.h"
#include "editors/MessageBoxes.h"
#include "preferences/InnoPreferences.h"
#include "mainwindow/EncodingOnSave.h"
#include "mainwindow/CodeEditorLink.h"
#include "mainwindow/IncludeFiles.h"
#include "mainwindow/MainActions.h"
#include "mainwindow/ScriptEditorLink.h"
#include "model/InnoScript.h"
#include "model/LegacySettings.h"

#include <QApplication>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QTabBar>
#include "widgets/Scintilla.h"

namespace {

const QString kScriptFilter = QStringLiteral("Inno Setup Scripts (*.iss);;All Files (*.*)");

// Restores the normal cursor however the load ends.
struct TBusyCursor {
    TBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TBusyCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

void TfrmMain::LoadScriptFile(const QString& path)
{
    // A device, a pipe or a folder is read no further than the reason it is refused, which the
    // user is told; a path that is gone (a stale recent file) opens nothing.
    if (!QFileInfo::exists(path))
        return;
    TBusyCursor busy;
    BeginUpdate();
    try {
        {
            // The script editor takes the loaded text whole, without an undo step.
            TScriptEditorLink::TReloadScope reload(*FScriptLink);
            FScript->LoadFromFile(path);
        }
        FCodeLink->Reload();
        RefreshPage(FActivePage);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
    SynEditPascal->SendScintilla(QsciScintilla::SCI_EMPTYUNDOBUFFER);
    MarkScriptSaved();
    // The include files of the previous script are not this one's (its callers asked to save them).
    CloseAllIncludes();
    FPreferences->AddRecentFile(path);
    RebuildFileTabs(-1);
    RebuildRecentMenu();
    // Bytes that did not decode cleanly were kept as far as their encoding allows; say so before
    // the user edits, since saving may repair them.
    if (!FScript->LoadProblem().isEmpty())
        TMessageBoxes::Current().Information(this, FScript->LoadProblem());
    if (ImportLegacySettings(*FScript)) {
        RefreshPage(FActivePage);
        TMessageBoxes::Current().Information(
            this, QStringLiteral("Imported [_Corvane] settings into the [Corvane_Settings] script section"));
    }
    FRebuildSections = true;
    FRebuildFunctions = true;
    UpdateCommandStates();
}

void TfrmMain::ResetScript(bool askToSave)
{
    if (askToSave && !QuerySaveChanges())
        return;
    BeginUpdate();
    {
        TScriptEditorLink::TReloadScope reload(*FScriptLink);
        FScript->New();
    }
    CloseAllIncludes();
    listInnoSections->clear();
    listInnoCodeFunctions->clear();
    JvImageListBox1->clear();
    RebuildFileTabs(-1);
    FCodeLink->Reload();
    RefreshPage(FActivePage);
    MarkScriptSaved();
    EndUpdate();
    FRebuildSections = true;
    FRebuildFunctions = true;
    UpdateCommandStates();
}

bool TfrmMain::QuerySaveChanges()
{
    QStringList names;
    if (FScript->Changed())
        names.append(QFileInfo(FScript->Filename()).fileName());
    for (int i = 0; i < FIncludes->Count(); ++i)
        if (FIncludes->At(i)->Changed())
            names.append(QFileInfo(FIncludes->At(i)->Filename()).fileName());
    if (names.isEmpty())
        return true;
    const QString text = QStringLiteral("The current script files have changed...\r\n\r\n")
        + names.join(QStringLiteral("\r\n")).trimmed() + QStringLiteral("\r\r")
        + QStringLiteral("Would you like to save this script first?\r\n");
    switch (TMessageBoxes::Current().Question(this, text, TMessageBoxes::YesNoCancel)) {
    case TMessageBoxes::No:
        return true;
    case TMessageBoxes::Yes:
        break;
    default:
        return false;
    }
    if (!FScript->Filename().isEmpty()) {
        WriteScriptFile(FScript->Filename());
    } else if (FScript->Changed()) {
        const QString chosen = TFileDialogs::Current().SaveFileName(this, QStringLiteral("Save Inno Setup Script File..."),
                                                                    QString(), kScriptFilter);
        if (chosen.isEmpty())
            return false;
        WriteScriptFile(WithIssExtension(chosen));
    }
    // Every changed include too, also beside a script that had no name yet: none is lost.
    FIncludes->SaveAll();
    return true;
}

void TfrmMain::WriteScriptFile(const QString& fileName)
{
    AgreeEncodingOnSave(this, *FScript, fileName);
    FScript->SaveToFile(fileName);
    MarkScriptSaved();
    CheckScriptFile();
}

QString TfrmMain::WithIssExtension(const QString& fileName)
{
    return QFileInfo(fileName).suffix().isEmpty() ? fileName + QStringLiteral(".iss") : fileName;
}

void TfrmMain::Save()
{
    // A script deleted by another program is written back to its name; a name that something
    // else took (a folder) needs another one.
    if (FScript->Filename().isEmpty() || (QFileInfo::exists(FScript->Filename()) && !QFileInfo(FScript->Filename()).isFile())) {
        SaveAs();
        return;
    }
    WriteScriptFile(FScript->Filename());
    FIncludes->SaveAll();
    FPreferences->AddRecentFile(FScript->Filename());
    UpdateStatusBar();
    UpdateCommandStates();
}

bool TfrmMain::SaveAs()
{
    const QString folder = FScript->Filename().isEmpty() ? QString() : QFileInfo(FScript->Filename()).absolutePath();
    QString chosen = TFileDialogs::Current().SaveFileName(this, QStringLiteral("Save Inno Setup Script File..."),
                                                          folder, kScriptFilter);
    if (chosen.isEmpty())
        return false;
    chosen = WithIssExtension(chosen);
    if (QFileInfo::exists(chosen)
        && TMessageBoxes::Current().Question(this, QStringLiteral("The selected filename already exists...\r\n\r\n"
                                                                  "Would you like to overwrite this file?"),
                                             TMessageBoxes::YesNo) != TMessageBoxes::Yes)
        return false;
    WriteScriptFile(chosen);
    FPreferences->AddRecentFile(chosen);
    RebuildFileTabs(-1);
    UpdateStatusBar();
    UpdateCommandStates();
    return true;
}

void TfrmMain::RebuildRecentMenu()
{
    menuRecent->clear();
    for (const QString& file : FPreferences->RecentFiles()) {
        QString caption = file;
        QAction* item = menuRecent->addAction(caption.replace(QLatin1Char('&'), QLatin1String("&&")));
        item->setToolTip(file);
        connect(item, &QAction::triggered, this, [this, file] {
            Guarded([&] {
                if (!QuerySaveChanges())
                    return;
                if (QFileInfo(file).isFile())
                    LoadScriptFile(file);
                else
                    TMessageBoxes::Current().Error(this, QStringLiteral("Unable to load project...\r\n\r\n") + file
                                                             + QStringLiteral("\r\n\r\nFile not found."));
            });
        });
    }
}

void TfrmMain::OpenScript()
{
    if (!QuerySaveChanges())
        return;
    const QString chosen = TFileDialogs::Current().OpenFileName(this, QStringLiteral("Open Inno Setup Script File..."),
                                                                QString(), kScriptFilter);
    if (!chosen.isEmpty())
        LoadScriptFile(chosen);
}
