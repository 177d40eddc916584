#include "mainwindow/MainWindow.h"

#include "editors/MessageBoxes.h"
#include "preferences/InnoPreferences.h"
#include "mainwindow/MainActions.h"
#include "mainwindow/ScriptEditorLink.h"
#include "model/InnoScript.h"
#include "model/LegacySettings.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QTabBar>
#include "mainwindow/Scintilla.h"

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
    if (!QFileInfo(path).isFile())
        return;
    TBusyCursor busy;
    BeginUpdate();
    try {
        {
            // The script editor takes the loaded text whole, without an undo step.
            TScriptEditorLink::TReloadScope reload(*FScriptLink);
            FScript->LoadFromFile(path);
        }
        RefreshCodeText();
        RefreshPage(FActivePage);
    } catch (...) {
        EndUpdate();
        throw;
    }
    FScript->SetChanged(false);
    EndUpdate();
    SynEditPascal->SendScintilla(QsciScintilla::SCI_EMPTYUNDOBUFFER);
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

void TfrmMain::ResetScript()
{
    if (!QuerySaveChanges())
        return;
    BeginUpdate();
    {
        TScriptEditorLink::TReloadScope reload(*FScriptLink);
        FScript->New();
    }
    listInnoSections->clear();
    JvImageListBox1->clear();
    RebuildFileTabs(-1);
    RefreshCodeText();
    RefreshPage(FActivePage);
    SynEditPascal->SendScintilla(QsciScintilla::SCI_EMPTYUNDOBUFFER);
    EndUpdate();
    FRebuildSections = true;
    FRebuildFunctions = true;
    UpdateCommandStates();
}

bool TfrmMain::QuerySaveChanges()
{
    if (!FScript->Changed())
        return true;
    const QString name = QFileInfo(FScript->Filename()).fileName();
    const QString text = QStringLiteral("The current script files have changed...\r\n\r\n") + name.trimmed()
        + QStringLiteral("\r\r") + QStringLiteral("Would you like to save this script first?\r\n");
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
        return true;
    }
    const QString chosen = QFileDialog::getSaveFileName(this, QStringLiteral("Save Inno Setup Script File..."), QString(),
                                                        kScriptFilter, nullptr);
    if (chosen.isEmpty())
        return false;
    WriteScriptFile(WithIssExtension(chosen));
    return true;
}

void TfrmMain::WriteScriptFile(const QString& fileName)
{
    // The script editor needs nothing: it passes every edit on as it is made.
    CommitCodeText();
    FScript->SaveToFile(fileName);
    CheckScriptFile();
}

QString TfrmMain::WithIssExtension(const QString& fileName)
{
    return QFileInfo(fileName).suffix().isEmpty() ? fileName + QStringLiteral(".iss") : fileName;
}

void TfrmMain::Save()
{
    if (!QFileInfo(FScript->Filename()).isFile()) {
        SaveAs();
        return;
    }
    WriteScriptFile(FScript->Filename());
    FPreferences->AddRecentFile(FScript->Filename());
    UpdateStatusBar();
    UpdateCommandStates();
}

bool TfrmMain::SaveAs()
{
    const QString folder = FScript->Filename().isEmpty() ? QString() : QFileInfo(FScript->Filename()).absolutePath();
    QString chosen = QFileDialog::getSaveFileName(this, QStringLiteral("Save Inno Setup Script File..."), folder,
                                                  kScriptFilter, nullptr, QFileDialog::DontConfirmOverwrite);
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

void TfrmMain::RebuildFileTabs(int index)
{
    Q_UNUSED(index); // include tabs come with include files
    while (tabsMain->count() > 0)
        tabsMain->removeTab(0);
    tabsMain->addTab(FScript->Filename().isEmpty() ? QStringLiteral("untitled.iss")
                                                   : QFileInfo(FScript->Filename()).fileName());
    tabsMain->setCurrentIndex(0);
    UpdateCaption();
}

void TfrmMain::OpenScript()
{
    if (!QuerySaveChanges())
        return;
    const QString chosen = QFileDialog::getOpenFileName(this, QStringLiteral("Open Inno Setup Script File..."), QString(),
                                                        kScriptFilter);
    if (!chosen.isEmpty())
        LoadScriptFile(chosen);
}
