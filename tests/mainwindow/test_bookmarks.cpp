// Bookmarks: toggle, next and previous (round the end), the list; they follow the edits, are kept
// per file outside the script and come back when it is opened again; the [Code] editor's are the
// script's lines underneath; an include keeps its own.
#include "WindowFixture.h"

#include "mainwindow/FileTabs.h"
#include "mainwindow/MainActions.h"
#include "mainwindow/MainWindow.h"
#include "model/ScriptSession.h"
#include "preferences/FileBookmarks.h"
#include "widgets/EditorBookmarks.h"
#include "widgets/Scintilla.h"

#include <QMenu>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

using fixture::ReadFile;
using fixture::StartWindow;

const QByteArray kScript = "[Setup]\r\n"                 // 0
                           "AppName=Demo\r\n"            // 1
                           "#include \"inc.iss\"\r\n"    // 2
                           "\r\n"                        // 3
                           "[Code]\r\n"                  // 4
                           "procedure A;\r\n"            // 5  [Code] 0
                           "begin\r\n"                   // 6  [Code] 1
                           "end;\r\n"                    // 7  [Code] 2
                           "\r\n"                        // 8  [Code] 3
                           "procedure B;\r\n"            // 9  [Code] 4
                           "begin\r\n"                   // 10 [Code] 5
                           "end;\r\n";                   // 11 [Code] 6
const QByteArray kInclude = "[Files]\r\nSource: a.txt; DestDir: {app}\r\nSource: b.txt; DestDir: {app}\r\n";

void ShowPage(TfrmMain& window, TPageId page)
{
    window.SelectNavigationEntry(window.NavigationEntry(page));
    QCoreApplication::processEvents();
}

void Type(QsciScintilla* editor, int line, int column, const QString& text)
{
    editor->setFocus();
    editor->setCursorPosition(line, column);
    for (QChar c : text) {
        if (c == QLatin1Char('\n'))
            QTest::keyClick(editor, Qt::Key_Return);
        else
            QTest::keyClicks(editor, QString(c));
    }
    QCoreApplication::processEvents();
}

int CaretLine(QsciScintilla* editor)
{
    int line = 0;
    int column = 0;
    editor->getCursorPosition(&line, &column);
    return line;
}

void ToggleAt(TfrmMain& window, QsciScintilla* editor, int line)
{
    editor->setCursorPosition(line, 0);
    window.UpdateCommandStates();
    window.Actions()->actToggleBookmark->trigger();
}

} // namespace

class TestBookmarks : public QObject {
    Q_OBJECT
private:
    QTemporaryDir FDir;

    QString scriptPath() const { return FDir.filePath(QStringLiteral("main.iss")); }

    std::unique_ptr<TfrmMain> open()
    {
        if (!fixture::WriteFile(scriptPath(), kScript) || !fixture::WriteFile(FDir.filePath(QStringLiteral("inc.iss")), kInclude))
            return nullptr;
        return StartWindow({scriptPath()});
    }

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() { fixture::ClearDataFolder(); }

    // Next and previous go round the end; a lone bookmark under the caret leads nowhere new.
    void nextAndPreviousGoRound()
    {
        auto window = open();
        QsciScintilla* editor = window->SynEditInno;
        for (int line : {9, 1, 5})
            ToggleAt(*window, editor, line);
        QCOMPARE(editorbookmarks::Lines(editor), (QList<int>{1, 5, 9}));
        editor->setCursorPosition(0, 0);
        QList<int> visited;
        for (int i = 0; i < 4; ++i) {
            window->Actions()->actNextBookmark->trigger();
            visited.append(CaretLine(editor));
        }
        QCOMPARE(visited, (QList<int>{1, 5, 9, 1}));
        window->Actions()->actPreviousBookmark->trigger();
        QCOMPARE(CaretLine(editor), 9);
        ToggleAt(*window, editor, 9); // off again
        QCOMPARE(editorbookmarks::Lines(editor), (QList<int>{1, 5}));
        window->Actions()->actClearBookmarks->trigger();
        QVERIFY(editorbookmarks::Lines(editor).isEmpty());
    }

    // Ctrl+F2 in an editor toggles a bookmark (elsewhere it stays the preprocessor's help); F2 and
    // Shift+F2 step through them.
    void keysInTheEditor()
    {
        auto window = open();
        QsciScintilla* editor = window->SynEditInno;
        editor->setFocus();
        editor->setCursorPosition(3, 0);
        QTest::keyClick(editor, Qt::Key_F2, Qt::ControlModifier);
        QCOMPARE(editorbookmarks::Lines(editor), QList<int>{3});
        editor->setCursorPosition(0, 0);
        QTest::keyClick(editor, Qt::Key_F2);
        QCOMPARE(CaretLine(editor), 3);
        QCOMPARE(fixture::ReadFile(scriptPath()), kScript);
    }

    // The list names each bookmark's line and text, and a click goes there.
    void listGoesToTheLine()
    {
        auto window = open();
        QsciScintilla* editor = window->SynEditInno;
        ToggleAt(*window, editor, 1);
        ToggleAt(*window, editor, 9);
        auto* menu = window->findChild<QMenu*>(QStringLiteral("menuBookmarks"));
        QVERIFY(menu);
        Q_EMIT menu->aboutToShow();
        QStringList captions;
        QAction* last = nullptr;
        for (QAction* item : menu->actions())
            if (item->data().isValid()) {
                captions.append(item->text());
                last = item;
            }
        QCOMPARE(captions, (QStringList{QStringLiteral("2: AppName=Demo"), QStringLiteral("10: procedure B;")}));
        editor->setCursorPosition(0, 0);
        last->trigger();
        QCOMPARE(CaretLine(editor), 9);
    }

    // Bookmarks move with lines typed or deleted above them, are kept for the file when it is
    // saved (never in it) and come back when it is opened again.
    void followEditsAcrossSaveAndReopen()
    {
        {
            auto window = open();
            QsciScintilla* editor = window->SynEditInno;
            ToggleAt(*window, editor, 5);
            ToggleAt(*window, editor, 9);
            Type(editor, 1, 0, QStringLiteral("\n\n")); // two lines above both
            editor->setCursorPosition(10, 0);
            editor->SendScintilla(QsciScintilla::SCI_LINEDELETE); // the blank line between them
            QCOMPARE(editorbookmarks::Lines(editor), (QList<int>{7, 10}));
            window->Actions()->actSave->trigger();
        }
        QByteArray expected = kScript;
        expected.insert(kScript.indexOf("AppName"), "\r\n\r\n");
        QCOMPARE(ReadFile(scriptPath()), expected.replace("end;\r\n\r\nprocedure B", "end;\r\nprocedure B"));
        QCOMPARE(TFileBookmarks().Lines(scriptPath()), (QList<int>{7, 10}));

        auto reopened = StartWindow({scriptPath()});
        QCOMPARE(editorbookmarks::Lines(reopened->SynEditInno), (QList<int>{7, 10}));
    }

    // A bookmark set in the [Code] editor is the script line underneath; edits in [Code] move it
    // with its line there and in the script editor.
    void codeEditorBookmarksAreScriptLines_data()
    {
        QTest::addColumn<int>("editLine");   // a [Code] line
        QTest::addColumn<QString>("typed");  // typed at its start
        QTest::addColumn<int>("codeLine");   // where the bookmark is afterwards in [Code]
        QTest::addColumn<int>("scriptLine"); // and in the script
        QTest::newRow("a character on the marked line") << 4 << "x" << 4 << 9;
        QTest::newRow("a character on the line above") << 3 << "x" << 4 << 9;
        QTest::newRow("a character on the line below") << 5 << "x" << 4 << 9;
        QTest::newRow("a new line above") << 1 << "\n" << 5 << 10;
        QTest::newRow("a new line at the marked line's start") << 4 << "\n" << 5 << 10;
    }
    void codeEditorBookmarksAreScriptLines()
    {
        QFETCH(int, editLine);
        QFETCH(QString, typed);
        QFETCH(int, codeLine);
        QFETCH(int, scriptLine);
        auto window = open();
        ShowPage(*window, TPageId::pageCode);
        QsciScintilla* code = window->SynEditPascal;
        ToggleAt(*window, code, 4); // "procedure B;"
        QCOMPARE(editorbookmarks::Lines(window->SynEditInno), QList<int>{9});
        QCOMPARE(editorbookmarks::Lines(code), QList<int>{4});

        Type(code, editLine, 0, typed);
        QCOMPARE(editorbookmarks::Lines(code), QList<int>{codeLine});
        QCOMPARE(editorbookmarks::Lines(window->SynEditInno), QList<int>{scriptLine});
        ShowPage(*window, TPageId::pageScript);
        ShowPage(*window, TPageId::pageCode);
        QCOMPARE(editorbookmarks::Lines(code), QList<int>{codeLine});
    }

    // The script's bookmarks outside [Code] stay when the [Code] editor clears its own.
    void clearInCodeKeepsTheOthers()
    {
        auto window = open();
        ToggleAt(*window, window->SynEditInno, 1);
        ShowPage(*window, TPageId::pageCode);
        ToggleAt(*window, window->SynEditPascal, 0);
        QCOMPARE(editorbookmarks::Lines(window->SynEditInno), (QList<int>{1, 5}));
        window->Actions()->actClearBookmarks->trigger();
        QCOMPARE(editorbookmarks::Lines(window->SynEditInno), QList<int>{1});
        QVERIFY(editorbookmarks::Lines(window->SynEditPascal).isEmpty());
    }

    // An include keeps its own bookmarks, by its own path.
    void includeKeepsItsOwn()
    {
        const QString include = FDir.filePath(QStringLiteral("inc.iss"));
        {
            auto window = open();
            window->Tabs().OpenIncludeFile(QStringLiteral("\"inc.iss\""));
            QsciScintilla* editor = window->ActiveSynEdit();
            QVERIFY(editor != window->SynEditInno);
            ToggleAt(*window, editor, 2);
            Type(editor, 0, 0, QStringLiteral("; files\n"));
            QCOMPARE(editorbookmarks::Lines(editor), QList<int>{3});
            window->Actions()->actSave->trigger();
            QCOMPARE(ReadFile(include), "; files\r\n" + kInclude);
            QVERIFY(editorbookmarks::Lines(window->SynEditInno).isEmpty());
        }
        QCOMPARE(TFileBookmarks().Lines(include), QList<int>{3});
        QVERIFY(TFileBookmarks().Lines(scriptPath()).isEmpty());
        auto window = open();
        fixture::WriteFile(include, "; files\r\n" + kInclude);
        window->Tabs().OpenIncludeFile(QStringLiteral("\"inc.iss\""));
        QCOMPARE(editorbookmarks::Lines(window->ActiveSynEdit()), QList<int>{3});
    }
};

QTEST_MAIN(TestBookmarks)
#include "test_bookmarks.moc"
