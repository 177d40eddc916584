#include "ScriptedMessageBoxes.h"
#include "WindowFixture.h"

#include "preferences/InnoPreferences.h"
#include "mainwindow/MainActions.h"
#include "mainwindow/CompileCommands.h"
#include "mainwindow/FileTabs.h"
#include "mainwindow/MainWindow.h"
#include "platform/AppVersion.h"
#include "mainwindow/ScriptFileCommands.h"
#include "mainwindow/SideLists.h"
#include "model/IncludeDocument.h"
#include "model/ScriptSession.h"
#include "mainwindow/NavigationBar.h"
#include "widgets/Scintilla.h"
#include "mainwindow/SectionListView.h"
#include "model/InnoScript.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QWidgetAction>
#include <QSignalSpy>
#include <QSplitter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QTest>
#include <QTimer>

Q_DECLARE_METATYPE(TPageId)

namespace {

const QString kScript = QStringLiteral(CORVANE_TEST_DATA "/winscpsetup.iss");

using fixture::DataFolder;
using fixture::RowTexts;
using fixture::StartWindow;
using fixture::WriteSettings;

QStringList headerTexts(TSectionListView* list)
{
    QStringList texts;
    for (int column = 0; column < list->model()->columnCount(); ++column)
        texts.append(list->model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString()
                     + QLatin1Char('/') + QString::number(list->horizontalHeader()->sectionSize(column)));
    return texts;
}

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() { fixture::ClearDataFolder(); }

    void startsEmptyWithoutArguments();
    void startsWithScriptArgument();
    void importsOldSettingsOnceWhenOpening();
    void unreadableSettingsFileDoesNotStopStartUp();
    void reopensLastProject_data();
    void reopensLastProject();
    void showsStartupSectionOnlyAfterOpening_data();
    void showsStartupSectionOnlyAfterOpening();
    void pageSwitchKeepsChangedFlag_data();
    void pageSwitchKeepsChangedFlag();
    void scriptTextTravelsBetweenPages();
    void listPagesShowColumnsAndRows_data();
    void listPagesShowColumnsAndRows();
    void filesPageShowsFoldersAndPlainFiles();
    void commandStatesFollowSelection();
    void enabledCommandKeysComeBeforeEditorKeys_data();
    void enabledCommandKeysComeBeforeEditorKeys();
    void doubleClickRunsThePageEditCommand_data();
    void doubleClickRunsThePageEditCommand();
    void mainToolbarButtons();
    void navigationAndSectionMenu();
    void pageMenuFollowsPage();
    void pageToolbarsAndMenus_data();
    void pageToolbarsAndMenus();
    void layoutIsSavedAndRestored();
    void closeAsksSaveQuestionOnce_data();
    void closeAsksSaveQuestionOnce();
    void screenshots();
};

void TestMainWindow::startsEmptyWithoutArguments()
{
    auto window = StartWindow({});
    QCOMPARE(window->windowTitle(), QStringLiteral("Corvane ") + platform::AppVersionText() + QStringLiteral(" - untitled.iss"));
    QVERIFY(platform::AppVersionText().contains(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d{4}$"))));
    QCOMPARE(window->ActivePage(), TPageId::pageScript);
    QVERIFY(!window->SelectedScript()->Changed());
    QCOMPARE(window->tabsMain->count(), 1);
    QCOMPARE(window->tabsMain->tabText(0), QStringLiteral("untitled.iss"));
}

void TestMainWindow::startsWithScriptArgument()
{
    auto window = StartWindow({kScript, QStringLiteral("ignored"), QStringLiteral("ignored too")});
    TInnoScript* script = window->SelectedScript();
    QCOMPARE(script->Filename(), kScript);
    QVERIFY(window->windowTitle().endsWith(QStringLiteral(" - winscpsetup.iss")));
    QCOMPARE(window->SynEditInno->text(), script->Text());
    QVERIFY(!script->Changed());
    QVERIFY(!window->SynEditInno->isUndoAvailable());
    // The [Code] editor holds the section's body.
    QVERIFY(window->SynEditPascal->text().startsWith(QStringLiteral("const")) || !window->SynEditPascal->text().isEmpty());
    QVERIFY(!window->SynEditPascal->text().contains(QStringLiteral("[Code]")));
    // The script became the most recent file.
    QCOMPARE(window->SelectedPreferences()->RecentFiles().value(0), kScript);
    QCOMPARE(window->menuRecent->actions().size(), 1);
}

void TestMainWindow::importsOldSettingsOnceWhenOpening()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.iss"));
    QVERIFY(fixture::WriteFile(path, "[Setup]\r\nAppName=x\r\n\r\n[_Corvane]\r\nLogFileAppend=0\r\nLogFile=c:\\build.log\r\n"));
    TScriptedMessageBoxes boxes;
    {
        auto window = StartWindow({path});
        QCOMPARE(boxes.shown, QStringList{QStringLiteral("Imported [_Corvane] settings into the [Corvane_Settings] script section")});
        TInnoScript* script = window->SelectedScript();
        QVERIFY(script->Changed()); // the user decides whether to keep it
        QCOMPARE(script->GetSettingsValue(QStringLiteral("LogFileOverwrite")), QStringLiteral("true"));
        QVERIFY(window->SynEditInno->text().contains(QStringLiteral("[Corvane_Settings]")));
        script->Save();
    }
    boxes.shown.clear();
    auto again = StartWindow({path});
    QVERIFY(boxes.shown.isEmpty());
    QVERIFY(!again->SelectedScript()->Changed());
}

void TestMainWindow::unreadableSettingsFileDoesNotStopStartUp()
{
    QVERIFY(QDir().mkpath(DataFolder() + QStringLiteral("/settings.ini/not a file")));
    TScriptedMessageBoxes boxes;
    auto window = StartWindow({kScript});
    QCOMPARE(boxes.shown.size(), 1);
    QVERIFY(boxes.shown.first().contains(QStringLiteral("settings.ini")));
    QCOMPARE(window->SelectedScript()->Filename(), kScript);
    QVERIFY(!window->SelectedPreferences()->CompilerDir().isEmpty());
}

void TestMainWindow::reopensLastProject_data()
{
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QString>("expectedFile");
    const QString recent = QLatin1Char('"') + kScript + QLatin1Char('"');
    QTest::newRow("open last, recent script") << "open_last_project=1\r\nrecent_files=" + recent << kScript;
    QTest::newRow("open last, empty list") << QStringLiteral("open_last_project=1\r\n") << QString();
    QTest::newRow("not asked to") << "open_last_project=0\r\nrecent_files=" + recent << QString();
    QTest::newRow("recent file gone") << QStringLiteral("open_last_project=1\r\nrecent_files=/nowhere/gone.iss\r\n")
                                      << QString();
}

void TestMainWindow::reopensLastProject()
{
    QFETCH(QString, settings);
    QFETCH(QString, expectedFile);
    WriteSettings(settings + QStringLiteral("\r\n"));
    auto window = StartWindow({});
    QCOMPARE(window->SelectedScript()->Filename(), expectedFile);
    QVERIFY(!window->SelectedScript()->Changed());
}

void TestMainWindow::showsStartupSectionOnlyAfterOpening_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("section");
    QTest::addColumn<TPageId>("expected");
    QTest::newRow("script opened") << QStringList{kScript} << QStringLiteral("Files && Directories") << TPageId::pageFiles;
    QTest::newRow("nothing opened") << QStringList{} << QStringLiteral("Files && Directories") << TPageId::pageScript;
    QTest::newRow("missing file, second argument ignored")
        << QStringList{QStringLiteral("/nowhere/x.iss"), QStringLiteral("/compiletest")} << QStringLiteral("Registry")
        << TPageId::pageScript;
    QTest::newRow("letter case counts") << QStringList{kScript} << QStringLiteral("registry") << TPageId::pageScript;
    QTest::newRow("pascal page") << QStringList{kScript} << QStringLiteral("Pascal Scripting") << TPageId::pageCode;
}

void TestMainWindow::showsStartupSectionOnlyAfterOpening()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, section);
    QFETCH(TPageId, expected);
    WriteSettings(QStringLiteral("startup_section=") + section + QStringLiteral("\r\n"));
    auto window = StartWindow(arguments);
    QCOMPARE(window->ActivePage(), expected);
    QVERIFY(window->NavigationEntry(expected)->IsSelected());
    QVERIFY(!window->SelectedScript()->Changed());
}

void TestMainWindow::pageSwitchKeepsChangedFlag_data()
{
    QTest::addColumn<TPageId>("page");
    QTest::addColumn<bool>("changed");
    for (const TPageInfo& info : PageTable()) {
        for (bool changed : {false, true})
            QTest::newRow(qPrintable(info.pageName + (changed ? " changed" : " unchanged"))) << info.id << changed;
    }
}

void TestMainWindow::pageSwitchKeepsChangedFlag()
{
    QFETCH(TPageId, page);
    QFETCH(bool, changed);
    auto window = StartWindow({kScript});
    TInnoScript* script = window->SelectedScript();
    const QString before = script->Text();
    script->SetChanged(changed);
    window->SelectNavigationEntry(window->NavigationEntry(page));
    QCOMPARE(window->ActivePage(), page);
    QCOMPARE(script->Changed(), changed);
    window->SelectNavigationEntry(window->NavigationEntry(TPageId::pageScript));
    QCoreApplication::processEvents();
    QCOMPARE(script->Changed(), changed);
    // The editor takes the text when it differs other than in surrounding blanks.
    QCOMPARE(TrimText(window->SynEditInno->text()), TrimText(script->Text()));
    if (page != TPageId::pageCode)
        QCOMPARE(script->Text(), before); // only leaving the [Code] page rewrites its section
}

void TestMainWindow::scriptTextTravelsBetweenPages()
{
    auto window = StartWindow({kScript});
    TInnoScript* script = window->SelectedScript();
    // Typed on the script page, read on a list page.
    window->SynEditInno->append(QStringLiteral("[Dirs]\r\nName: \"{app}\\logs\"\r\n"));
    QVERIFY(script->Changed());
    window->SelectNavigationEntry(window->NavigationEntry(TPageId::pageFiles));
    TSectionListView* files = window->PageList(TPageId::pageFiles);
    QCOMPARE(RowTexts(files, 0).mid(0, 3), (QStringList{"logs", "{app}", "[Folder]"}));
    // Typed on the [Code] page, in the document at once.
    window->SelectNavigationEntry(window->NavigationEntry(TPageId::pageCode));
    window->SynEditPascal->append(QStringLiteral("\r\nprocedure Added; begin end;"));
    QVERIFY(script->Text().contains(QStringLiteral("procedure Added; begin end;")));
    QCoreApplication::processEvents();
    window->SelectNavigationEntry(window->NavigationEntry(TPageId::pageScript));
    QVERIFY(window->SynEditInno->text().contains(QStringLiteral("procedure Added; begin end;")));
}

void TestMainWindow::listPagesShowColumnsAndRows_data()
{
    QTest::addColumn<TPageId>("page");
    QTest::addColumn<QStringList>("headers");
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("values");
    using P = TPageId;
    QTest::newRow("icons") << P::pageIconsGroups
                           << QStringList{"/24", "Name/200", "Filename/150", "Working Directory/150", "Flags/300"} << 0
                           << QStringList{"{autoprograms}\\WinSCP", "{app}\\WinSCP.exe", "", ""};
    QTest::newRow("registry") << P::pageRegistry
                              << QStringList{"/24", "Root/100", "Subkey/250", "Value Type/100", "Value Name/100",
                                             "Value Data/100", "Flags/300"}
                              << 0 << QStringList{"HKCU", "{#ParentRegistryKey}", "", "", "", "uninsdeletekeyifempty"};
    QTest::newRow("types, last row") << P::pageTypes << QStringList{"/24", "Name/175", "Description/300", "Flags/150"} << 2
                                     << QStringList{"custom", "custom", "iscustom"};
    // The entry goes on over a second line (" \\"): its Flags are read from there.
    QTest::newRow("tasks, entry over two lines") << P::pageTasks
                           << QStringList{"/24", "Name/150", "Description/175", "Group Description/130", "Flags/150",
                                          "Components/200"}
                           << 5 << QStringList{"searchpath", "{cm:AddSearchPath}", "", "unchecked", ""};
    QTest::newRow("languages") << P::pageLanguages
                               << QStringList{"/24", "Name/150", "Messages File/150", "License File/150",
                                              "Inno Before File/150", "Inno After File/150"}
                               << 0 << QStringList{"{#DefaultLang}", "{#MessagesPath(DefaultLang)}", "", "", ""};
    QTest::newRow("install actions, delete rows first")
        << P::pageInstallActions
        << QStringList{"/24", "Filename/200", "Action/81", "Parameters/150", "Working Dir/100", "Flags/150"} << 0
        << QStringList{"{app}\\PuTTY\\putty.hlp", "Delete", "files", "", ""};
    QTest::newRow("uninstall actions, delete rows first")
        << P::pageUninstallActions
        << QStringList{"/24", "Filename/200", "Action/81", "Parameters/150", "Working Dir/100", "Flags/150"} << 0
        << QStringList{"{app}\\WinSCP.ini", "Delete", "files", "", ""};
    QTest::newRow("files")
        << P::pageFiles
        << QStringList{"/24", "Source Filename/140", "Dest Filename/140", "File Type/120", "Source Folder/200",
                       "Destination Folder/120", "Flags/300"}
        << 0 << QStringList{"{#ExplorerFileBase} *.bmp", "", "*", "{#ImagesDir}\\", "", "dontcopy"};
    QTest::newRow("messages, empty") << P::pageMessages << QStringList{"/24", "Name/100", "Language/120", "Message/300"}
                                     << -1 << QStringList{};
    QTest::newRow("pre-compile, empty") << P::pagePreCompile << QStringList{"/24", "Name/150", "Parameters/200", "Flags/200"}
                                        << -1 << QStringList{};
}

void TestMainWindow::listPagesShowColumnsAndRows()
{
    QFETCH(TPageId, page);
    QFETCH(QStringList, headers);
    QFETCH(int, row);
    QFETCH(QStringList, values);
    auto window = StartWindow({kScript});
    window->SelectNavigationEntry(window->NavigationEntry(page));
    TSectionListView* list = window->ActivePageList();
    QVERIFY(list);
    QCOMPARE(list->objectName(), PageInfo(page).listName);
    QCOMPARE(headerTexts(list), headers);
    if (row < 0) {
        QCOMPARE(list->model()->rowCount(), 0);
        return;
    }
    QStringList shown = RowTexts(list, row);
    for (int i = 0; i < values.size(); ++i) {
        if (values[i] == QLatin1String("*"))
            shown[i] = values[i]; // the type name depends on the system's file types
    }
    QCOMPARE(shown, values);
    // Every row refers to an entry, in section order.
    TInnoSectionListItem* previous = nullptr;
    for (int r = 0; r < list->model()->rowCount(); ++r) {
        TInnoSectionListItem* entry = list->Rows()->EntryAt(r);
        QVERIFY(entry);
        if (previous && previous->SectionName() == entry->SectionName())
            QVERIFY(entry->Line() > previous->Line());
        previous = entry;
    }
}

void TestMainWindow::filesPageShowsFoldersAndPlainFiles()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("folders.iss"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[Dirs]\r\nName: \"{app}\\data\"; Flags: uninsneveruninstall\r\nName: {app}\r\n"
               "[Files]\r\nSource: readme.txt; DestDir: {app}\r\nSource: setup.ini; DestDir: {app}\r\n");
    file.close();
    auto window = StartWindow({path});
    window->SelectNavigationEntry(window->NavigationEntry(TPageId::pageFiles));
    TSectionListView* list = window->ActivePageList();
    QCOMPARE(list->model()->rowCount(), 4);
    QCOMPARE(RowTexts(list, 0), (QStringList{"data", "{app}", "[Folder]", "", "", "uninsneveruninstall"}));
    QCOMPARE(RowTexts(list, 1).mid(0, 3), (QStringList{"{app}", "{app}", "[Folder]"}));
    QCOMPARE(RowTexts(list, 2).value(0), QStringLiteral("readme.txt"));
    QCOMPARE(RowTexts(list, 2).value(4), QStringLiteral("{app}"));
    // Plain files share the first picture with folders.
    const QIcon folder = list->model()->index(0, 0).data(Qt::DecorationRole).value<QIcon>();
    const QIcon text = list->model()->index(2, 0).data(Qt::DecorationRole).value<QIcon>();
    const QIcon ini = list->model()->index(3, 0).data(Qt::DecorationRole).value<QIcon>();
    QCOMPARE(text.cacheKey(), folder.cacheKey());
    QCOMPARE(ini.cacheKey(), folder.cacheKey());
}

void TestMainWindow::commandStatesFollowSelection()
{
    auto window = StartWindow({kScript});
    TMainActions& a = *window->Actions();
    QCoreApplication::processEvents();
    QVERIFY(!a.actSave->isEnabled());
    QVERIFY(!a.actDeleteItem->isEnabled()); // no list on the script page
    QVERIFY(!a.actFindInScript->isEnabled());
    QVERIFY(!a.actCut->isEnabled());
    window->SynEditInno->setSelection(0, 0, 0, 3);
    QVERIFY(a.actCut->isEnabled());
    QVERIFY(a.actFindInScript->isEnabled());
    QVERIFY(!a.actDeleteItem->isEnabled());
    QVERIFY(a.actBlockIndent->isEnabled());

    window->SelectNavigationEntry(window->NavigationEntry(TPageId::pageRegistry));
    QCoreApplication::processEvents();
    TSectionListView* list = window->ActivePageList();
    list->SetFocusedRow(-1);
    window->UpdateCommandStates();
    QVERIFY(!a.actFindInScript->isEnabled());
    QVERIFY(!a.actCut->isEnabled()); // no editor on a list page

    // A click on the third row with rows one and three selected: the caret goes to row one's line.
    list->selectionModel()->select(list->model()->index(0, 1), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const QRect third = list->visualRect(list->model()->index(2, 1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, third.center());
    QVERIFY(a.actFindInScript->isEnabled());
    QVERIFY(list->Rows()->EntryAt(0)->Selected());
    QVERIFY(!list->Rows()->EntryAt(1)->Selected());
    QVERIFY(list->Rows()->EntryAt(2)->Selected());
    int line = -1;
    int column = -1;
    window->SynEditInno->getCursorPosition(&line, &column);
    QCOMPARE(line, list->Rows()->EntryAt(0)->Line());
    QCOMPARE(column, 0);

    // Locate line in script shows the focused row's line on the script page.
    const int focusedLine = list->Rows()->EntryAt(list->FocusedRow())->Line();
    QTest::keyClick(window.get(), Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(window->ActivePage(), TPageId::pageScript);
    window->SynEditInno->getCursorPosition(&line, &column);
    QCOMPARE(line, focusedLine);

    window->SelectedScript()->SetChanged(true);
    window->UpdateCommandStates();
    QVERIFY(a.actSave->isEnabled());
    // The update check and the About box need no script.
    QVERIFY(a.actCheckForUpdate->isEnabled());
    QVERIFY(a.actAbout->isEnabled());
}

void TestMainWindow::enabledCommandKeysComeBeforeEditorKeys_data()
{
    QTest::addColumn<QKeyCombination>("key");
    QTest::addColumn<bool>("selectText");
    QTest::addColumn<int>("removed");
    // Move Up belongs to the lists: in the editor Ctrl+Up scrolls and changes no text.
    QTest::newRow("Ctrl+Up with text selected keeps the text") << QKeyCombination(Qt::ControlModifier, Qt::Key_Up) << true << 0;
    // Delete Item is disabled on the text pages: the editor deletes a character.
    QTest::newRow("Del deletes a character") << QKeyCombination(Qt::Key_Delete) << false << 1;
}

void TestMainWindow::enabledCommandKeysComeBeforeEditorKeys()
{
    QFETCH(QKeyCombination, key);
    QFETCH(bool, selectText);
    QFETCH(int, removed);
    auto window = StartWindow({kScript});
    QApplication::setActiveWindow(window.get());
    window->SynEditInno->setFocus();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(window->SynEditInno));
    window->SynEditInno->setCursorPosition(1, 0);
    if (selectText)
        window->SynEditInno->setSelection(1, 0, 1, 3);
    const int length = window->SynEditInno->length();
    QTest::keyClick(window->SynEditInno, key.key(), key.keyboardModifiers());
    QCOMPARE(window->ActivePage(), TPageId::pageScript);
    QCOMPARE(window->SynEditInno->length(), length - removed);
}

void TestMainWindow::doubleClickRunsThePageEditCommand_data()
{
    QTest::addColumn<TPageId>("page");
    QTest::addColumn<QString>("command");
    QTest::newRow("registry") << TPageId::pageRegistry << "actEditRegistryEntry";
    QTest::newRow("install actions") << TPageId::pageInstallActions << "actEditInstallAction";
    QTest::newRow("uninstall actions") << TPageId::pageUninstallActions << "actEditUninstallDelete";
    QTest::newRow("languages") << TPageId::pageLanguages << "actLanguageEdit";
}

void TestMainWindow::doubleClickRunsThePageEditCommand()
{
    QFETCH(TPageId, page);
    QFETCH(QString, command);
    auto window = StartWindow({kScript});
    TMainActions& a = *window->Actions();
    QAction* edit = window->findChild<QAction*>(command);
    QVERIFY(edit);
    a.Landed.insert(edit); // as when the command's behaviour exists
    edit->setEnabled(true);
    window->SelectNavigationEntry(window->NavigationEntry(page));
    QCoreApplication::processEvents();
    TSectionListView* list = window->ActivePageList();
    QVERIFY(list->model()->rowCount() > 0);
    QSignalSpy triggered(edit, &QAction::triggered);
    const QPoint row = list->visualRect(list->model()->index(0, 1)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row);
    // The edit dialog the command opens is closed again.
    QTimer::singleShot(0, [] {
        if (QWidget* dialog = QApplication::activeModalWidget())
            dialog->close();
    });
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row);
    QCOMPARE(triggered.size(), 1);
}

void TestMainWindow::mainToolbarButtons()
{
    auto window = StartWindow({});
    auto* toolbar = window->findChild<QToolBar*>(QStringLiteral("ToolBar1"));
    QVERIFY(toolbar);
    QCOMPARE(toolbar->height(), 48);
    QStringList captions;
    for (QAction* item : toolbar->actions()) {
        if (item->isSeparator()) {
            captions.append(QStringLiteral("-"));
            continue;
        }
        auto* button = qobject_cast<QToolButton*>(toolbar->widgetForAction(item));
        QVERIFY(button);
        captions.append(button->defaultAction()->text());
        QCOMPARE(button->height(), 44);
        QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        QCOMPARE(button->toolTipDuration(), 5000); // hints disappear after five seconds
    }
    QCOMPARE(captions, (QStringList{"New", "-", "Open", "-", "Save", "-", "&Wizard", "-", "Compile", "-", "Settings"}));
    auto* settings = window->findChild<QToolButton*>(QStringLiteral("tb_actSettings"));
    QVERIFY(settings && settings->menu());
    QCOMPARE(settings->menu()->actions().size(), 13);
}

void TestMainWindow::navigationAndSectionMenu()
{
    auto window = StartWindow({kScript});
    QStringList captions;
    for (QAction* item : window->menuSection->actions())
        captions.append(item->isSeparator() ? QStringLiteral("-") : item->text());
    QCOMPARE(captions, (QStringList{"Inno Script", "Files && Directories", "Icons", "Ini Files", "Registry", "Messages",
                                    "Custom Messages", "Types", "Components", "Tasks", "Languages", "Install Actions",
                                    "Uninstall Actions", "Pascal Scripting", "-", "Pre-Compile Actions",
                                    "Post-Compile Actions"}));
    const QList<TPageId> expected = {TPageId::pageScript, TPageId::pageFiles, TPageId::pageIconsGroups,
                                     TPageId::pageIniFiles, TPageId::pageRegistry, TPageId::pageMessages,
                                     TPageId::pageCustomMessages, TPageId::pageTypes, TPageId::pageComponents,
                                     TPageId::pageTasks, TPageId::pageLanguages, TPageId::pageInstallActions,
                                     TPageId::pageUninstallActions, TPageId::pageCode, TPageId::pageScript,
                                     TPageId::pagePreCompile, TPageId::pagePostCompile};
    for (int i = captions.size() - 1; i >= 0; --i) {
        if (captions[i] == QLatin1String("-"))
            continue;
        window->menuSection->actions().at(i)->trigger();
        QCOMPARE(window->ActivePage(), expected[i]);
        int selected = 0;
        for (TNavEntry* entry : window->pnlNavBar->Entries())
            selected += entry->IsSelected() ? 1 : 0;
        QCOMPARE(selected, 1);
        QVERIFY(window->NavigationEntry(expected[i])->IsSelected());
    }
    // A click on a navigation entry selects its page.
    TNavEntry* icons = window->NavigationEntry(TPageId::pageIconsGroups);
    QTest::mouseClick(icons, Qt::LeftButton, {}, icons->rect().center());
    QCOMPARE(window->ActivePage(), TPageId::pageIconsGroups);
    QVERIFY(!window->SelectedScript()->Changed());
}

void TestMainWindow::pageMenuFollowsPage()
{
    auto window = StartWindow({kScript});
    window->SelectNavigationEntry(window->NavigationEntry(TPageId::pageRegistry));
    QCoreApplication::processEvents();
    QCOMPARE(window->menuDynamic->title(), QStringLiteral("Registry"));
    QStringList items;
    for (QAction* item : window->menuDynamic->actions())
        items.append(item->isSeparator() ? QStringLiteral("-") : item->text());
    QCOMPARE(items, (QStringList{"Cut", "Copy", "Paste", "-", "Select All", "-", "New Registry Entry", "-",
                                 "Edit Registry Entry", "Delete Item", "-", "Locate line in script", "-", "Move Up",
                                 "Move Down"}));
    window->SelectNavigationEntry(window->NavigationEntry(TPageId::pageScript));
    QCoreApplication::processEvents();
    QCOMPARE(window->menuDynamic->title(), QStringLiteral("Inno Script"));
    QCOMPARE(window->popupGrid->actions().last()->objectName(), QStringLiteral("actScriptSyntaxHighlighting"));
    // The custom messages list has no context menu.
    QCOMPARE(window->PageList(TPageId::pageCustomMessages)->contextMenuPolicy(), Qt::NoContextMenu);
    // Rebuilding keeps only the current page's sub-menus.
    for (int i = 0; i < 5; ++i) {
        window->SelectNavigationEntry(window->NavigationEntry(TPageId::pageCode));
        window->SelectNavigationEntry(window->NavigationEntry(TPageId::pageFiles));
        QCoreApplication::processEvents();
    }
    QCOMPARE(window->menuDynamic->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
}

// Each page's toolbar and menu, by command name ("-" a separator, "[...]" a sub-menu, "widget" a
// button of its own), as the page table describes them.
void TestMainWindow::pageToolbarsAndMenus_data()
{
    QTest::addColumn<TPageId>("page");
    QTest::addColumn<QStringList>("toolbar");
    QTest::addColumn<QStringList>("menu");
    const QStringList head{"actCut", "actCopy", "actPaste", "-", "actSelectAll", "-"};
    const QStringList common{"actDeleteItem", "actCut", "actCopy", "actPaste", "actMoveUp", "actMoveDown"};
    const QStringList commonMenu{"actDeleteItem", "-", "actFindInScript", "-", "actMoveUp", "actMoveDown"};
    QTest::newRow("script") << TPageId::pageScript
                            << QStringList{"widget", "actScriptUndo", "actScriptRedo", "actCut", "actCopy", "actPaste", "actScriptFind"}
                            << head + QStringList{"actGotoLine", "-", "actGotoDefinition", "actFindUsages", "actRenameName", "-",
                                                  "actInsertGuid", "-", "[Indenting...]", "-", "actOpenIncludeFile", "-", "actEditorOptions", "-",
                                                  "actScriptSyntaxHighlighting"};
    QTest::newRow("code") << TPageId::pageCode
                          << QStringList{"actScriptUndo", "actScriptRedo", "actCut", "actCopy", "actPaste", "actScriptFind",
                                         "actBlockUnindent", "actBlockIndent", "actExpertMessageBox"}
                          << head + QStringList{"actGotoLine", "-", "actGotoDefinition", "actFindUsages", "actRenameName", "-",
                                                "actInsertGuid", "-", "[Indenting...]", "[Code Experts...]", "-",
                                                "actCommentUnComment", "-", "actEditorOptions", "-", "actCodeSyntaxHighlighting"};
    QTest::newRow("files") << TPageId::pageFiles
                           << QStringList{"actAddFiles", "actCreateDirectory", "actEditFiles"} + common
                           << head + QStringList{"actAddFiles", "actAddMultipleFiles", "-", "[Convert file paths...]", "-",
                                                 "actCreateDirectory", "-", "actEditFiles"}
                                  + commonMenu + QStringList{"-", "actOpenFileSourceFiler", "-", "actVerifyFiles"};
    QTest::newRow("ini files") << TPageId::pageIniFiles
                               << QStringList{"actNewIniEntry", "actEditIniEntry"} + common + QStringList{"actImportIniFromFile"}
                               << head + QStringList{"actNewIniEntry", "-", "actEditIniEntry"} + commonMenu;
    QTest::newRow("install actions: New is a drop-down") << TPageId::pageInstallActions
                                     << QStringList{"widget", "actEditInstallAction"} + common
                                     << head + QStringList{"actInstallRunAction", "actInstallDeleteAction", "-", "actEditInstallAction"}
                                            + commonMenu;
    QTest::newRow("post-compile") << TPageId::pagePostCompile
                                  << QStringList{"actNewPostCompileAction", "actEditPostCompileAction"} + common
                                  << head + QStringList{"actNewPostCompileAction", "-", "actEditPostCompileAction"} + commonMenu;
}

void TestMainWindow::pageToolbarsAndMenus()
{
    QFETCH(TPageId, page);
    QFETCH(QStringList, toolbar);
    QFETCH(QStringList, menu);
    auto window = StartWindow({kScript});
    window->SelectNavigationEntry(window->NavigationEntry(page));
    QCoreApplication::processEvents();
    const auto names = [](const QList<QAction*>& actions) {
        QStringList result;
        for (QAction* action : actions) {
            if (action->isSeparator())
                result.append(QStringLiteral("-"));
            else if (action->menu())
                result.append(QLatin1Char('[') + action->text() + QLatin1Char(']'));
            else if (qobject_cast<QWidgetAction*>(action))
                result.append(QStringLiteral("widget"));
            else
                result.append(action->objectName());
        }
        return result;
    };
    auto* bar = window->findChild<QToolBar*>(QStringLiteral("toolbar_") + PageInfo(page).pageName);
    QVERIFY(bar);
    QCOMPARE(names(bar->actions()), toolbar);
    QCOMPARE(names(window->menuDynamic->actions()), menu);
    QCOMPARE(names(window->popupGrid->actions()), menu);
}

void TestMainWindow::layoutIsSavedAndRestored()
{
    {
        auto window = StartWindow({});
        window->resize(1000, 700);
        window->move(30, 40);
        window->splitNavBar->setSizes({240, 700});
        QCoreApplication::processEvents();
        QVERIFY(window->close());
    }
    QVERIFY(QFile::exists(DataFolder() + QStringLiteral("forms.ini")));
    auto window = StartWindow({});
    QCOMPARE(window->size(), QSize(1000, 700));
    QCOMPARE(window->splitNavBar->sizes().value(0), 240);
    // The preferences were written at close too.
    QVERIFY(QFile::exists(DataFolder() + QStringLiteral("settings.ini")));
}

void TestMainWindow::closeAsksSaveQuestionOnce_data()
{
    QTest::addColumn<bool>("changed");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<int>("questions");
    QTest::newRow("unchanged closes without asking") << false << int(TMessageBoxes::Cancel) << true << 0;
    QTest::newRow("cancel keeps the window") << true << int(TMessageBoxes::Cancel) << false << 1;
    QTest::newRow("no closes without saving") << true << int(TMessageBoxes::No) << true << 1;
    QTest::newRow("yes saves and closes") << true << int(TMessageBoxes::Yes) << true << 1;
}

void TestMainWindow::closeAsksSaveQuestionOnce()
{
    QFETCH(bool, changed);
    QFETCH(int, answer);
    QFETCH(bool, closes);
    QFETCH(int, questions);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("copy.iss"));
    QVERIFY(QFile::copy(kScript, path));
    TScriptedMessageBoxes boxes;
    boxes.answers = {TMessageBoxes::Answer(answer)};
    auto window = StartWindow({path});
    if (changed)
        window->SynEditInno->append(QStringLiteral("; edited\r\n"));
    window->Actions()->actExit->trigger();
    QCOMPARE(window->isVisible(), !closes);
    QCOMPARE(boxes.questions.size(), questions);
    if (questions > 0)
        QVERIFY(boxes.questions.first().startsWith(QStringLiteral("The current script files have changed...")));
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll().contains("; edited"), answer == TMessageBoxes::Yes && changed);
}

void TestMainWindow::screenshots()
{
    const QString folder = qEnvironmentVariable("CORVANE_SCREENSHOTS");
    if (folder.isEmpty())
        QSKIP("Set CORVANE_SCREENSHOTS to a folder to take screenshots");
    auto window = StartWindow({kScript});
    window->resize(1100, 760);
    for (TPageId page : {TPageId::pageScript, TPageId::pageFiles, TPageId::pageRegistry, TPageId::pageInstallActions}) {
        window->SelectNavigationEntry(window->NavigationEntry(page));
        QCoreApplication::processEvents();
        QVERIFY(window->grab().save(folder + QLatin1Char('/') + PageInfo(page).pageName + QStringLiteral(".png")));
    }
}

QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
