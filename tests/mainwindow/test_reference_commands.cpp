// Go to Definition, Ctrl+click on a name, Find Usages and Rename in the window's editors: a script
// whose [Code] comes from an include file, so that each command crosses between the files.
#include "WindowFixture.h"
#include "ScriptedMessageBoxes.h"

#include "mainwindow/FileTabs.h"
#include "mainwindow/MainActions.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/ProblemsPane.h"
#include "mainwindow/ReferenceCommands.h"
#include "mainwindow/SearchResultsPane.h"
#include "mainwindow/ScriptFileCommands.h"
#include "model/IncludeDocument.h"
#include "model/InnoScript.h"
#include "model/ScriptSession.h"
#include "widgets/Scintilla.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QTest>

namespace {

using fixture::StartWindow;

const QByteArray kScript =
    "[Components]\r\n"
    "Name: main; Description: Main\r\n"
    "[Files]\r\n"
    "Source: a.txt; DestDir: {app}; Components: main; Check: IsReady\r\n"
    "[Code]\r\n"
    "#include \"code.iss\"\r\n"
    "procedure InitializeWizard;\r\n"
    "begin\r\n"
    "  if IsReady then Log('ready');\r\n"
    "end;\r\n";

const QByteArray kInclude =
    "function IsReady: Boolean;\r\n"
    "begin\r\n"
    "  Result := WizardSilent or IsReady2;\r\n"
    "end;\r\n";

int CaretLine(QsciScintilla* editor, int* column = nullptr)
{
    int line = 0;
    int index = 0;
    editor->getCursorPosition(&line, &index);
    if (column)
        *column = index;
    return line;
}

QPoint PointOf(QsciScintilla* editor, int line, int column)
{
    const long position = editor->positionFromLineIndex(line, column);
    return {int(editor->SendScintilla(QsciScintilla::SCI_POINTXFROMPOSITION, 0UL, position)) + 2,
            int(editor->SendScintilla(QsciScintilla::SCI_POINTYFROMPOSITION, 0UL, position)) + 3};
}

void MoveMouse(QsciScintilla* editor, const QPoint& point, Qt::KeyboardModifiers modifiers)
{
    QWidget* viewport = editor->viewport();
    QMouseEvent event(QEvent::MouseMove, point, viewport->mapToGlobal(point), Qt::NoButton, Qt::NoButton, modifiers);
    QApplication::sendEvent(viewport, &event);
}

} // namespace

class TestReferenceCommands : public QObject {
    Q_OBJECT

    QTemporaryDir FFolder;
    std::unique_ptr<TScriptedMessageBoxes> FBoxes;

    QString ScriptPath() const { return FFolder.filePath(QStringLiteral("setup.iss")); }
    QString IncludePath() const { return FFolder.filePath(QStringLiteral("code.iss")); }

    std::unique_ptr<TfrmMain> Start()
    {
        auto window = StartWindow({ScriptPath()});
        QApplication::setActiveWindow(window.get());
        if (!QTest::qWaitForWindowActive(window.get()))
            qWarning("The window did not become active");
        window->SynEditInno->setFocus();
        return window;
    }
    TReferenceCommands& Commands(TfrmMain& window) { return *window.findChild<TReferenceCommands*>(); }

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        fixture::ClearDataFolder();
        QVERIFY(fixture::WriteFile(ScriptPath(), kScript));
        QVERIFY(fixture::WriteFile(IncludePath(), kInclude));
        FBoxes = std::make_unique<TScriptedMessageBoxes>();
        TMessageBoxes::Install(FBoxes.get());
    }
    void cleanup()
    {
        TMessageBoxes::Install(nullptr);
    }

    // F12 on a use goes to the definition: in the same file, or in the include file's tab, which
    // it opens; from the include back to the script; nothing where no defined name stands.
    void gotoDefinition_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("file"); // the tab that shows the definition
        QTest::addColumn<int>("toLine");
        QTest::addColumn<int>("toColumn");
        QTest::newRow("component") << 3 << 45 << "setup.iss" << 1 << 6;
        QTest::newRow("Check into the include") << 3 << 58 << "code.iss" << 0 << 9;
        QTest::newRow("call in [Code] into the include") << 8 << 6 << "code.iss" << 0 << 9;
        QTest::newRow("no name: the caret stays") << 3 << 10 << "setup.iss" << 3 << 10;
    }

    void gotoDefinition()
    {
        QFETCH(int, line);
        QFETCH(int, column);
        QFETCH(QString, file);
        QFETCH(int, toLine);
        QFETCH(int, toColumn);
        auto window = Start();
        window->SynEditInno->setCursorPosition(line, column);
        QVERIFY(window->Actions()->actGotoDefinition->isEnabled());
        window->Actions()->actGotoDefinition->trigger();
        QCoreApplication::processEvents();
        QCOMPARE(window->tabsMain->tabText(window->tabsMain->currentIndex()), file);
        QsciScintilla* editor = window->Tabs().SelectedEditor();
        int lineFrom = 0, indexFrom = 0, lineTo = 0, indexTo = 0;
        editor->getSelection(&lineFrom, &indexFrom, &lineTo, &indexTo);
        if (lineFrom < 0)
            editor->getCursorPosition(&lineFrom, &indexFrom);
        QCOMPARE(lineFrom, toLine);
        QCOMPARE(indexFrom, toColumn);
    }

    // A definition near the start of its line is shown from the line's start, even when the use
    // stood far to the right and the editor had scrolled sideways to it.
    void gotoDefinitionShowsTheLineStart()
    {
        const QByteArray use = "Source: a.txt; DestDir: {app}\\" + QByteArray(400, 'x') + "; Components: main";
        QVERIFY(fixture::WriteFile(ScriptPath(), "[Components]\r\nName: main; Description: Main\r\n[Files]\r\n" + use + "\r\n"));
        auto window = Start();
        QsciScintilla* editor = window->SynEditInno;
        const int column = int(use.lastIndexOf("main")) + 1;
        editor->setCursorPosition(3, column);
        editor->ensureCursorVisible();
        QVERIFY(editor->SendScintilla(QsciScintilla::SCI_GETXOFFSET) > 0);
        window->Actions()->actGotoDefinition->trigger();
        QCoreApplication::processEvents();
        QCOMPARE(CaretLine(editor), 1);
        QCOMPARE(editor->SendScintilla(QsciScintilla::SCI_GETXOFFSET), 0L);
    }

    // From the include's editor back to a use's definition in the script: the script's tab.
    void gotoDefinitionFromTheInclude()
    {
        QVERIFY(fixture::WriteFile(ScriptPath(), kScript + "function IsReady2: Boolean;\r\nbegin\r\nend;\r\n"));
        auto window = Start();
        TIncludeDocument* include = window->Tabs().OpenIncludeTab(IncludePath());
        QVERIFY(include);
        QsciScintilla* editor = window->Tabs().EditorOf(include);
        editor->setFocus();
        editor->setCursorPosition(2, 30);
        QVERIFY(Commands(*window).GotoDefinition());
        QCOMPARE(window->tabsMain->currentIndex(), 0);
        QCOMPARE(CaretLine(window->SynEditInno), 10);
    }

    // Ctrl over a defined name draws it as a link with the hand pointer; a Ctrl+click on it goes
    // to the definition with one caret; a Ctrl+click elsewhere adds a caret, as always.
    void ctrlClick()
    {
        auto window = Start();
        QsciScintilla* editor = window->SynEditInno;
        const QPoint onName = PointOf(editor, 3, 46);
        MoveMouse(editor, onName, Qt::ControlModifier);
        QCOMPARE(editor->viewport()->cursor().shape(), Qt::PointingHandCursor);
        MoveMouse(editor, onName, Qt::NoModifier);
        QCOMPARE(editor->viewport()->cursor().shape(), Qt::IBeamCursor);

        editor->setCursorPosition(6, 0);
        const QPoint elsewhere = PointOf(editor, 3, 10);
        MoveMouse(editor, elsewhere, Qt::ControlModifier);
        QTest::mouseClick(editor->viewport(), Qt::LeftButton, Qt::ControlModifier, elsewhere);
        QCoreApplication::processEvents();
        QCOMPARE(editor->SendScintilla(QsciScintilla::SCI_GETSELECTIONS), 2L);

        MoveMouse(editor, onName, Qt::ControlModifier);
        QTest::mouseClick(editor->viewport(), Qt::LeftButton, Qt::ControlModifier, onName);
        QCoreApplication::processEvents();
        QCOMPARE(editor->SendScintilla(QsciScintilla::SCI_GETSELECTIONS), 1L);
        QCOMPARE(CaretLine(editor), 1);
        QCOMPARE(editor->selectedText(), QStringLiteral("main"));
    }

    // Shift+F12 lists the definition and every use, across the files, in the Usages pane; a row
    // opens its place.
    void findUsages()
    {
        auto window = Start();
        window->SynEditInno->setCursorPosition(8, 6);
        window->Actions()->actFindUsages->trigger();
        auto* pane = window->findChild<TSearchResultsPane*>();
        QVERIFY(pane && pane->isVisible());
        QCOMPARE(pane->MatchCount(), 3);
        QCOMPARE(pane->Title(), QStringLiteral("function or procedure \"IsReady\": 1 definition, 2 uses"));
    }

    // A name defined and never used is a hint in the Problems pane, unless the preference turns
    // the hints off. A long script's names are read in the background: its hints come a moment
    // after the first checks.
    void unusedNameHints_data()
    {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<int>("fillerLines");
        QTest::addColumn<int>("hints");
        QTest::newRow("on by default") << QString() << 0 << 1;
        QTest::newRow("turned off") << QStringLiteral("unused_name_hints=0\r\n") << 0 << 0;
        QTest::newRow("a long script") << QString() << 30000 << 1;
    }

    void unusedNameHints()
    {
        QFETCH(QString, settings);
        QFETCH(int, fillerLines);
        QFETCH(int, hints);
        fixture::WriteSettings(settings + QStringLiteral("compiler_check=0\r\n"));
        // Pascal lines: slow to read for names, quick to check, so the checks come first.
        QByteArray filler = fillerLines ? "[Code]\r\nfunction InitializeSetup: Boolean;\r\nbegin\r\n" : "";
        for (int i = 0; i < fillerLines; ++i)
            filler += "  Log('a line to make the script long');\r\n";
        if (fillerLines)
            filler += "  Result := True;\r\nend;\r\n";
        QVERIFY(fixture::WriteFile(ScriptPath(), kScript + "[Tasks]\r\nName: spare; Description: Spare\r\n" + filler));
        auto window = Start();
        auto* rows = window->findChild<TProblemsPane*>()->findChild<QTreeWidget*>(QStringLiteral("ProblemRows"));
        const auto hintRows = [rows] {
            QStringList found;
            for (int i = 0; i < rows->topLevelItemCount(); ++i)
                if (rows->topLevelItem(i)->text(0) == QLatin1String("Hint"))
                    found.append(rows->topLevelItem(i)->text(3));
            return found;
        };
        // The checks run after the pause; the hints come with them.
        QTRY_VERIFY(rows->topLevelItemCount() > 0);
        QTRY_COMPARE(hintRows().size(), hints);
        if (hints)
            QCOMPARE(hintRows().first(), QStringLiteral("The task \"spare\" is defined but never used"));
        if (!fillerLines || !hints)
            return;
        // Opened again, the script is read anew in the background: until its names are read
        // there are no hints to give, then they are in the pane again.
        QSignalSpy namesRead(&Commands(*window), &TReferenceCommands::NamesRead);
        window->Session().Open(ScriptPath());
        QVERIFY(Commands(*window).UnusedNameHints().isEmpty());
        QTRY_COMPARE(namesRead.count(), 1);
        QCOMPARE(Commands(*window).UnusedNameHints().size(), 1);
        QTRY_COMPARE(hintRows().size(), 1);
    }

    // A rename changes the script and the include (opened for it), each as one undo step, and
    // leaves the caret's tab selected; undone in both, every byte is back. A clash is refused
    // with a word and changes nothing.
    void rename()
    {
        auto window = Start();
        QsciScintilla* script = window->SynEditInno;
        script->setCursorPosition(8, 6);
        QCOMPARE(Commands(*window).RenameAtCaret(QStringLiteral("InitializeWizard")),
                 QStringLiteral("A function or procedure named \"InitializeWizard\" is already defined."));
        QCOMPARE(window->tabsMain->count(), 1);
        QCOMPARE(fixture::EditorBytes(script), kScript);

        QCOMPARE(Commands(*window).RenameAtCaret(QStringLiteral("CanInstall")), QString());
        QCOMPARE(window->tabsMain->currentIndex(), 0);
        QByteArray renamed = kScript;
        renamed.replace("IsReady", "CanInstall");
        QCOMPARE(fixture::EditorBytes(script), renamed);
        TIncludeDocument* include = window->Session().Include(0);
        QsciScintilla* includeEditor = window->Tabs().EditorOf(include);
        QByteArray includeRenamed = kInclude;
        includeRenamed.replace("IsReady:", "CanInstall:");
        QCOMPARE(fixture::EditorBytes(includeEditor), includeRenamed);

        script->undo();
        QCOMPARE(fixture::EditorBytes(script), kScript);
        includeEditor->undo();
        QCOMPARE(fixture::EditorBytes(includeEditor), kInclude);
        QCOMPARE(window->SelectedScript()->TextUtf8(), kScript);
    }
};

QTEST_MAIN(TestReferenceCommands)
#include "test_reference_commands.moc"
