// What the program writes is what the real compiler accepts: every entry dialog driven through
// each kind of field it has, the imports, Insert GUID and the settings dialog's controls with
// representative and edge values, saved into one script and compiled by Inno Setup under Wine.
// Neither an error nor a warning may come of it (the script around them draws none).
// A new control or field kind is one more row of the table.
#include "../compile/CompileRun.h"
#include "../settings/SettingsFixture.h"
#include "EntryDialogFixture.h"
#include "ScriptedFileDialogs.h"
#include "ScriptedMessageBoxes.h"

#include "editors/AddDirectory.h"
#include "editors/CheckListPanel.h"
#include "editors/ComponentDetails.h"
#include "editors/DeleteActionEdit.h"
#include "editors/DirectoryEdit.h"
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
#include "mainwindow/PageDescriptions.h"
#include "widgets/Scintilla.h"

#include <QComboBox>
#include <QKeySequenceEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

namespace {

using fixture::DialogWindow;
using fixture::OnDialog;
using fixture::AddEntry;
using fixture::PickItem;

const QByteArray kScript = "[Setup]\r\nAppName=Proof\r\nAppVersion=1.0\r\nAppId=\r\nDefaultDirName={autopf}\\Proof\r\n"
                           "DefaultGroupName=Proof\r\nOutputDir=out\r\nPrivilegesRequired=lowest\r\n\r\n"
                           "[Code]\r\nfunction IsOk: Boolean;\r\nbegin\r\n  Result := True;\r\nend;\r\n\r\n"
                           "procedure Before;\r\nbegin\r\nend;\r\n";

void Click(QAbstractButton* box)
{
    QVERIFY(box);
    box->click();
}

// The box of a name in a check list.
void Tick(TCheckListPanel* panel, const QString& name)
{
    for (int i = 0; i < panel->Count(); ++i)
        if (panel->Name(i) == name)
            return Click(panel->Boxes().at(i));
    QFAIL(qPrintable(name + QStringLiteral(" is not offered")));
}

// Drops paths on a page as the file manager does; a folder's options are answered with the
// dialog's own (the folder, its sub-folders and every file).
void Drop(DialogWindow& w, TPageId page, const QStringList& paths)
{
    w.ShowPage(page);
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [] {
        if (auto* dialog = qobject_cast<TfrmAddDirectory*>(QApplication::activeModalWidget()))
            dialog->Button2->click();
    });
    answer.start(5);
    QMimeData mime;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls.append(QUrl::fromLocalFile(path));
    mime.setUrls(urls);
    QWidget* target = w.list->viewport();
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QCoreApplication::processEvents();
}

// The settings dialog opened through its command, controls set as the user does, then OK.
void Settings(DialogWindow& w, const QList<QPair<QString, QString>>& values)
{
    QVERIFY(fixture::OnDialog<TfrmSettings>([&w] { w.Actions().actSettings->trigger(); }, [&values](TfrmSettings& d) {
        for (const auto& [control, value] : values)
            settingsfixture::SetControl(d, control, value);
        QVERIFY2(settingsfixture::PressOk(d), "the settings dialog refused its input");
    }));
}

// Renames the entry of the page named `from` through its dialog, the entries that name it along.
void Rename(DialogWindow& w, TScriptedMessageBoxes* boxes, TPageId page, const QString& from, const QString& to)
{
    w.ShowPage(page);
    int row = -1;
    for (int i = 0; i < w.list->Rows()->rowCount(); ++i)
        if (w.list->Rows()->EntryAt(i)->GetParameter(QStringLiteral("Name")) == from)
            row = i;
    QVERIFY2(row >= 0, qPrintable(from));
    w.Select({row});
    boxes->answers = {TMessageBoxes::Yes};
    QVERIFY(OnDialog<TfrmBaseEdit>([&] { (w.Actions().*PageDescription(page).editCommand)->trigger(); }, [&](TfrmBaseEdit& d) {
        auto* name = d.findChild<QLineEdit*>(page == TPageId::pageLanguages ? QStringLiteral("edtLanguageName")
                                                                            : QStringLiteral("edtName"));
        QVERIFY(name);
        name->setText(to);
        d.Button2->click();
        QVERIFY2(!d.isVisible(), "the dialog refused the name");
    }));
    QVERIFY(!boxes->questions.isEmpty()); // each of them is named somewhere
    boxes->questions.clear();
}

using Drive = std::function<void(DialogWindow&)>;

} // namespace

Q_DECLARE_METATYPE(Drive)

class TestWrittenValuesCompile : public QObject {
    Q_OBJECT

    QTemporaryDir FElsewhere; // files from outside the script's folder
    std::unique_ptr<DialogWindow> FWindow;
    TScriptedFileDialogs FFiles;
    TScriptedMessageBoxes FBoxes;

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        fixture::ClearDataFolder();
        // The compiler in use, whose rules and defaults the dialogs follow.
        fixture::WriteSettings(QStringLiteral("compiler_dir=%1/\r\n").arg(QStringLiteral(CORVANE_TEST_INNOSETUP_DIR)));
        FWindow = std::make_unique<DialogWindow>(kScript);
        const QDir dir(FWindow->dir.path());
        for (const char* name : {"readme.txt", "license.txt", "docs/guide.txt", "lib/x{y}/data.bin"})
            QVERIFY(fixture::WriteFile(dir.filePath(QString::fromLatin1(name)), "data\r\n"));
        QVERIFY(fixture::WriteFile(FElsewhere.filePath(QStringLiteral("other.txt")), "other\r\n"));
        QVERIFY(fixture::WriteFile(dir.filePath(QStringLiteral("options.ini")),
                                   "[Paths{1}]\r\nHome={app}\r\nGreeting=Hello {world}\r\n"));
        QVERIFY(fixture::WriteFile(dir.filePath(QStringLiteral("keys.reg")),
                                   "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Proof{x}]\r\n"
                                   "\"Name{1}\"=\"Hello {world}\"\r\n\"Count\"=dword:0000001f\r\n"));
    }

    // Each row drives one control or kind of field, in the order a script is built.
    void fieldKinds_data()
    {
        QTest::addColumn<Drive>("drive");
        const QDir dir(FWindow->dir.path());
        TScriptedFileDialogs* files = &FFiles;

        QTest::newRow("language: name, messages file from the list") << Drive([](DialogWindow& w) {
            AddEntry<TfrmLanguageEdit>(w, TPageId::pageLanguages, w.Actions().actLanguageAdd, [](TfrmLanguageEdit& d) {
                d.edtLanguageName->setText(QStringLiteral("en"));
                PickItem(d.edtMessagesFile, QStringLiteral("compiler:Default.isl"));
            });
        });
        QTest::newRow("language: messages file of the compiler's folder, license file browsed")
            << Drive([files, dir](DialogWindow& w) {
                   files->answers = {dir.filePath(QStringLiteral("license.txt"))};
                   AddEntry<TfrmLanguageEdit>(w, TPageId::pageLanguages, w.Actions().actLanguageAdd, [](TfrmLanguageEdit& d) {
                       d.edtLanguageName->setText(QStringLiteral("nl"));
                       PickItem(d.edtMessagesFile, QStringLiteral("compiler:Languages\\Dutch.isl"));
                       d.BrowseButtons.at(1)->click();
                   });
               });
        QTest::newRow("type: name, description, custom flag") << Drive([](DialogWindow& w) {
            AddEntry<TfrmTypeDetails>(w, TPageId::pageTypes, w.Actions().actNewType, [](TfrmTypeDetails& d) {
                d.edtName->setText(QStringLiteral("full"));
                d.edtDescription->setText(QStringLiteral("Full installation"));
            });
            AddEntry<TfrmTypeDetails>(w, TPageId::pageTypes, w.Actions().actNewType, [](TfrmTypeDetails& d) {
                d.edtName->setText(QStringLiteral("custom"));
                d.edtDescription->setText(QStringLiteral("Choose"));
                Click(d.cbIsCustom);
            });
        });
        QTest::newRow("component: type boxes, extra space, flag, a level below") << Drive([](DialogWindow& w) {
            AddEntry<TfrmComponentDetails>(w, TPageId::pageComponents, w.Actions().actComponentNew, [](TfrmComponentDetails& d) {
                d.edtName->setText(QStringLiteral("main"));
                d.edtDescription->setText(QStringLiteral("Main files"));
                d.edtDiskSpace->setText(QStringLiteral("1048576"));
                Tick(d.TypeList, QStringLiteral("full"));
                Click(d.Flags().Named(QStringLiteral("cbFixed")));
            });
            AddEntry<TfrmComponentDetails>(w, TPageId::pageComponents, w.Actions().actComponentNew, [](TfrmComponentDetails& d) {
                d.edtName->setText(QStringLiteral("main\\help"));
                d.edtDescription->setText(QStringLiteral("Help"));
                Tick(d.TypeList, QStringLiteral("full"));
            });
        });
        QTest::newRow("task: group description, component box, flag") << Drive([](DialogWindow& w) {
            AddEntry<TfrmTaskDetails>(w, TPageId::pageTasks, w.Actions().actNewTask, [](TfrmTaskDetails& d) {
                d.edtName->setText(QStringLiteral("desktop"));
                d.edtDescription->setText(QStringLiteral("Desktop icon"));
                d.edtGroupDescription->setText(QStringLiteral("Icons"));
                Tick(d.ComponentList, QStringLiteral("main"));
                Click(d.Flags().Named(QStringLiteral("cbUnchecked")));
            });
        });
        QTest::newRow("custom message: name and language") << Drive([](DialogWindow& w) {
            for (const QString language : {QStringLiteral("en"), QStringLiteral("nl")})
                AddEntry<TfrmCustomMessageDetails>(w, TPageId::pageCustomMessages, w.Actions().actCustomMessageNew,
                                              [&language](TfrmCustomMessageDetails& d) {
                                                  d.edtMessageID->setText(QStringLiteral("Greeting_2"));
                                                  d.cbLanguages->setCurrentIndex(d.cbLanguages->findText(language));
                                                  d.edtCustomMessage->setPlainText(QStringLiteral("Hello %1"));
                                              });
        });
        QTest::newRow("message: standard message over two lines") << Drive([](DialogWindow& w) {
            AddEntry<TfrmMessageDetails>(w, TPageId::pageMessages, w.Actions().actMessageNew, [](TfrmMessageDetails& d) {
                d.cbMessageID->setCurrentIndex(d.cbMessageID->findText(QStringLiteral("WelcomeLabel1")));
                d.edtCustomMessage->setPlainText(QStringLiteral("Welcome to\nthe proof"));
            });
        });
        QTest::newRow("file: typed source, destination, attributes, flags, permissions") << Drive([](DialogWindow& w) {
            AddEntry<TfrmFileEdit>(w, TPageId::pageFiles, w.Actions().actAddFiles, [](TfrmFileEdit& d) {
                d.edtSource->setText(QStringLiteral("readme.txt"));
                d.edtDestDir->setText(QStringLiteral("{app}"));
                d.edtDestName->setText(QStringLiteral("read me.txt"));
                Click(d.cbHidden);
                Click(d.FlagBoxNamed(QStringLiteral("cbIgnoreVersion")));
                d.edtPermissions->setText(QStringLiteral("users-modify"));
            });
        });
        QTest::newRow("file: browsed source under the script's folder, versions at their edges, routines picked")
            << Drive([files, dir](DialogWindow& w) {
                   files->answers = {dir.filePath(QStringLiteral("docs/guide.txt"))};
                   AddEntry<TfrmFileEdit>(w, TPageId::pageFiles, w.Actions().actAddFiles, [](TfrmFileEdit& d) {
                       d.btnSource->click();
                       QCOMPARE(d.edtSource->text(), QStringLiteral("docs\\guide.txt"));
                       d.edtDestDir->setText(QStringLiteral("{app}\\docs"));
                       d.cbMinWindowsNT->setText(QStringLiteral("6.1sp1"));
                       d.cbOnlyBelowWindowsNT->setText(QStringLiteral("127.99.65535sp255"));
                       PickItem(d.cbCheck, QStringLiteral("IsOk"));
                       PickItem(d.cbBeforeInstall, QStringLiteral("Before"));
                       PickItem(d.cbAfterInstall, QStringLiteral("Before"));
                   });
               });
        QTest::newRow("file: browsed source elsewhere, language, component and task boxes")
            << Drive([files, this](DialogWindow& w) {
                   files->answers = {FElsewhere.filePath(QStringLiteral("other.txt"))};
                   AddEntry<TfrmFileEdit>(w, TPageId::pageFiles, w.Actions().actAddFiles, [](TfrmFileEdit& d) {
                       d.btnSource->click();
                       d.edtDestDir->setText(QStringLiteral("{app}"));
                       Tick(d.Languages, QStringLiteral("nl"));
                       Tick(d.ComponentList, QStringLiteral("main"));
                       Tick(d.TaskList, QStringLiteral("desktop"));
                   });
               });
        QTest::newRow("file: component expression typed") << Drive([](DialogWindow& w) {
            AddEntry<TfrmFileEdit>(w, TPageId::pageFiles, w.Actions().actAddFiles, [](TfrmFileEdit& d) {
                d.edtSource->setText(QStringLiteral("readme.txt"));
                d.edtDestDir->setText(QStringLiteral("{app}\\expr"));
                d.edtComponent->setText(QStringLiteral("main and not main\\help"));
            });
        });
        QTest::newRow("files: folder dropped whose names hold braces, file from elsewhere")
            << Drive([dir, this](DialogWindow& w) {
                   Drop(w, TPageId::pageFiles, {dir.filePath(QStringLiteral("lib")), FElsewhere.filePath(QStringLiteral("other.txt"))});
                   QVERIFY(w.Lines().contains(QStringLiteral("Name: {app}\\lib\\x{{y}; ")));
               });
        QTest::newRow("dir: name, permissions, flags") << Drive([](DialogWindow& w) {
            AddEntry<TfrmDirectoryEdit>(w, TPageId::pageFiles, w.Actions().actCreateDirectory, [](TfrmDirectoryEdit& d) {
                d.edtName->setText(QStringLiteral("{app}\\logs"));
                d.edtPermissions->setText(QStringLiteral("users-modify"));
                Click(d.cbAlwaysUninstall);
            });
        });
        QTest::newRow("icon: name, file, comment, hot key, flag") << Drive([](DialogWindow& w) {
            AddEntry<TfrmIconDetails>(w, TPageId::pageIconsGroups, w.Actions().actNewIcon, [](TfrmIconDetails& d) {
                d.edtName->setText(QStringLiteral("{group}\\Read Me"));
                d.edtFilename->setText(QStringLiteral("{app}\\readme.txt"));
                d.edtComment->setText(QStringLiteral("The notes"));
                d.edtHotKey->setKeySequence(QKeySequence(QStringLiteral("Ctrl+Alt+R")));
                Click(d.Flags().Named(QStringLiteral("cbUseAppPaths")));
            });
        });
        QTest::newRow("ini: file, section, key, value, flag") << Drive([](DialogWindow& w) {
            AddEntry<TfrmIniEdit>(w, TPageId::pageIniFiles, w.Actions().actNewIniEntry, [](TfrmIniEdit& d) {
                d.edtIniFile->setText(QStringLiteral("{app}\\settings.ini"));
                d.edtSection->setText(QStringLiteral("Options"));
                d.edtKey->setText(QStringLiteral("Path"));
                d.edtValue->setText(QStringLiteral("{app}"));
                Click(d.Flags().Named(QStringLiteral("cbDeleteSectionIfEmpty")));
            });
        });
        QTest::newRow("ini: file imported whose section and value hold braces") << Drive([files, dir](DialogWindow& w) {
            w.ShowPage(TPageId::pageIniFiles);
            files->answers = {dir.filePath(QStringLiteral("options.ini"))};
            w.Actions().actImportIniFromFile->trigger();
            QVERIFY(w.Lines().contains(QStringLiteral("Filename: {app}\\options.ini; Section: Paths{{1}; Key: Greeting; "
                                                      "String: \"Hello {{world}\"; ")));
        });
        QTest::newRow("registry: string, dword in hexadecimal, qword at its largest") << Drive([](DialogWindow& w) {
            const QStringList types{QStringLiteral("string"), QStringLiteral("dword"), QStringLiteral("qword")};
            const QStringList data{QStringLiteral("{app}"), QStringLiteral("$1F"), QStringLiteral("18446744073709551615")};
            for (int i = 0; i < types.size(); ++i)
                AddEntry<TfrmRegistryEdit>(w, TPageId::pageRegistry, w.Actions().actNewRegisteyEntry, [&](TfrmRegistryEdit& d) {
                    PickItem(d.edtRoot, QStringLiteral("HKEY_CURRENT_USER"));
                    d.edtSubkey->setText(QStringLiteral("Software\\Proof"));
                    PickItem(d.edtValueType, types[i]);
                    d.edtValueName->setText(types[i]);
                    d.edtValueData->setText(data[i]);
                    Click(d.Flags().Named(QStringLiteral("cbDeleteKeyOnUninstall")));
                });
        });
        QTest::newRow("registry: export file dropped whose key, name and value hold braces")
            << Drive([dir](DialogWindow& w) {
                   const int before = int(w.Lines().size());
                   Drop(w, TPageId::pageRegistry, {dir.filePath(QStringLiteral("keys.reg"))});
                   QVERIFY(w.Lines().size() > before);
               });
        QTest::newRow("install run: parameters, description, status, verb, flags") << Drive([](DialogWindow& w) {
            AddEntry<TfrmInstallRunActionEdit>(w, TPageId::pageInstallActions, w.Actions().actInstallRunAction,
                                          [](TfrmInstallRunActionEdit& d) {
                                              d.edtFilename->setText(QStringLiteral("{app}\\readme.txt"));
                                              d.edtDescription->setText(QStringLiteral("View the notes"));
                                              d.edtStatusMessage->setText(QStringLiteral("Opening"));
                                              d.edtVerb->setText(QStringLiteral("open"));
                                              for (const char* name : {"cbPostInstall", "cbShellExecute", "cbSkipIfSilent"})
                                                  Click(d.Flags().Named(QString::fromLatin1(name)));
                                          });
        });
        QTest::newRow("uninstall run: run once id, the description it does not offer") << Drive([](DialogWindow& w) {
            AddEntry<TfrmUninstallRunActionEdit>(w, TPageId::pageUninstallActions, w.Actions().actNewUninstallRun,
                                            [](TfrmUninstallRunActionEdit& d) {
                                                d.edtFilename->setText(QStringLiteral("{sys}\\cmd.exe"));
                                                d.edtParameters->setText(QStringLiteral("/c exit 0"));
                                                d.edtDescription->setText(QStringLiteral("never written"));
                                                d.edtRunOnceID->setText(QStringLiteral("CleanUp"));
                                                Click(d.Flags().Named(QStringLiteral("cbRunHidden")));
                                            });
        });
        QTest::newRow("install and uninstall delete: name and type") << Drive([](DialogWindow& w) {
            AddEntry<TfrmInstallDeleteActionEdit>(w, TPageId::pageInstallActions, w.Actions().actInstallDeleteAction,
                                             [](TfrmInstallDeleteActionEdit& d) {
                                                 d.edtFilename->setText(QStringLiteral("{app}\\old.txt"));
                                             });
            AddEntry<TfrmUninstallDeleteActionEdit>(w, TPageId::pageUninstallActions, w.Actions().actNewUninstallDelete,
                                               [](TfrmUninstallDeleteActionEdit& d) {
                                                   d.edtFilename->setText(QStringLiteral("{app}\\cache"));
                                                   d.edtType->setCurrentIndex(1);
                                               });
        });
        QTest::newRow("language, type, component and task renamed, with the entries that name them")
            << Drive([boxes = &FBoxes](DialogWindow& w) {
                   Rename(w, boxes, TPageId::pageLanguages, QStringLiteral("nl"), QStringLiteral("dutch"));
                   Rename(w, boxes, TPageId::pageTypes, QStringLiteral("full"), QStringLiteral("complete"));
                   Rename(w, boxes, TPageId::pageComponents, QStringLiteral("main"), QStringLiteral("core"));
                   Rename(w, boxes, TPageId::pageTasks, QStringLiteral("desktop"), QStringLiteral("shortcut"));
                   QVERIFY(w.Lines().contains(QStringLiteral("dutch.Greeting_2=Hello %1")));
                   QVERIFY(!w.LineOf(QStringLiteral("Source: readme.txt; DestDir: {app}\\expr; Components: \"core and not core\\help\"")).isEmpty());
               });
        QTest::newRow("script editor: Insert GUID into AppId") << Drive([](DialogWindow& w) {
            w.ShowPage(TPageId::pageScript);
            const int line = int(w.Lines().indexOf(QStringLiteral("AppId=")));
            w.window->SynEditInno->setCursorPosition(line, 6);
            w.Actions().actInsertGuid->trigger();
            QVERIFY(w.Lines().value(line).startsWith(QStringLiteral("AppId={{")));
        });
        QTest::newRow("settings: text, typed folder, flags, choices") << Drive([](DialogWindow& w) {
            Settings(w, {{"edtUninsPublisher", "Proof Corp"}, {"edtCompilerOutputDir", "out"},
                         {"cbCompilerLogging", "checked"}, {"cbUserInfoPage", "checked"},
                         {"cbAppDirDisableDirPage", "yes"}, {"edtPagesLanguageDetection", "locale"}});
        });
        QTest::newRow("settings: icon file of the compiler's folder") << Drive([](DialogWindow& w) {
            Settings(w, {{"edtAppearenceIcon", "compiler:SetupClassicIcon.ico"}});
        });
        QTest::newRow("settings: compression level alone, internal level") << Drive([](DialogWindow& w) {
            // Ultra64 needs more memory than the 32-bit compiler has on a small machine.
            Settings(w, {{"edtCompressionLevelStr", "Ultra"}, {"edtCompressionInternal", "Ultra"}});
        });
        QTest::newRow("settings: numbers at their limits") << Drive([](DialogWindow& w) {
            Settings(w, {{"cbSpanning", "checked"}, {"edtSpanningSlicesPerDisk", "26"},
                         {"edtSpanningSliceSize", "2100000000"}, {"edtSpanningClusterSize", "32768"},
                         {"edtAppDetailsTimeRounding", "60"}, {"edtAppDetailsExtraSpace", "99999999999"}});
        });
        QTest::newRow("settings: versions for Windows NT only, a one-part form") << Drive([](DialogWindow& w) {
            Settings(w, {{"cbMinWindowsNT", "6.1sp1"}, {"cbOnlyBelowWindowsNT", "10.0.65535"}});
        });
        QTest::newRow("settings: log file, the program's own") << Drive([](DialogWindow& w) {
            Settings(w, {{"edtLogFileName", "build.log"}});
        });
    }
    void fieldKinds()
    {
        QFETCH(Drive, drive);
        drive(*FWindow);
    }

    void compiles()
    {
        const QByteArray prefix = qgetenv("CORVANE_TEST_WINEPREFIX");
        if (prefix.isEmpty())
            QSKIP("CORVANE_TEST_WINEPREFIX is not set; scripts/test sets it to a Wine prefix for these compiles");
        qputenv("WINEPREFIX", prefix);
        qputenv("WINEDEBUG", "-all");
        FWindow->window->SelectedScript()->Save();
        TCompileSetup setup;
        setup.hostCommand = {QStringLiteral(CORVANE_REAL_HOST)};
        setup.compilerDir = QStringLiteral(CORVANE_TEST_INNOSETUP_DIR);
        const TCompileRun run = CompileFile(FWindow->path, setup);
        const QString report = run.messages.join('\n') + QStringLiteral("\n--- script ---\n") + FWindow->Lines().join('\n');
        QVERIFY2(run.outcome == TCompileThread::TOutcome::Succeeded, qPrintable(report));
        const QStringList warnings = run.messages.filter(QRegularExpression(QStringLiteral("^Warning")));
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n') + QStringLiteral("\n--- script ---\n")
                                                + FWindow->Lines().join('\n')));
    }

    void cleanupTestCase() { FWindow.reset(); }
};

QTEST_MAIN(TestWrittenValuesCompile)
#include "test_written_values_compile.moc"
