// A script made only through the edit dialogs (one entry of each kind, the languages, types,
// components, tasks and messages included, on top of the [Setup] lines a setup needs) is what the
// dialogs wrote, and the real compiler under Wine accepts it.
#include "../compile/CompileRun.h"
#include "EntryDialogFixture.h"

#include "catalogue/CatalogueCache.h"
#include "editors/CheckListPanel.h"
#include "editors/ComponentDetails.h"
#include "editors/DeleteActionEdit.h"
#include "editors/FileEdit.h"
#include "editors/FlagCheckBox.h"
#include "editors/FlagTable.h"
#include "editors/IconDetails.h"
#include "editors/IniEdit.h"
#include "editors/KvLookupCombo.h"
#include "editors/LanguageEdit.h"
#include "editors/MessageDetails.h"
#include "editors/RegistryEdit.h"
#include "editors/RunActionEdit.h"
#include "editors/TaskDetails.h"
#include "editors/TypeDetails.h"
#include "platform/WindowsPaths.h"
#include "preferences/InnoPreferences.h"
#include "tests/Prerequisite.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QKeySequenceEdit>
#include <QStandardPaths>
#include <QTest>

namespace {

using fixture::DialogWindow;
using fixture::OnDialog;
using fixture::AddEntry;
using fixture::PickItem;

const QByteArray kSetup = "[Setup]\r\nAppName=Dialog Test\r\nAppVersion=1.0\r\nDefaultDirName={autopf}\\DialogTest\r\n"
                          "DefaultGroupName=Dialog Test\r\nOutputDir=out\r\nPrivilegesRequired=lowest\r\n";

void Check(TFlagCheckBox* box)
{
    QVERIFY(box);
    box->click();
}

} // namespace

class TestDialogScriptCompile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        fixture::ClearDataFolder();
    }

    void scriptMadeThroughTheDialogsCompiles()
    {
        DialogWindow w(kSetup);
        QVERIFY(fixture::WriteFile(w.dir.filePath(QStringLiteral("readme.txt")), "read me\r\n"));
        TMainActions& a = w.Actions();
        AddEntry<TfrmLanguageEdit>(w, TPageId::pageLanguages, a.actLanguageAdd, [](TfrmLanguageEdit& d) {
            d.edtLanguageName->setText(QStringLiteral("en"));
            PickItem(d.edtMessagesFile, QStringLiteral("compiler:Default.isl"));
        });
        AddEntry<TfrmTypeDetails>(w, TPageId::pageTypes, a.actNewType, [](TfrmTypeDetails& d) {
            d.edtName->setText(QStringLiteral("full"));
            d.edtDescription->setText(QStringLiteral("Full installation"));
        });
        AddEntry<TfrmComponentDetails>(w, TPageId::pageComponents, a.actComponentNew, [](TfrmComponentDetails& d) {
            d.edtName->setText(QStringLiteral("main"));
            d.edtDescription->setText(QStringLiteral("Main files"));
            d.TypeList->Boxes().value(0)->click();
            Check(d.Flags().Named(QStringLiteral("cbFixed")));
        });
        AddEntry<TfrmTaskDetails>(w, TPageId::pageTasks, a.actNewTask, [](TfrmTaskDetails& d) {
            d.ComponentList->Boxes().value(0)->click();
            d.edtName->setText(QStringLiteral("desktop"));
            d.edtDescription->setText(QStringLiteral("Desktop icon"));
            Check(d.Flags().Named(QStringLiteral("cbUnchecked")));
        });
        AddEntry<TfrmMessageDetails>(w, TPageId::pageMessages, a.actMessageNew, [](TfrmMessageDetails& d) {
            d.cbMessageID->setCurrentIndex(d.cbMessageID->findText(QStringLiteral("WelcomeLabel1")));
            d.edtCustomMessage->setPlainText(QStringLiteral("Welcome to the\nDialog Test setup"));
        });
        AddEntry<TfrmCustomMessageDetails>(w, TPageId::pageCustomMessages, a.actCustomMessageNew,
                                      [](TfrmCustomMessageDetails& d) {
                                          d.edtMessageID->setText(QStringLiteral("Greeting"));
                                          d.cbLanguages->setCurrentIndex(1);
                                          d.edtCustomMessage->setPlainText(QStringLiteral("Hello from the dialogs"));
                                      });
        AddEntry<TfrmFileEdit>(w, TPageId::pageFiles, a.actAddFiles, [](TfrmFileEdit& d) {
            d.edtSource->setText(QStringLiteral("readme.txt"));
            d.edtDestDir->setText(QStringLiteral("{app}"));
            Check(d.FlagBoxNamed(QStringLiteral("cbIgnoreVersion")));
        });
        AddEntry<TfrmIconDetails>(w, TPageId::pageIconsGroups, a.actNewIcon, [](TfrmIconDetails& d) {
            d.edtName->setText(QStringLiteral("{group}\\Read Me"));
            d.edtFilename->setText(QStringLiteral("{app}\\readme.txt"));
            d.edtComment->setText(QStringLiteral("The notes"));
            d.edtHotKey->setKeySequence(QKeySequence(QStringLiteral("Ctrl+Alt+R")));
            Check(d.Flags().Named(QStringLiteral("cbUseAppPaths")));
        });
        AddEntry<TfrmIniEdit>(w, TPageId::pageIniFiles, a.actNewIniEntry, [](TfrmIniEdit& d) {
            d.edtIniFile->setText(QStringLiteral("{app}\\settings.ini"));
            d.edtSection->setText(QStringLiteral("Options"));
            d.edtKey->setText(QStringLiteral("Path"));
            d.edtValue->setText(QStringLiteral("{app}"));
            Check(d.Flags().Named(QStringLiteral("cbDeleteSectionIfEmpty")));
        });
        AddEntry<TfrmRegistryEdit>(w, TPageId::pageRegistry, a.actNewRegisteyEntry, [](TfrmRegistryEdit& d) {
            d.edtRoot->setText(QStringLiteral("HKEY_CURRENT_USER"));
            d.edtSubkey->setText(QStringLiteral("Software\\Corvane Dialog Test"));
            d.edtValueType->setText(QStringLiteral("string"));
            d.edtValueName->setText(QStringLiteral("Install Path"));
            d.edtValueData->setText(QStringLiteral("{app}"));
            Check(d.Flags().Named(QStringLiteral("cbDeleteKeyOnUninstall")));
        });
        AddEntry<TfrmInstallRunActionEdit>(w, TPageId::pageInstallActions, a.actInstallRunAction, [](TfrmInstallRunActionEdit& d) {
            d.edtFilename->setText(QStringLiteral("{app}\\readme.txt"));
            d.edtDescription->setText(QStringLiteral("View the notes"));
            for (const char* name : {"cbPostInstall", "cbShellExecute", "cbSkipIfSilent"})
                Check(d.Flags().Named(QString::fromLatin1(name)));
        });
        AddEntry<TfrmInstallDeleteActionEdit>(w, TPageId::pageInstallActions, a.actInstallDeleteAction,
                                         [](TfrmInstallDeleteActionEdit& d) {
                                             d.edtFilename->setText(QStringLiteral("{app}\\old.txt"));
                                         });
        AddEntry<TfrmUninstallRunActionEdit>(w, TPageId::pageUninstallActions, a.actNewUninstallRun,
                                        [](TfrmUninstallRunActionEdit& d) {
                                            d.edtFilename->setText(QStringLiteral("{sys}\\cmd.exe"));
                                            d.edtParameters->setText(QStringLiteral("/c exit 0"));
                                            d.edtRunOnceID->setText(QStringLiteral("CleanUp"));
                                            Check(d.Flags().Named(QStringLiteral("cbRunHidden")));
                                        });
        AddEntry<TfrmUninstallDeleteActionEdit>(w, TPageId::pageUninstallActions, a.actNewUninstallDelete,
                                           [](TfrmUninstallDeleteActionEdit& d) {
                                               d.edtFilename->setText(QStringLiteral("{app}\\cache"));
                                               d.edtType->setCurrentIndex(1);
                                           });

        const QStringList lines = w.Lines();
        const QStringList expected = {
            // A typed source is written as typed.
            QStringLiteral("Source: readme.txt; DestDir: {app}; Flags: IgnoreVersion; "),
            QStringLiteral("Name: \"{group}\\Read Me\"; Filename: {app}\\readme.txt; Comment: \"The notes\"; HotKey: Ctrl+Alt+R; "
                           "Flags: UseAppPaths; "),
            QStringLiteral("filename: {app}\\settings.ini; section: Options; key: Path; string: {app}; "
                           "Flags: UninsDeleteSectionIfEmpty; "),
            QStringLiteral("Root: HKCU; SubKey: \"Software\\Corvane Dialog Test\"; ValueType: string; "
                           "ValueName: \"Install Path\"; ValueData: {app}; Flags: UninsDeleteKey; "),
            QStringLiteral("Filename: {app}\\readme.txt; Description: \"View the notes\"; "
                           "Flags: PostInstall ShellExec SkipIfSilent; "),
            QStringLiteral("Name: {app}\\old.txt; Type: files; "),
            QStringLiteral("Filename: {sys}\\cmd.exe; Parameters: \"/c exit 0\"; RunOnceId: CleanUp; Flags: RunHidden; "),
            QStringLiteral("Name: {app}\\cache; Type: filesandordirs; "),
            QStringLiteral("Name: en; MessagesFile: compiler:Default.isl; "),
            QStringLiteral("Name: full; Description: \"Full installation\"; "),
            QStringLiteral("Name: main; Description: \"Main files\"; Flags: fixed; Types: full; "),
            QStringLiteral("Components: main; Name: desktop; Description: \"Desktop icon\"; Flags: unchecked; "),
            QStringLiteral("WelcomeLabel1=Welcome to the%nDialog Test setup"),
            QStringLiteral("en.Greeting=Hello from the dialogs"),
        };
        for (const QString& line : expected)
            QVERIFY2(lines.contains(line), qPrintable(line + QStringLiteral("\n--- not in ---\n") + lines.join('\n')));
        Compile(w);
    }

    // The flags, roots and parameters the dialogs offer from the compiler's help file, ticked in
    // new entries, are taken by that compiler.
    void compilerFlagsTickedCompile()
    {
        if (!QFileInfo::exists(TCatalogueCache::HelpFileOf(QStringLiteral(CORVANE_TEST_INNOSETUP_DIR))))
            CORVANE_MISSING_PREREQUISITE("the test compiler's help file is missing; scripts/setup installs Inno Setup");
        DialogWindow w(kSetup);
        w.window->SelectedPreferences()->SetCompilerDir(QStringLiteral(CORVANE_TEST_INNOSETUP_DIR));
        QVERIFY(fixture::WriteFile(w.dir.filePath(QStringLiteral("readme.txt")), "read me\r\n"));
        TMainActions& a = w.Actions();
        const auto tick = [](TfrmBaseEdit& d, const char* flag) {
            Check(d.findChild<TFlagCheckBox*>(QStringLiteral("cbOther_") + QString::fromLatin1(flag)));
        };
        AddEntry<TfrmFileEdit>(w, TPageId::pageFiles, a.actAddFiles, [&](TfrmFileEdit& d) {
            d.edtSource->setText(QStringLiteral("readme.txt"));
            d.edtDestDir->setText(QStringLiteral("{app}"));
            for (const char* flag : {"solidbreak", "setntfscompression", "sortfilesbyname", "allowunsafefiles"})
                tick(d, flag);
        });
        AddEntry<TfrmIconDetails>(w, TPageId::pageIconsGroups, a.actNewIcon, [&](TfrmIconDetails& d) {
            d.edtName->setText(QStringLiteral("{group}\\Read Me"));
            d.edtFilename->setText(QStringLiteral("{app}\\readme.txt"));
            d.edtAppUserModelID->setText(QStringLiteral("Corvane.DialogTest"));
            for (const char* flag : {"preventpinning", "excludefromshowinnewinstall"})
                tick(d, flag);
        });
        AddEntry<TfrmRegistryEdit>(w, TPageId::pageRegistry, a.actNewRegisteyEntry, [](TfrmRegistryEdit& d) {
            PickItem(d.edtRoot, QStringLiteral("HKA"));
            d.edtSubkey->setText(QStringLiteral("Software\\Corvane Dialog Test"));
            d.edtValueType->setText(QStringLiteral("string"));
            d.edtValueName->setText(QStringLiteral("Path"));
            d.edtValueData->setText(QStringLiteral("{app}"));
        });
        AddEntry<TfrmRegistryEdit>(w, TPageId::pageRegistry, a.actNewRegisteyEntry, [](TfrmRegistryEdit& d) {
            PickItem(d.edtRoot, QStringLiteral("HKCU64"));
            d.edtSubkey->setText(QStringLiteral("Software\\Corvane Dialog Test 64"));
        });
        AddEntry<TfrmInstallRunActionEdit>(w, TPageId::pageInstallActions, a.actInstallRunAction, [&](TfrmInstallRunActionEdit& d) {
            d.edtFilename->setText(QStringLiteral("{sys}\\cmd.exe"));
            d.edtParameters->setText(QStringLiteral("/c exit 0"));
            Check(d.Flags().Named(QStringLiteral("cbRunHidden")));
            for (const char* flag : {"waituntilterminated", "logoutput"})
                tick(d, flag);
        });

        const QStringList lines = w.Lines();
        const QStringList expected = {
            QStringLiteral("Source: readme.txt; DestDir: {app}; Flags: allowunsafefiles setntfscompression solidbreak sortfilesbyname; "),
            QStringLiteral("Name: \"{group}\\Read Me\"; Filename: {app}\\readme.txt; AppUserModelID: Corvane.DialogTest; "
                           "Flags: excludefromshowinnewinstall preventpinning; "),
            QStringLiteral("Root: HKA; SubKey: \"Software\\Corvane Dialog Test\"; ValueType: string; ValueName: Path; ValueData: {app}; "),
            QStringLiteral("Root: HKCU64; SubKey: \"Software\\Corvane Dialog Test 64\"; "),
            QStringLiteral("Filename: {sys}\\cmd.exe; Parameters: \"/c exit 0\"; Flags: RunHidden logoutput waituntilterminated; "),
        };
        for (const QString& line : expected)
            QVERIFY2(lines.contains(line), qPrintable(line + QStringLiteral("\n--- not in ---\n") + lines.join('\n')));
        Compile(w);
    }

private:
    static void Compile(DialogWindow& w)
    {
        const QByteArray prefix = qgetenv("CORVANE_TEST_WINEPREFIX");
        if (prefix.isEmpty())
            CORVANE_MISSING_PREREQUISITE("CORVANE_TEST_WINEPREFIX is not set; scripts/test sets it to a Wine prefix for these compiles");
        qputenv("WINEPREFIX", prefix);
        qputenv("WINEDEBUG", "-all");
        w.window->SelectedScript()->Save();
        TCompileSetup setup;
        setup.hostCommand = {QStringLiteral(CORVANE_REAL_HOST)};
        setup.compilerDir = QStringLiteral(CORVANE_TEST_INNOSETUP_DIR);
        const TCompileRun run = CompileFile(w.path, setup);
        QVERIFY2(run.outcome == TCompileThread::TOutcome::Succeeded, qPrintable(run.messages.join('\n')));
        QVERIFY(QFileInfo::exists(w.dir.filePath(QStringLiteral("out/mysetup.exe"))));
    }
};

QTEST_MAIN(TestDialogScriptCompile)
#include "test_dialog_script_compile.moc"
