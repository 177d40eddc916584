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
#include <QRegularExpression>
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

// Passes wParam through unsigned long so the call matches SendScintilla's overload and returns the
// message's result as a long. Both arguments default to 0 for messages that take none.
long send(QsciScintilla* editor, unsigned int message, long wParam = 0, long lParam = 0)
{
    return editor->SendScintilla(message, static_cast<unsigned long>(wParam), lParam);
}

// Turns a Scintilla position into "line:column" through lineIndexFromPosition. This is the form
// that selections() compares and pointOf() and placeOf() read back.
QString place(QsciScintilla* editor, long position)
{
    int line = 0;
    int column = 0;
    editor->lineIndexFromPosition(int(position), &line, &column);
    return QStringLiteral("%1:%2").arg(line).arg(column);
}

// A place with its virtual space past the line end, if any: "L:C" or "L:C+V".
QString place(QsciScintilla* editor, long position, long virtualSpace)
{
    return virtualSpace ? place(editor, position) + QStringLiteral("+%1").arg(virtualSpace) : place(editor, position);
}

// Every selection as "anchor-caret" (a caret alone as its place), in order; the main one starred.
QString selections(QsciScintilla* editor)
{
    QStringList all;
    // Scintilla keeps selections by index in the order they were added, not in document order. So
    // a start given from the last line to the first reads back in that same order.
    const long main = send(editor, B::SCI_GETMAINSELECTION);
    for (long i = 0; i < send(editor, B::SCI_GETSELECTIONS); ++i) {
        const QString anchor = place(editor, send(editor, B::SCI_GETSELECTIONNANCHOR, i),
                                     send(editor, B::SCI_GETSELECTIONNANCHORVIRTUALSPACE, i));
        const QString caret = place(editor, send(editor, B::SCI_GETSELECTIONNCARET, i),
                                    send(editor, B::SCI_GETSELECTIONNCARETVIRTUALSPACE, i));
        // Anchor and caret are compared with their virtual space included. An empty selection
        // prints as one place, and a reversed one keeps its caret second, as in "5:13-5:8".
        QString text = anchor == caret ? caret : anchor + QLatin1Char('-') + caret;
        if (i == main)
            text += QLatin1Char('*');
        all << text;
    }
    return all.join(QLatin1Char(' '));
}

// Gives the viewport pixel at a "line:column" place with no virtual space. SCI_POINTYFROMPOSITION
// gives the top of the line, so half the text height is added to land the click or drag in the
// middle of the line rather than on its edge.
QPoint pointOf(QsciScintilla* editor, const QString& lineColumn)
{
    const QStringList at = lineColumn.split(QLatin1Char(':'));
    const long position = editor->positionFromLineIndex(at[0].toInt(), at[1].toInt());
    return {int(send(editor, B::SCI_POINTXFROMPOSITION, 0, position)),
            int(send(editor, B::SCI_POINTYFROMPOSITION, 0, position)) + editor->textHeight(0) / 2};
}

// A document position plus the columns of virtual space past the line end that it stands for.
struct TPlace {
    long position;
    long virtualSpace;
};

TPlace placeOf(QsciScintilla* editor, const QString& lineColumn)
{
    const QStringList at = lineColumn.split(QRegularExpression(QStringLiteral("[:+]")));
    return {editor->positionFromLineIndex(at[0].toInt(), at[1].toInt()), at.size() > 2 ? at[2].toLong() : 0};
}

// Sets the selections as selections() writes them, in that order; "rect A-C" a column selection.
void setSelections(QsciScintilla* editor, const QString& written)
{
    // A column selection is set through the four rectangular messages, and Scintilla expands it
    // into one selection per line. A '*' is not read here; the rect rows expect the last line to
    // be main.
    if (written.startsWith(QLatin1String("rect "))) {
        const QStringList ends = written.mid(5).split(QLatin1Char('-'));
        const TPlace anchor = placeOf(editor, ends[0]);
        const TPlace caret = placeOf(editor, ends[1]);
        send(editor, B::SCI_SETRECTANGULARSELECTIONANCHOR, anchor.position);
        send(editor, B::SCI_SETRECTANGULARSELECTIONANCHORVIRTUALSPACE, anchor.virtualSpace);
        send(editor, B::SCI_SETRECTANGULARSELECTIONCARET, caret.position);
        send(editor, B::SCI_SETRECTANGULARSELECTIONCARETVIRTUALSPACE, caret.virtualSpace);
        return;
    }
    // With no starred range, selection 0 stays main.
    long main = 0;
    const QStringList ranges = written.split(QLatin1Char(' '));
    for (long i = 0; i < ranges.size(); ++i) {
        QString range = ranges[i];
        if (range.endsWith(QLatin1Char('*'))) {
            range.chop(1);
            main = i;
        }
        const QStringList ends = range.split(QLatin1Char('-'));
        const TPlace anchor = placeOf(editor, ends[0]);
        const TPlace caret = placeOf(editor, ends.size() > 1 ? ends[1] : ends[0]);
        // The first range replaces every existing selection and each later one is appended. Both
        // messages take the caret before the anchor, so "5:13-5:8" sets anchor 13 and caret 8.
        // Virtual space is set afterwards by index i, which is the index the range was just given.
        send(editor, i == 0 ? B::SCI_SETSELECTION : B::SCI_ADDSELECTION, caret.position, anchor.position);
        send(editor, B::SCI_SETSELECTIONNANCHORVIRTUALSPACE, i, anchor.virtualSpace);
        send(editor, B::SCI_SETSELECTIONNCARETVIRTUALSPACE, i, caret.virtualSpace);
    }
    // Set last because adding a selection makes that one the main selection, so the starred choice
    // would otherwise be lost.
    send(editor, B::SCI_SETMAINSELECTION, main);
}

// Runs one step: "click L:C" (Ctrl+click), "altdrag L:C L:C", or a key sequence as QKeySequence
// writes it.
void step(QsciScintilla* editor, const QString& what)
{
    const QStringList words = what.split(QLatin1Char(' '));
    // A Ctrl+click adds a caret at the place rather than moving the single caret.
    if (words[0] == QLatin1String("click")) {
        QTest::mouseClick(editor->viewport(), Qt::LeftButton, Qt::ControlModifier, pointOf(editor, words[1]));
    } else if (words[0] == QLatin1String("altdrag")) {
        QTest::mousePress(editor->viewport(), Qt::LeftButton, Qt::AltModifier, pointOf(editor, words[1]));
        // The move is built by hand so it carries the held left button and Alt. The editor then
        // sees an Alt drag toward the second place, which makes a column selection, and not a
        // plain hover.
        QMouseEvent move(QEvent::MouseMove, pointOf(editor, words[2]), editor->viewport()->mapToGlobal(pointOf(editor, words[2])),
                         Qt::LeftButton, Qt::LeftButton, Qt::AltModifier);
        QApplication::sendEvent(editor->viewport(), &move);
        QTest::mouseRelease(editor->viewport(), Qt::LeftButton, Qt::AltModifier, pointOf(editor, words[2]));
    } else {
        // Only the first combination of the sequence is sent. "Ctrl+Shift+D" becomes key D with
        // Ctrl and Shift.
        const QKeyCombination key = QKeySequence(what)[0];
        QTest::keyClick(editor, key.key(), key.keyboardModifiers());
    }
    // Lets queued work that follows a key or click run before the caller checks selections or
    // text.
    QCoreApplication::processEvents();
}

// The document's text with its line breaks, as the editor holds it.
QByteArray documentBytes(TfrmMain& window)
{
    // Read from the window's script model rather than from the editor. Comparing it with
    // fixture::EditorBytes shows whether the model kept up with the editor's edits.
    return window.SelectedScript()->TextUtf8();
}

} // namespace

class TestEditorCarets : public QObject {
    Q_OBJECT
private:
    // Each call to open() writes script.iss into this one directory, replacing the file from the
    // row before.
    QTemporaryDir FDir;

    // Writes the text as a script file, opens it in a new window and gives the editor focus so
    // QTest key clicks reach it. It returns nullptr when the file cannot be written.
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
    // Sends QStandardPaths to test locations, so the preferences and data these tests touch are
    // kept apart from the user's own.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // Runs before every test function and every data row, so settings such as the occurrence marks
    // start the same each time.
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
        // The selection made from the caret at 4:1 stays first and main, and the other occurrences
        // are appended after it.
        QTest::newRow("Ctrl+Shift+L selects every occurrence, the first one staying main")
            << "4:1" << QStringList{"Ctrl+Shift+L"} << "4:0-4:6* 3:0-3:6 5:0-5:6"
            << QByteArray("[Setup]\r\nSourceDir=src\r\n[Files]\r\n;: a.txt; DestDir: {app}\r\n"
                          ";: b.txt; DestDir: {app}\r\n;: c.txt; DestDir: {app}\r\n");
        QTest::newRow("Ctrl+Shift+L after Ctrl+Shift+D keeps the selections made and their main one")
            << "5:2" << QStringList{"Ctrl+Shift+D", "Ctrl+Shift+D", "Ctrl+Shift+L"} << "5:0-5:6 3:0-3:6* 4:0-4:6"
            << QByteArray("[Setup]\r\nSourceDir=src\r\n[Files]\r\n;: a.txt; DestDir: {app}\r\n"
                          ";: b.txt; DestDir: {app}\r\n;: c.txt; DestDir: {app}\r\n");
        // Columns 7 to 9 hold " a", " b" and " c", which differ, so Ctrl+Shift+L changes nothing.
        // The ';' replaces all three, giving "Source:;.txt".
        QTest::newRow("Ctrl+Shift+L over a column of different texts keeps the column")
            << "3:0" << QStringList{"altdrag 3:7 5:9", "Ctrl+Shift+L"} << "3:7-3:9 4:7-4:9 5:7-5:9*"
            << QByteArray("[Setup]\r\nSourceDir=src\r\n[Files]\r\nSource:;.txt; DestDir: {app}\r\n"
                          "Source:;.txt; DestDir: {app}\r\nSource:;.txt; DestDir: {app}\r\n");
        QTest::newRow("Ctrl+Shift+L over a column of one word")
            << "3:0" << QStringList{"altdrag 3:0 4:6", "Ctrl+Shift+L"} << "3:0-3:6 4:0-4:6* 5:0-5:6"
            << QByteArray("[Setup]\r\nSourceDir=src\r\n[Files]\r\n;: a.txt; DestDir: {app}\r\n"
                          ";: b.txt; DestDir: {app}\r\n;: c.txt; DestDir: {app}\r\n");
        // A drag down a single column selects nothing wide, which leaves an empty caret on each
        // line.
        QTest::newRow("Alt+drag selects a column")
            << "3:0" << QStringList{"altdrag 3:6 5:6"} << "3:6 4:6 5:6*"
            << QByteArray("[Setup]\r\nSourceDir=src\r\n[Files]\r\nSource;: a.txt; DestDir: {app}\r\n"
                          "Source;: b.txt; DestDir: {app}\r\nSource;: c.txt; DestDir: {app}\r\n");
        // End puts the caret at 3:29. Each Alt+Shift+Down stretches a zero-width column one line
        // down, and the caret on the bottom line is main.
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
        // The start is a plain "line:column" caret with no virtual space.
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

    // One key typed into several selections at once: the text and the selections after it, the
    // document following the editor, and one undo step taking it all back byte for byte (redo
    // bringing it again). The selections start as "anchor-caret" ("L:C+V" in virtual space past the
    // line end, the main one starred); typing goes from the last selection in the document to the
    // first, each change shifting the selections after it.
    void typingIntoSelections_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<bool>("overtype");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("typedText");
        QTest::addColumn<QString>("after");
        QTest::newRow("carets on several lines, the main one last")
            << "4:0 5:0 6:0*" << false << "x"
            << QByteArray("[Setup]\r\nAppName=Caf\xc3\xa9\r\n\r\n[Files]\r\nxSource: a.txt; DestDir: {app}\r\n"
                          "xSource: bb.txt; DestDir: {app}\r\nxSource: c.txt\r\n")
            << "4:1 5:1 6:1*";
        QTest::newRow("carets given from the last to the first, the main one first")
            << "6:6* 5:6 4:6" << false << "x"
            << QByteArray("[Setup]\r\nAppName=Caf\xc3\xa9\r\n\r\n[Files]\r\nSourcex: a.txt; DestDir: {app}\r\n"
                          "Sourcex: bb.txt; DestDir: {app}\r\nSourcex: c.txt\r\n")
            << "6:7* 5:7 4:7";
        // Each earlier insertion shifts the later carets on the same line. The caret at 4:6 ends
        // at 4:8 (one x before it plus its own), 4:14 ends at 4:17, and 4:29 ends at 4:33.
        QTest::newRow("several carets on one line")
            << "4:0 4:6* 4:14 4:29" << false << "x"
            << QByteArray("[Setup]\r\nAppName=Caf\xc3\xa9\r\n\r\n[Files]\r\nxSourcex: a.txt;x DestDir: {app}x\r\n"
                          "Source: bb.txt; DestDir: {app}\r\nSource: c.txt\r\n")
            << "4:1 4:8* 4:17 4:33";
        QTest::newRow("typing over selections of different lengths, some reversed")
            << "4:8-4:13 4:15-4:22* 5:13-5:8 6:0-6:6" << false << ";"
            << QByteArray("[Setup]\r\nAppName=Caf\xc3\xa9\r\n\r\n[Files]\r\nSource: ;; ;: {app}\r\n"
                          "Source: ;t; DestDir: {app}\r\n;: c.txt\r\n")
            << "4:9 4:12* 5:9 6:1";
        // Three touching ranges together cover "Source: a.txt", and each becomes one y, giving
        // "yyy" with a caret after each.
        QTest::newRow("selections that touch")
            << "4:0-4:6 4:6-4:8 4:8-4:13*" << false << "y"
            << QByteArray("[Setup]\r\nAppName=Caf\xc3\xa9\r\n\r\n[Files]\r\nyyy; DestDir: {app}\r\n"
                          "Source: bb.txt; DestDir: {app}\r\nSource: c.txt\r\n")
            << "4:1 4:2 4:3*";
        QTest::newRow("a selection over line breaks")
            << "0:7-3:1 4:29-5:6* 6:0" << false << "z"
            << QByteArray("[Setup]zFiles]\r\nSource: a.txt; DestDir: {app}z: bb.txt; DestDir: {app}\r\n"
                          "zSource: c.txt\r\n")
            << "0:8 1:30* 2:1";
        // "AppName=Café" is 12 columns with the é counted as one, so 1:12 is the line end.
        // Inserting another é moves that caret one column, to 1:13.
        QTest::newRow("a character of two bytes, after one of two bytes")
            << "1:12 4:0*" << false << "\u00e9"
            << QByteArray("[Setup]\r\nAppName=Caf\xc3\xa9\xc3\xa9\r\n\r\n[Files]\r\n\xc3\xa9Source: a.txt; DestDir: {app}\r\n"
                          "Source: bb.txt; DestDir: {app}\r\nSource: c.txt\r\n")
            << "1:13 4:1*";
        // Two carets at the same place both stay and both type, giving "xx" with carets 4:1 and
        // 4:2.
        QTest::newRow("the same place twice")
            << "4:0 4:0 5:0*" << false << "x"
            << QByteArray("[Setup]\r\nAppName=Caf\xc3\xa9\r\n\r\n[Files]\r\nxxSource: a.txt; DestDir: {app}\r\n"
                          "xSource: bb.txt; DestDir: {app}\r\nSource: c.txt\r\n")
            << "4:1 4:2 5:1*";
        // The two ranges together span columns 0 to 22. That whole span gives way to one x per
        // selection, leaving "xx: {app}".
        QTest::newRow("overlapping selections")
            << "4:0-4:13* 4:8-4:22" << false << "x"
            << QByteArray("[Setup]\r\nAppName=Caf\xc3\xa9\r\n\r\n[Files]\r\nxx: {app}\r\n"
                          "Source: bb.txt; DestDir: {app}\r\nSource: c.txt\r\n")
            << "4:1* 4:2";
        // A caret in virtual space is first filled with real spaces up to its column and then gets
        // the x. The two carets past "c.txt" at +1 and +3 end as " x  x", with their carets at 15
        // and 18.
        QTest::newRow("carets past the line end, on a blank line and after text")
            << "0:7+2 2:0+4 6:13+1* 6:13+3" << false << "x"
            << QByteArray("[Setup]  x\r\nAppName=Caf\xc3\xa9\r\n    x\r\n[Files]\r\nSource: a.txt; DestDir: {app}\r\n"
                          "Source: bb.txt; DestDir: {app}\r\nSource: c.txt x  x\r\n")
            << "0:10 2:5 6:15* 6:18";
        QTest::newRow("a column selection reaching past shorter lines")
            << "rect 4:14-6:13+1" << false << "|"
            << QByteArray("[Setup]\r\nAppName=Caf\xc3\xa9\r\n\r\n[Files]\r\nSource: a.txt;| DestDir: {app}\r\n"
                          "Source: bb.txt|; DestDir: {app}\r\nSource: c.txt |\r\n")
            << "4:15 5:15 6:15*";
        QTest::newRow("a column selection over text")
            << "rect 4:0-6:6" << false << "S"
            << QByteArray("[Setup]\r\nAppName=Caf\xc3\xa9\r\n\r\n[Files]\r\nS: a.txt; DestDir: {app}\r\n"
                          "S: bb.txt; DestDir: {app}\r\nS: c.txt\r\n")
            << "4:1 5:1 6:1*";
        QTest::newRow("overtype replaces the next character, not the line end")
            << "4:0 5:6 6:13*" << true << "X"
            << QByteArray("[Setup]\r\nAppName=Caf\xc3\xa9\r\n\r\n[Files]\r\nXource: a.txt; DestDir: {app}\r\n"
                          "SourceX bb.txt; DestDir: {app}\r\nSource: c.txtX\r\n")
            << "4:1 5:7 6:14*";
        // Overtype at 1:11 replaces the two-byte é as a whole with the one-byte e.
        QTest::newRow("overtype replaces a character of two bytes")
            << "1:11 4:0*" << true << "e"
            << QByteArray("[Setup]\r\nAppName=Cafe\r\n\r\n[Files]\r\neource: a.txt; DestDir: {app}\r\n"
                          "Source: bb.txt; DestDir: {app}\r\nSource: c.txt\r\n")
            << "1:12 4:1*";
        // Backspace at 1:12 removes the é as one character, both of its bytes.
        QTest::newRow("backspace at several carets")
            << "1:12 4:6 5:6*" << false << "Backspace"
            << QByteArray("[Setup]\r\nAppName=Caf\r\n\r\n[Files]\r\nSourc: a.txt; DestDir: {app}\r\n"
                          "Sourc: bb.txt; DestDir: {app}\r\nSource: c.txt\r\n")
            << "1:11 4:5 5:5*";
        // While any selection is non-empty, Delete removes only the selected text. The empty caret
        // at 6:6 keeps the ':' after it.
        QTest::newRow("delete with some selections empty takes the selected text only")
            << "4:6-4:8 5:0-5:8* 6:6" << false << "Delete"
            << QByteArray("[Setup]\r\nAppName=Caf\xc3\xa9\r\n\r\n[Files]\r\nSourcea.txt; DestDir: {app}\r\n"
                          "bb.txt; DestDir: {app}\r\nSource: c.txt\r\n")
            << "4:6 5:0* 6:6";
    }

    void typingIntoSelections()
    {
        QFETCH(QString, start);
        QFETCH(bool, overtype);
        QFETCH(QString, key);
        QFETCH(QByteArray, typedText);
        QFETCH(QString, after);
        const QByteArray script = "[Setup]\r\n"
                                  "AppName=Caf\xc3\xa9\r\n"
                                  "\r\n"
                                  "[Files]\r\n"
                                  "Source: a.txt; DestDir: {app}\r\n"
                                  "Source: bb.txt; DestDir: {app}\r\n"
                                  "Source: c.txt\r\n";
        auto window = open(script);
        QsciScintilla* editor = window->SynEditInno;
        editor->setOverwriteMode(overtype);
        setSelections(editor, start);
        // A "rect" start reads back as one selection per line, not in the form it was written in,
        // so only list starts are checked against selections().
        if (!start.startsWith(QLatin1String("rect ")))
            QCOMPARE(selections(editor), start);
        // Backspace and Delete go as key codes. Any other key is sent as its text with
        // Key_unknown, so a character such as é arrives as typed text.
        if (key == QLatin1String("Backspace") || key == QLatin1String("Delete"))
            QTest::keyClick(editor, key == QLatin1String("Backspace") ? Qt::Key_Backspace : Qt::Key_Delete);
        else
            QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, key, Qt::NoModifier);
        QCoreApplication::processEvents();
        QCOMPARE(fixture::EditorBytes(editor), typedText);
        QCOMPARE(documentBytes(*window), typedText);
        QCOMPARE(selections(editor), after);

        window->Actions()->actScriptUndo->trigger();
        QCoreApplication::processEvents();
        QCOMPARE(fixture::EditorBytes(editor), script);
        QCOMPARE(documentBytes(*window), script);
        // Undoing the only edit brings the script back to its opened state, and the model no
        // longer reports it as changed.
        QVERIFY(!window->SelectedScript()->Changed());
        window->Actions()->actScriptRedo->trigger();
        QCoreApplication::processEvents();
        QCOMPARE(fixture::EditorBytes(editor), typedText);
        QCOMPARE(documentBytes(*window), typedText);
    }

    // Every occurrence of a word in a long [Files] section selected and typed over: each one takes
    // the character with its caret right after it, and one undo gives the script back.
    void typingIntoEveryOccurrence()
    {
        // Three thousand lines make the single undo step cover three thousand changes made by one
        // keystroke.
        constexpr int kLines = 3000;
        QByteArray script = "[Files]\r\n";
        QByteArray typed = script;
        for (int i = 0; i < kLines; ++i) {
            const QByteArray number = QByteArray::number(i);
            // "Target" occurs once per line, and in typed it is replaced by x. The numbers grow
            // from one to four digits, so its column differs between lines.
            script += "Source: \"file" + number + ".txt\"; DestDir: \"{app}\\Target\"\r\n";
            typed += "Source: \"file" + number + ".txt\"; DestDir: \"{app}\\x\"\r\n";
        }
        auto window = open(script);
        QsciScintilla* editor = window->SynEditInno;
        QStringList carets;
        for (int line = 1; line <= kLines; ++line) {
            // The column is looked up on each line instead of being computed, because the file
            // number's width moves it.
            const int column = int(editor->text(line).indexOf(QLatin1String("Target")));
            if (line == 1)
                editor->setSelection(line, column, line, column + 6);
            // After "Target" becomes x, each caret sits one column past where the word began.
            carets << QStringLiteral("%1:%2").arg(line).arg(column + 1);
        }
        carets.first() += QLatin1Char('*');
        window->Actions()->actSelectAllOccurrences->trigger();
        QCOMPARE(send(editor, B::SCI_GETSELECTIONS), long(kLines));
        QTest::keyClick(editor, Qt::Key_X);
        QCoreApplication::processEvents();
        QCOMPARE(fixture::EditorBytes(editor), typed);
        QCOMPARE(documentBytes(*window), typed);
        QCOMPARE(selections(editor), carets.join(QLatin1Char(' ')));
        // The commands follow the edit once all of its changes are in.
        QVERIFY(window->Actions()->actSave->isEnabled());
        window->Actions()->actScriptUndo->trigger();
        QCoreApplication::processEvents();
        QCOMPARE(fixture::EditorBytes(editor), script);
        QCOMPARE(documentBytes(*window), script);
        // Undo and redo each leave a single selection rather than restoring the three thousand.
        QCOMPARE(send(editor, B::SCI_GETSELECTIONS), 1L);
        // Undo brings back the opened text, so the window no longer counts the script as changed.
        QVERIFY(!window->Actions()->actSave->isEnabled());
        window->Actions()->actScriptRedo->trigger();
        QCoreApplication::processEvents();
        QCOMPARE(fixture::EditorBytes(editor), typed);
        QCOMPARE(documentBytes(*window), typed);
        QCOMPARE(send(editor, B::SCI_GETSELECTIONS), 1L);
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
        // The marks object that Of() returns for this editor, read for its count and switched off
        // at the end.
        TOccurrenceMarks* marks = TOccurrenceMarks::Of(editor);
        // Lists where each run of the occurrence indicator starts. A position counts only when the
        // indicator is set there and not at the position before it, so each marked word appears
        // once.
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
        // Marks are indicators only, so the text stays exactly as it was opened.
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
        // Showing everything again makes every line visible. Folding is not an edit, so the text
        // stays the same and the script stays unchanged.
        step(editor, QStringLiteral("Ctrl+Alt+="));
        for (int line = 0; line < editor->lines(); ++line)
            QVERIFY(send(editor, B::SCI_GETLINEVISIBLE, line));
        QCOMPARE(fixture::EditorBytes(editor), kScript);
        QVERIFY(!window->SelectedScript()->Changed());
    }
};

// Creates the application and runs every private slot above as a test, each _data slot supplying
// the rows of the test with the same name.
QTEST_MAIN(TestEditorCarets)
#include "test_editor_carets.moc"
