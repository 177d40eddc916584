// Back and forward through the places the caret jumped from, in one file, across files and the
// [Code] page, following edits; and Go to File over the script and every file it includes.
#include "WindowFixture.h"

#include "mainwindow/EditorCommands.h"
#include "mainwindow/FileTabs.h"
#include "mainwindow/GotoFilePopup.h"
#include "mainwindow/MainActions.h"
#include "mainwindow/MainWindow.h"
#include "model/ScriptSession.h"
#include "widgets/Scintilla.h"

#include <QLineEdit>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

using fixture::StartWindow;

// 0 [Setup], 1 AppName, 2..61 comments, 62 #include, 63 blank, 64 [Code], 65.. 40 lines of code.
QByteArray Script()
{
    QByteArray text = "[Setup]\r\nAppName=Demo\r\n";
    for (int i = 0; i < 60; ++i)
        text += "; comment " + QByteArray::number(i) + "\r\n";
    text += "#include \"inc.iss\"\r\n\r\n[Code]\r\n";
    for (int i = 0; i < 40; ++i)
        text += "// code " + QByteArray::number(i) + "\r\n";
    return text;
}

const QByteArray kInclude = "[Files]\r\nSource: a.txt; DestDir: {app}\r\nSource: b.txt; DestDir: {app}\r\n";

int CaretLine(QsciScintilla* editor)
{
    int line = 0;
    int column = 0;
    editor->getCursorPosition(&line, &column);
    return line;
}

// Lets the editors tell of the caret's moves, as they do once the event loop runs.
void Settle()
{
    QTest::qWait(30);
}

void ShowPage(TfrmMain& window, TPageId page)
{
    window.SelectNavigationEntry(window.NavigationEntry(page));
    Settle();
}

void MoveTo(QsciScintilla* editor, int line)
{
    editor->setFocus();
    EditorCommands::GotoLine(editor, line + 1);
    Settle();
}

} // namespace

class TestNavigation : public QObject {
    Q_OBJECT
private:
    QTemporaryDir FDir;

    QString scriptPath() const { return FDir.filePath(QStringLiteral("main.iss")); }
    QString includePath() const { return FDir.filePath(QStringLiteral("inc.iss")); }

    std::unique_ptr<TfrmMain> open()
    {
        if (!fixture::WriteFile(scriptPath(), Script()) || !fixture::WriteFile(includePath(), kInclude))
            return nullptr;
        auto window = StartWindow({scriptPath()});
        window->activateWindow();
        Settle();
        return window;
    }

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() { fixture::ClearDataFolder(); }

    // A far move that no key made is a jump: back returns to where it was, forward goes again.
    // Moves by keys, however far, are none.
    void backAndForwardInOneFile()
    {
        auto window = open();
        QsciScintilla* editor = window->SynEditInno;
        TMainActions& a = *window->Actions();
        MoveTo(editor, 3);
        QVERIFY(!a.actNavigateBack->isEnabled());
        MoveTo(editor, 40);
        MoveTo(editor, 45); // near: no jump
        MoveTo(editor, 90);
        QVERIFY(a.actNavigateBack->isEnabled());
        a.actNavigateBack->trigger();
        Settle();
        QCOMPARE(CaretLine(editor), 45);
        a.actNavigateBack->trigger();
        Settle();
        QCOMPARE(CaretLine(editor), 3);
        QVERIFY(!a.actNavigateBack->isEnabled());
        a.actNavigateForward->trigger();
        Settle();
        QCOMPARE(CaretLine(editor), 45);
        a.actNavigateForward->trigger();
        Settle();
        QCOMPARE(CaretLine(editor), 90);
        QVERIFY(!a.actNavigateForward->isEnabled());

        // Page Down three times and Ctrl+End: keys, no jumps.
        window->activateWindow();
        editor->setFocus();
        MoveTo(editor, 0);
        a.actNavigateBack->trigger(); // 90 ... back to where the last jump came from
        Settle();
        const int before = int(a.actNavigateBack->isEnabled());
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(editor, Qt::Key_PageDown);
            Settle();
        }
        QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
        Settle();
        QCOMPARE(int(a.actNavigateBack->isEnabled()), before);
    }

    // Alt+Left and Alt+Right work with the keys in the editor.
    void keysInTheEditor()
    {
        auto window = open();
        QsciScintilla* editor = window->SynEditInno;
        MoveTo(editor, 2);
        MoveTo(editor, 70);
        QTest::keyClick(editor, Qt::Key_Left, Qt::AltModifier);
        Settle();
        QCOMPARE(CaretLine(editor), 2);
        QTest::keyClick(editor, Qt::Key_Right, Qt::AltModifier);
        Settle();
        QCOMPARE(CaretLine(editor), 70);
    }

    // A place follows the lines typed above it.
    void placesFollowEdits()
    {
        auto window = open();
        QsciScintilla* editor = window->SynEditInno;
        MoveTo(editor, 30);
        MoveTo(editor, 80);
        editor->setCursorPosition(0, 0);
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(editor, Qt::Key_Return);
        Settle();
        window->Actions()->actNavigateBack->trigger();
        Settle();
        QCOMPARE(CaretLine(editor), 33);
    }

    // A jump into an include's tab (a Problems row) and a change to the [Code] page are jumps
    // too; back goes to the file and the page the caret was in.
    void acrossFilesAndPages()
    {
        auto window = open();
        TMainActions& a = *window->Actions();
        MoveTo(window->SynEditInno, 5);
        window->PostGotoScriptPosition(includePath(), 3, 1);
        Settle();
        QsciScintilla* include = window->ActiveSynEdit();
        QVERIFY(include != window->SynEditInno);
        QCOMPARE(CaretLine(include), 2);

        window->SelectPage(TPageId::pageCode);
        Settle();
        MoveTo(window->SynEditPascal, 30);
        ShowPage(*window, TPageId::pageFiles); // a page without an editor: no place

        a.actNavigateBack->trigger(); // [Code] line 1, where the page opened
        Settle();
        QCOMPARE(window->ActivePage(), TPageId::pageCode);
        QCOMPARE(CaretLine(window->SynEditPascal), 0);
        a.actNavigateBack->trigger(); // the include, line 3
        Settle();
        QCOMPARE(window->ActivePage(), TPageId::pageScript);
        QCOMPARE(window->ActiveSynEdit(), include);
        QCOMPARE(CaretLine(include), 2);
        a.actNavigateBack->trigger(); // the script, line 6
        Settle();
        QCOMPARE(window->ActiveSynEdit(), window->SynEditInno);
        QCOMPARE(CaretLine(window->SynEditInno), 5);
        a.actNavigateForward->trigger();
        Settle();
        QCOMPARE(window->ActiveSynEdit(), include);
    }

    // Go to File lists the script and its include (open or not); the typed text filters, Enter
    // opens the file picked in its tab.
    void gotoFile()
    {
        auto window = open();
        const QStringList known = window->Tabs().KnownFiles();
        QCOMPARE(known, (QStringList{QFileInfo(scriptPath()).absoluteFilePath(), QFileInfo(includePath()).absoluteFilePath()}));

        QStringList shown;
        QTimer::singleShot(0, [&] {
            auto* popup = qobject_cast<TGotoFilePopup*>(QApplication::activeModalWidget());
            if (!popup)
                return;
            QTest::keyClicks(popup->Filter(), QStringLiteral("INC"));
            shown = popup->Shown();
            QTest::keyClick(popup->Filter(), Qt::Key_Return);
        });
        window->Actions()->actGotoFile->trigger();
        QCOMPARE(shown, QStringList{QFileInfo(includePath()).absoluteFilePath()});
        QsciScintilla* editor = window->ActiveSynEdit();
        QVERIFY(editor != window->SynEditInno);
        QCOMPARE(fixture::EditorBytes(editor), kInclude);
        QCOMPARE(window->Session().IncludeCount(), 1);
    }

    // A file that is not there is listed but cannot be picked.
    void gotoFileMissingInclude()
    {
        QFile::remove(includePath());
        auto window = StartWindow({scriptPath()});
        QTimer::singleShot(0, [&] {
            auto* popup = qobject_cast<TGotoFilePopup*>(QApplication::activeModalWidget());
            if (!popup)
                return;
            QTest::keyClicks(popup->Filter(), QStringLiteral("inc.iss"));
            QCOMPARE(popup->Shown().size(), 1);
            QTest::keyClick(popup->Filter(), Qt::Key_Return);
            if (QApplication::activeModalWidget() == popup)
                popup->reject();
        });
        window->Actions()->actGotoFile->trigger();
        QCOMPARE(window->Session().IncludeCount(), 0);
    }
};

QTEST_MAIN(TestNavigation)
#include "test_navigation.moc"
