// Folding in the editors: the lexers set each line's fold level as they style it, so the folds of
// a script are its sections, [Code] routines and blocks, #if and #sub blocks and comment blocks;
// after edits the levels equal those a fresh editor gives the same text; closed folds stay closed
// while the user types elsewhere; Fold All and Unfold All hide and show lines without touching the text.
#include "language/ui/EditorHighlighting.h"
#include "widgets/EditorFolding.h"
#include "widgets/Scintilla.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTest>

#include <memory>

namespace {

using B = QsciScintillaBase;

long send(QsciScintilla* editor, unsigned int message, long wParam = 0, long lParam = 0)
{
    return editor->SendScintilla(message, static_cast<unsigned long>(wParam), lParam);
}

void styleAll(QsciScintilla* editor)
{
    send(editor, B::SCI_COLOURISE, send(editor, B::SCI_GETENDSTYLED), -1L);
}

// The folds as "header-last" pairs of 0-based line numbers, in order.
QString folds(QsciScintilla* editor)
{
    styleAll(editor);
    QStringList pairs;
    const long lines = send(editor, B::SCI_GETLINECOUNT);
    for (long line = 0; line < lines; ++line) {
        if (send(editor, B::SCI_GETFOLDLEVEL, line) & B::SC_FOLDLEVELHEADERFLAG)
            pairs << QStringLiteral("%1-%2").arg(line).arg(send(editor, B::SCI_GETLASTCHILD, line, -1));
    }
    return pairs.join(QLatin1Char(' '));
}

QList<long> levels(QsciScintilla* editor)
{
    styleAll(editor);
    QList<long> result;
    const long lines = send(editor, B::SCI_GETLINECOUNT);
    for (long line = 0; line < lines; ++line)
        result << send(editor, B::SCI_GETFOLDLEVEL, line);
    return result;
}

std::unique_ptr<QsciScintilla> newEditor(const QByteArray& text, bool codeEditor = false)
{
    auto editor = std::make_unique<QsciScintilla>();
    editor->setUtf8(true);
    if (codeEditor)
        AttachPascalLexer(editor.get());
    else
        AttachScriptLexer(editor.get());
    editorfolding::ShowFoldMargin(editor.get(), true);
    send(editor.get(), B::SCI_SETTEXT, 0, reinterpret_cast<long>(text.constData()));
    styleAll(editor.get());
    return editor;
}

void insertAt(QsciScintilla* editor, int line, const QByteArray& bytes)
{
    const long position = send(editor, B::SCI_POSITIONFROMLINE, line);
    editor->SendScintilla(B::SCI_INSERTTEXT, static_cast<unsigned long>(position), bytes.constData());
}

// The editor's bytes as they are (its text() decodes them).
QByteArray bytesOf(QsciScintilla* editor)
{
    QByteArray bytes(int(send(editor, B::SCI_GETLENGTH)) + 1, '\0');
    editor->SendScintilla(B::SCI_GETTEXT, static_cast<unsigned long>(bytes.size()), bytes.data());
    bytes.chop(1);
    return bytes;
}

QStringList hiddenLines(QsciScintilla* editor)
{
    QStringList hidden;
    const long lines = send(editor, B::SCI_GETLINECOUNT);
    for (long line = 0; line < lines; ++line)
        if (!send(editor, B::SCI_GETLINEVISIBLE, line))
            hidden << QString::number(line);
    return hidden;
}

QString corpusFolder()
{
    const QString env = qEnvironmentVariable("CORVANE_CORPUS");
    return env.isEmpty() ? QStringLiteral(CORVANE_SOURCE_DIR "/../shared/corpus") : env;
}

} // namespace

class TestFoldLevels : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        TEditorHighlighting::Instance().ResetToDefaults();
    }

    void foldPoints_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("codeEditor");
        QTest::addColumn<QString>("expected");
        QTest::newRow("sections, each up to the next header")
            << QByteArray("[Setup]\nA=1\nB=2\n[Files]\nSource: a\n  [Run]\nFilename: b") << false
            << "0-2 3-4 5-6";
        QTest::newRow("#ifdef, #else, #endif inside a section")
            << QByteArray("[Files]\n#ifdef X\nSource: a\n#else\nSource: b\n#endif\nSource: c") << false
            << "0-6 1-2 3-5";
        QTest::newRow("#if around sections, #sub at the top")
            << QByteArray("#sub Emit\n  #define Y\n#endsub\n#  if Ver > 1\n[Setup]\nA=1\n#endif\n[Run]\nB") << false
            << "0-2 3-6 4-6 7-8";
        QTest::newRow("[Code] routines, their blocks, a forward declaration")
            << QByteArray("[Code]\nfunction A: Boolean;\nvar\n  I: Integer;\nbegin\n  if X then\n  begin\n    Y;\n"
                          "  end;\nend;\n\nprocedure B; forward;\nprocedure C;\nBEGIN\nEND;")
            << false << "0-14 1-9 4-9 6-8 12-14 13-14";
        QTest::newRow("end else begin heads the else part")
            << QByteArray("[Code]\nprocedure A;\nbegin\n  if X then begin\n    Y;\n  end else begin\n    Z;\n  end;\nend;")
            << false << "0-8 1-8 2-8 3-4 5-7";
        QTest::newRow("case, try and repeat blocks")
            << QByteArray("[Code]\nprocedure A;\nbegin\n  case I of\n    1: X;\n  end;\n  try\n    Y;\n  finally\n"
                          "    Z;\n  end;\n  repeat\n    W;\n  until Done;\nend;")
            << false << "0-14 1-14 2-14 3-5 6-10 11-13";
        QTest::newRow("a record type and an external declaration over two lines")
            << QByteArray("[Code]\ntype\n  TPoint = record\n    X: Integer;\n  end;\nfunction F: Integer;\n"
                          "  external 'f@a.dll stdcall';\nprocedure G;\nbegin\nend;")
            << false << "0-9 2-4 5-6 7-9 8-9";
        QTest::newRow("a comment over several lines, and a run of comment lines")
            << QByteArray("[Code]\n{ first\n  second\n}\n// one\n// two\nprocedure A;\nbegin\nend;") << false
            << "0-8 1-3 4-5 6-8 7-8";
        QTest::newRow("runs of ; comments; a lone comment line folds nothing")
            << QByteArray("; a\n; b\n; c\n[Setup]\n; lone\nA=1") << false << "0-2 3-5";
        QTest::newRow("a section header ends the [Code] a begin left open")
            << QByteArray("[Code]\nprocedure A;\nbegin\n[Run]\nFilename: x") << false << "0-2 1-2 3-4";
        QTest::newRow("words in strings, comments and names fold nothing")
            << QByteArray("[Code]\nprocedure A;\nbegin\n  S := 'begin';\n  { begin }\n  EndOfList := BeginAt;\nend;")
            << false << "0-6 1-6 2-6";
        QTest::newRow("the [Code] editor: routines, #if and comment runs")
            << QByteArray("procedure A;\nbegin\nend;\n#ifdef UNICODE\n// one\n// two\n#endif\n"
                          "function B: Integer; external 'b@x.dll stdcall';")
            << true << "0-2 1-2 3-6 4-5";
    }

    void foldPoints()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, codeEditor);
        QFETCH(QString, expected);
        const auto editor = newEditor(text, codeEditor);
        QCOMPARE(folds(editor.get()), expected);
    }

    // Every edit leaves the levels a fresh editor gives the same text, also where the edit changes
    // the depth of every line below it.
    void editsKeepLevelsFresh_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<QByteArray>("typed");
        QTest::newRow("an opened begin") << 6 << QByteArray("  begin\n");
        QTest::newRow("a closing end") << 6 << QByteArray("end;\n");
        QTest::newRow("an #if with no #endif") << 1 << QByteArray("#if 1\n");
        QTest::newRow("an opened comment") << 5 << QByteArray("{ open\n");
        QTest::newRow("a comment line joining a run") << 3 << QByteArray("; more\n");
        QTest::newRow("a new section header") << 9 << QByteArray("[Run]\n");
        QTest::newRow("a letter in a routine header") << 5 << QByteArray("x");
    }

    void editsKeepLevelsFresh()
    {
        QFETCH(int, line);
        QFETCH(QByteArray, typed);
        const QByteArray text = "; one\n; two\n[Setup]\nA=1\n[Code]\nprocedure A;\nbegin\n  X;\nend;\n"
                                "procedure B;\nbegin\nend;\n[Run]\nFilename: x\n";
        const auto editor = newEditor(text);
        insertAt(editor.get(), line, typed);
        const auto fresh = newEditor(bytesOf(editor.get()));
        QCOMPARE(levels(editor.get()), levels(fresh.get()));
        // And taking it back.
        send(editor.get(), B::SCI_UNDO);
        QCOMPARE(editor->text().toUtf8(), text);
        QCOMPARE(levels(editor.get()), levels(newEditor(text).get()));
    }

    // Styling in pieces, as painting asks for it, leaves the same levels as styling at once: a
    // header whose fold begins in the next piece is marked when that piece is styled.
    void levelsInPiecesEqualLevelsAtOnce()
    {
        QByteArray text;
        for (int i = 0; i < 60; ++i)
            text += "; c" + QByteArray::number(i) + "\n[Files]\nSource: a\n#if 1\nSource: b\n#endif\n";
        const auto whole = newEditor(text);
        auto pieces = std::make_unique<QsciScintilla>();
        pieces->setUtf8(true);
        AttachScriptLexer(pieces.get());
        send(pieces.get(), B::SCI_SETTEXT, 0, reinterpret_cast<long>(text.constData()));
        // End each piece inside a comment run or an #if block.
        for (long end = 0; end < long(text.size()); end += 37)
            send(pieces.get(), B::SCI_COLOURISE, send(pieces.get(), B::SCI_GETENDSTYLED), end);
        QCOMPARE(levels(pieces.get()), levels(whole.get()));
    }

    void closedFoldsStayClosedWhileTyping()
    {
        const auto editor = newEditor("[Setup]\nA=1\n[Code]\nprocedure A;\nbegin\n  X;\nend;\n[Run]\nFilename: x");
        QsciScintilla* e = editor.get();
        send(e, B::SCI_FOLDLINE, 3, B::SC_FOLDACTION_CONTRACT);
        QCOMPARE(hiddenLines(e), QStringList({"4", "5", "6"}));
        // Typing above the fold, a new line included, and on its header line.
        insertAt(e, 1, "B=2\n");
        insertAt(e, 4, "  ");
        insertAt(e, 2, "x");
        styleAll(e);
        QCOMPARE(hiddenLines(e), QStringList({"5", "6", "7"}));
        QVERIFY(!send(e, B::SCI_GETFOLDEXPANDED, 4));
        // A header that stops heading anything shows its lines again.
        const long header = send(e, B::SCI_POSITIONFROMLINE, 4);
        send(e, B::SCI_DELETERANGE, header + 2, 9); // "  procedure A;" loses "procedure"
        styleAll(e);
        QVERIFY(hiddenLines(e).isEmpty());
    }

    void foldAllAndUnfoldAll()
    {
        const QByteArray text = "[Setup]\nA=1\n[Code]\nprocedure A;\nbegin\nend;\n[Run]\nFilename: x";
        const auto editor = newEditor(text);
        QsciScintilla* e = editor.get();
        e->setCursorPosition(4, 0);
        editorfolding::FoldAll(e);
        QCOMPARE(hiddenLines(e), QStringList({"1", "3", "4", "5", "7"}));
        // The inner fold is closed too, and the caret went to a line on screen.
        QVERIFY(!send(e, B::SCI_GETFOLDEXPANDED, 3));
        int line = 0;
        int column = 0;
        e->getCursorPosition(&line, &column);
        QCOMPARE(line, 2);
        editorfolding::UnfoldAll(e);
        QVERIFY(hiddenLines(e).isEmpty());
        QCOMPARE(e->text().toUtf8(), text);
        // Turning the margin off opens every fold: no line stays hidden without a way back.
        editorfolding::FoldAll(e);
        editorfolding::ShowFoldMargin(e, false);
        QVERIFY(hiddenLines(e).isEmpty());
    }

    // On the real scripts: an edit in the middle of each leaves the levels a fresh editor gives.
    void corpusEditsKeepLevelsFresh()
    {
        const QDir folder(corpusFolder());
        const QStringList files = folder.entryList({QStringLiteral("*.iss")}, QDir::Files);
        if (files.isEmpty())
            QSKIP("no corpus");
        for (const QString& name : files) {
            QFile file(folder.filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray text = file.readAll();
            const auto editor = newEditor(text);
            const int middle = editor->lines() / 2;
            insertAt(editor.get(), middle, "begin\n#if 1\n{ open\n");
            insertAt(editor.get(), middle / 2, "; note\n");
            const auto fresh = newEditor(bytesOf(editor.get()));
            const QList<long> edited = levels(editor.get());
            const QList<long> expected = levels(fresh.get());
            qsizetype differs = 0;
            while (differs < edited.size() && differs < expected.size() && edited[differs] == expected[differs])
                ++differs;
            QVERIFY2(edited == expected,
                     qPrintable(QStringLiteral("%1, line %2: %3").arg(name).arg(differs + 1).arg(editor->text(int(differs)))));
        }
    }
};

QTEST_MAIN(TestFoldLevels)
#include "test_fold_levels.moc"
