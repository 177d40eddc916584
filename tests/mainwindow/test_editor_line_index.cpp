// The script editor's own index of lines after a replacement of its bytes: CR, LF and CR LF each
// end a line, an insertion or a deletion may make, join or part a CR LF pair at either of its ends,
// and undo and redo bring back the index of the text they bring back. The document link relies on
// it to pass changes to the right lines. The editor skips from one line end to the next rather
// than looking at every byte, so breaks at the very ends of the changed text are covered as well
// as thousands of them inside it.
#include "widgets/Scintilla.h"

#include <QTest>

namespace {

using Sci = QsciScintillaBase;

// Where each line starts, as the editor should count them: a line ends after a CR not followed by
// an LF, and after an LF.
QList<long> LineStarts(const QByteArray& text)
{
    QList<long> starts{0};
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')))
            starts.append(long(i + 1));
    }
    return starts;
}

QList<long> EditorLineStarts(QsciScintilla& editor)
{
    QList<long> starts;
    const long count = editor.SendScintilla(Sci::SCI_GETLINECOUNT);
    for (long line = 0; line < count; ++line)
        starts.append(editor.SendScintilla(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line)));
    return starts;
}

QByteArray EditorText(QsciScintilla& editor)
{
    const long length = editor.SendScintilla(Sci::SCI_GETLENGTH);
    QByteArray bytes(length + 1, '\0');
    editor.SendScintilla(Sci::SCI_GETTEXT, static_cast<unsigned long>(length + 1), bytes.data());
    bytes.chop(1);
    return bytes;
}

// Lines of a few letters ending in CR LF, LF and CR in turn, with a NUL byte now and then.
QByteArray MixedLines(int count, int shift)
{
    static const char* const breaks[] = {"\r\n", "\n", "\r", "\r\n\n", "\n\r"};
    QByteArray text;
    for (int i = 0; i < count; ++i) {
        text += "line " + QByteArray::number(i * 7 + shift);
        if (i % 13 == 0)
            text += '\0';
        text += breaks[(i + shift) % 5];
    }
    return text;
}

} // namespace

class TestEditorLineIndex : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void replacementKeepsTheLineIndex_data();
    void replacementKeepsTheLineIndex();
};

void TestEditorLineIndex::replacementKeepsTheLineIndex_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QByteArray>("inserted");
    QTest::newRow("an insertion ending in CR before an LF") << QByteArray("a\r\nb\nc") << 4 << 4 << QByteArray("x\r");
    QTest::newRow("an insertion starting with LF after a CR") << QByteArray("a\rb") << 2 << 2 << QByteArray("\nz");
    QTest::newRow("an insertion between CR and LF") << QByteArray("a\r\nb") << 2 << 2 << QByteArray("x");
    QTest::newRow("an insertion of line ends only") << QByteArray("ab") << 1 << 1 << QByteArray("\r\n\r\r\n\n");
    QTest::newRow("an insertion after a final CR") << QByteArray("x\r") << 2 << 2 << QByteArray("\ny\r");
    QTest::newRow("a deletion joining CR and LF") << QByteArray("a\rx\nb") << 2 << 3 << QByteArray();
    QTest::newRow("a deletion of the CR of a pair") << QByteArray("a\r\nb") << 1 << 2 << QByteArray();
    QTest::newRow("a deletion of the LF of a pair") << QByteArray("a\r\nb") << 2 << 3 << QByteArray();
    QTest::newRow("a deletion ending between CR and LF") << QByteArray("ab\r\ncd") << 1 << 3 << QByteArray();
    QTest::newRow("a deletion starting between CR and LF") << QByteArray("a\r\n\r\nb") << 2 << 4 << QByteArray();
    QTest::newRow("a deletion of lone CRs") << QByteArray("\r\r\r\n\r") << 0 << 3 << QByteArray();
    QTest::newRow("a pair parted by a replacement") << QByteArray("a\r\nb") << 1 << 2 << QByteArray("\n\r");
    QTest::newRow("the whole text replaced") << QByteArray("a\r\nb\rc") << 0 << 6 << QByteArray("\n\r\nd");
    const QByteArray mixed = MixedLines(4000, 0);
    QTest::newRow("thousands of mixed lines replaced by others")
        << mixed << 5 << int(mixed.size() - 3) << MixedLines(4100, 2).mid(1);
    QTest::newRow("thousands of mixed lines inserted after a CR")
        << QByteArray("a\r") << 2 << 2 << QByteArray("\n" + MixedLines(3000, 3) + "\r");
    const QByteArray enclosed = "a\r" + MixedLines(3000, 4) + "\nb";
    QTest::newRow("thousands of mixed lines deleted between CR and LF")
        << enclosed << 2 << int(enclosed.size() - 2) << QByteArray();
}

void TestEditorLineIndex::replacementKeepsTheLineIndex()
{
    QFETCH(QByteArray, before);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QByteArray, inserted);
    QVERIFY(end <= before.size());
    QsciScintilla editor;
    editor.SendScintilla(Sci::SCI_SETCODEPAGE, static_cast<unsigned long>(Sci::SC_CP_UTF8));
    editor.SendScintilla(Sci::SCI_APPENDTEXT, uintptr_t(before.size()), before.constData());
    editor.SendScintilla(Sci::SCI_EMPTYUNDOBUFFER);
    QCOMPARE(EditorLineStarts(editor), LineStarts(before));

    editor.SendScintilla(Sci::SCI_SETTARGETRANGE, static_cast<unsigned long>(start), long(end));
    editor.SendScintilla(Sci::SCI_REPLACETARGET, uintptr_t(inserted.size()), inserted.constData());
    const QByteArray after = before.left(start) + inserted + before.mid(end);
    QCOMPARE(EditorText(editor), after);
    QCOMPARE(EditorLineStarts(editor), LineStarts(after));

    editor.SendScintilla(Sci::SCI_UNDO);
    QCOMPARE(EditorText(editor), before);
    QCOMPARE(EditorLineStarts(editor), LineStarts(before));
    editor.SendScintilla(Sci::SCI_REDO);
    QCOMPARE(EditorText(editor), after);
    QCOMPARE(EditorLineStarts(editor), LineStarts(after));
}

QTEST_MAIN(TestEditorLineIndex)
#include "test_editor_line_index.moc"
