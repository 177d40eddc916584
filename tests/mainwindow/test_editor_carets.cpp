// Many carets and selections in the window's script editor, through its keys and clicks: where the
// carets and selections are after each step, and that typing into all of them leaves the document
// equal to the editor and goes back in one undo step. Also the line keys, the occurrence marks of
// the selected word and the fold commands of the Edit menu.
#include "WindowFixture.h"

#include "mainwindow/MainActions.h"
#include "mainwindow/MainWindow.h"
#include "model/InnoScript.h"
#include "widgets/OccurrenceMarks.h"
#include "widgets/Scintilla.h"

#include <QMouseEvent>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

using B = QsciScintillaBase;

const QByteArray kScript = "[Setup]\r\n"
                           "SourceDir=src\r\n"
                           "[Files]\r\n"
                           "Source: a.txt; DestDir: {app}\r\n"
                           "Source: b.txt; DestDir: {app}\r\n"
                           "Source: c.txt; DestDir: {app}\r\n";

long send(QsciScintilla* editor, unsigned int message, long wParam = 0, long lParam = 0)
{
    return editor->SendScintilla(message, static_cast<unsigned long>(wParam), lParam);
}

QString place(QsciScintilla* editor, long position)
{
    int line = 0;
    int column = 0;
    editor->lineIndexFromPosition(int(position), &line, &column);
    return QStringLiteral("%1:%2").arg(line).arg(column);
}

// Every selection as "anchor-caret" (a caret alone as its place), in order; the main one starred.
QString selections(QsciScintilla* editor)
{
    QStringList all;
    const long main = send(editor, B::SCI_GETMAINSELECTION);
    for (long i = 0; i < send(editor, B::SCI_GETSELECTIONS); ++i) {
        const long anchor = send(editor, B::SCI_GETSELECTIONNANCHOR, i);
        const long caret = send(editor, B::SCI_GETSELECTIONNCARET, i);
        QString text = anchor == caret ? place(editor, caret) : place(editor, anchor) + QLatin1Char('-') + place(editor, caret);
        if (i == main)
            text += QLatin1Char('*');
        all << text;
    }
    return all.join(QLatin1Char(' '));
}

QPoint pointOf(QsciScintilla* editor, const QString& lineColumn)
{
    const QStringList at = lineColumn.split(QLatin1Char(':'));
    const long position = editor->positionFromLineIndex(at[0].toInt(), at[1].toInt());
    return {int(send(editor, B::SCI_POINTXFROMPOSITION, 0, position)),
            int(send(editor, B::SCI_POINTYFROMPOSITION, 0, position)) + editor->textHeight(0) / 2};
}

// Runs one step: "click L:C" (Ctrl+click), "altdrag L:C L:C", or a key sequence as QKeySequence
// writes it.
void step(QsciScintilla* editor, const QString& what)
{
    const QStringList words = what.split(QLatin1Char(' '));
    if (words[0] == QLatin1String("click")) {
        QTest::mouseClick(editor->viewport(), Qt::LeftButton, Qt::ControlModifier, pointOf(editor, words[1]));
    } else if (words[0] == QLatin1String("altdrag")) {
        QTest::mousePress(editor->viewport(), Qt::LeftButton, Qt::AltModifier, pointOf(editor, words[1]));
        QMouseEvent move(QEvent::MouseMove, pointOf(editor, words[2]), editor->viewport()->mapToGlobal(pointOf(editor, words[2])),
                         Qt::LeftButton, Qt::LeftButton, Qt::AltModifier);
        QApplication::sendEvent(editor->viewport(), &move);
        QTest::mouseRelease(editor->viewport(), Qt::LeftButton, Qt::AltModifier, pointOf(editor, words[2]));
    } else {
        const QKeyCombination key = QKeySequence(what)[0];
        QTest::keyClick(editor, key.key(), key.keyboardModifiers());
    }
    QCoreApplication::processEvents();
}

// The document's text with its line breaks, as the editor holds it.
QByteArray documentBytes(TfrmMain& window)
{
    return window.SelectedScript()->TextUtf8();
}

} // namespace

class TestEditorCarets : public QObject {
    Q_OBJECT
private:
    QTemporaryDir FDir;

    std::unique_ptr<TfrmMain> open(const QByteArray& text = kScript)
    {
        const QString path = FDir.filePath(QStringLiteral("script.iss"));
        if (!fixture::WriteFile(path, text))
            return nullptr;
        auto window = fixture::StartWindow({path});
        QCoreApplication::processEvents();
        window->SynEditInno->setFocus();
        return window;
    }

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() { fixture::ClearDataFolder(); }

    void caretsAfterEachStep_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QByteArray>("typedText");
        QTest::newRow("Ctrl+click adds a caret")
            << "3:0" << QStringList{"click 5:0"} << "3:0 5:0*"
            << QByteArray("[Setup]\r\nSourceDir=src\r\n[Files]\r\n;Source: a.txt; DestDir: {app}\r\n"
                          "Source: b.txt; DestDir: {app}\r\n;Source: c.txt; DestDir: {app}\r\n");
        QTest::newRow("Ctrl+Shift+D: the word, then its next occurrences, whole words only")
            << "3:2" << QStringList{"Ctrl+Shift+D", "Ctrl+Shift+D", "Ctrl+Shift+D", "Ctrl+Shift+D"}
            << "3:0-3:6 4:0-4:6 5:0-5:6*"
            << QByteArray("[Setup]\r\nSourceDir=src\r\n[Files]\r\n;: a.txt; DestDir: {app}\r\n"
                          ";: b.txt; DestDir: {app}\r\n;: c.txt; DestDir: {app}\r\n");
        QTest::newRow("Ctrl+Shift+D goes on from the top")
            << "5:17" << QStringList{"Ctrl+Shift+D", "Ctrl+Shift+D", "Ctrl+Shift+D"}
            << "5:15-5:22 3:15-3:22 4:15-4:22*"
            << QByteArray("[Setup]\r\nSourceDir=src\r\n[Files]\r\nSource: a.txt; ;: {app}\r\n"
                          "Source: b.txt; ;: {app}\r\nSource: c.txt; ;: {app}\r\n");
        QTest::newRow("Ctrl+Shift+L selects every occurrence, the first one staying main")
            << "4:1" << QStringList{"Ctrl+Shift+L"} << "4:0-4:6* 3:0-3:6 5:0-5:6"
            << QByteArray("[Setup]\r\nSourceDir=src\r\n[Files]\r\n;: a.txt; DestDir: {app}\r\n"
                          ";: b.txt; DestDir: {app}\r\n;: c.txt; DestDir: {app}\r\n");
        QTest::newRow("Alt+drag selects a column")
            << "3:0" << QStringList{"altdrag 3:6 5:6"} << "3:6 4:6 5:6*"
            << QByteArray("[Setup]\r\nSourceDir=src\r\n[Files]\r\nSource;: a.txt; DestDir: {app}\r\n"
                          "Source;: b.txt; DestDir: {app}\r\nSource;: c.txt; DestDir: {app}\r\n");
        QTest::newRow("Alt+Shift+Down selects a column")
            << "3:0" << QStringList{"End", "Alt+Shift+Down", "Alt+Shift+Down"} << "3:29 4:29 5:29*"
            << QByteArray("[Setup]\r\nSourceDir=src\r\n[Files]\r\nSource: a.txt; DestDir: {app};\r\n"
                          "Source: b.txt; DestDir: {app};\r\nSource: c.txt; DestDir: {app};\r\n");
    }

    void caretsAfterEachStep()
    {
        QFETCH(QString, start);
        QFETCH(QStringList, steps);
        QFETCH(QString, expected);
        QFETCH(QByteArray, typedText);
        auto window = open();
        QsciScintilla* editor = window->SynEditInno;
        const QStringList at = start.split(QLatin1Char(':'));
        editor->setCursorPosition(at[0].toInt(), at[1].toInt());
        for (const QString& s : std::as_const(steps))
            step(editor, s);
        QCOMPARE(selections(editor), expected);

        // A typed character reaches every selection, and the document follows the editor byte for byte.
        QTest::keyClick(editor, Qt::Key_Semicolon, Qt::NoModifier);
        QCoreApplication::processEvents();
        QCOMPARE(fixture::EditorBytes(editor), typedText);
        QCOMPARE(documentBytes(*window), typedText);
        QVERIFY(window->SelectedScript()->Changed());
        // One undo takes all of it back, in the document too.
        window->Actions()->actScriptUndo->trigger();
        QCoreApplication::processEvents();
        QCOMPARE(fixture::EditorBytes(editor), kScript);
        QCOMPARE(documentBytes(*window), kScript);
    }

    // Alt+Up and Alt+Down move the caret's line, Ctrl+Alt+Down duplicates it; the document follows.
    void lineKeys_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("move down") << "Alt+Down"
                                   << QByteArray("[Setup]\r\nSourceDir=src\r\n[Files]\r\nSource: b.txt; DestDir: {app}\r\n"
                                                 "Source: a.txt; DestDir: {app}\r\nSource: c.txt; DestDir: {app}\r\n");
        QTest::newRow("move up") << "Alt+Up"
                                 << QByteArray("[Setup]\r\nSourceDir=src\r\nSource: a.txt; DestDir: {app}\r\n[Files]\r\n"
                                               "Source: b.txt; DestDir: {app}\r\nSource: c.txt; DestDir: {app}\r\n");
        QTest::newRow("duplicate") << "Ctrl+Alt+Down"
                                   << QByteArray("[Setup]\r\nSourceDir=src\r\n[Files]\r\nSource: a.txt; DestDir: {app}\r\n"
                                                 "Source: a.txt; DestDir: {app}\r\nSource: b.txt; DestDir: {app}\r\n"
                                                 "Source: c.txt; DestDir: {app}\r\n");
    }

    void lineKeys()
    {
        QFETCH(QString, key);
        QFETCH(QByteArray, expected);
        auto window = open();
        QsciScintilla* editor = window->SynEditInno;
        editor->setCursorPosition(3, 4);
        step(editor, key);
        QCOMPARE(fixture::EditorBytes(editor), expected);
        QCOMPARE(documentBytes(*window), expected);
    }

    void occurrencesOfTheSelectedWordAreMarked()
    {
        auto window = open();
        QsciScintilla* editor = window->SynEditInno;
        TOccurrenceMarks* marks = TOccurrenceMarks::Of(editor);
        const auto marked = [editor] {
            QStringList at;
            for (int line = 0; line < editor->lines(); ++line) {
                const long start = editor->positionFromLineIndex(line, 0);
                const long end = send(editor, B::SCI_GETLINEENDPOSITION, line);
                for (long p = start; p < end; ++p)
                    if (send(editor, B::SCI_INDICATORVALUEAT, TOccurrenceMarks::kIndicator, p)
                        && !send(editor, B::SCI_INDICATORVALUEAT, TOccurrenceMarks::kIndicator, p - 1))
                        at << place(editor, p);
            }
            return at.join(QLatin1Char(' '));
        };
        editor->setSelection(4, 15, 4, 22); // "DestDir"
        QCoreApplication::processEvents();
        QCOMPARE(marks->MarkedCount(), 2);
        QCOMPARE(marked(), QStringLiteral("3:15 5:15"));
        // Part of a word, or nothing selected: no marks.
        editor->setSelection(4, 15, 4, 19);
        QCoreApplication::processEvents();
        QCOMPARE(marked(), QString());
        // "Source" marks "Source" only, not "SourceDir".
        editor->setSelection(3, 0, 3, 6);
        QCoreApplication::processEvents();
        QCOMPARE(marked(), QStringLiteral("4:0 5:0"));
        // Off in the preferences: nothing is marked.
        marks->SetEnabled(false);
        QCOMPARE(marked(), QString());
        QCOMPARE(fixture::EditorBytes(editor), kScript);
    }

    void foldCommandsHideAndShowLines()
    {
        auto window = open();
        QsciScintilla* editor = window->SynEditInno;
        editor->setCursorPosition(4, 0);
        step(editor, QStringLiteral("Ctrl+Alt+-"));
        QVERIFY(!send(editor, B::SCI_GETLINEVISIBLE, 4));
        QVERIFY(send(editor, B::SCI_GETLINEVISIBLE, 2));
        QVERIFY(send(editor, B::SCI_GETLINEVISIBLE, editor->SendScintilla(B::SCI_LINEFROMPOSITION, send(editor, B::SCI_GETCURRENTPOS))));
        step(editor, QStringLiteral("Ctrl+Alt+="));
        for (int line = 0; line < editor->lines(); ++line)
            QVERIFY(send(editor, B::SCI_GETLINEVISIBLE, line));
        QCOMPARE(fixture::EditorBytes(editor), kScript);
        QVERIFY(!window->SelectedScript()->Changed());
    }
};

QTEST_MAIN(TestEditorCarets)
#include "test_editor_carets.moc"
