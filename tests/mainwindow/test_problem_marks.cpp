// The squiggles under the problems are brought up to date by filling and clearing only where the
// editor's differ from the wanted ones. Whatever the editor held (squiggles of problems since
// mended, squiggles the editor moved with an edit above them or stretched over text typed inside
// them), the editor ends marked exactly as an editor cleared and marked afresh.
#include "mainwindow/ProblemMarks.h"
#include "widgets/Scintilla.h"

#include <QTest>

using namespace problemmarks;

namespace {

using Sci = QsciScintillaBase;

// A squiggle of a test row: {start, end, 1 for an error, 0 for a warning}.
using TMarks = QList<QList<int>>;

TWanted WantedOf(const TMarks& marks)
{
    TWanted wanted;
    for (const QList<int>& mark : marks)
        (mark.at(2) ? wanted.errors : wanted.warnings).push_back({mark.at(0), mark.at(1)});
    return wanted;
}

// The indicator of each byte: what the user sees, not how the editor keeps its runs.
QList<int> Shown(QsciScintilla& editor, int indicator)
{
    QList<int> values;
    const long length = editor.SendScintilla(Sci::SCI_GETLENGTH);
    for (long at = 0; at < length; ++at)
        values.append(int(editor.SendScintilla(Sci::SCI_INDICATORVALUEAT, static_cast<unsigned long>(indicator), at)));
    return values;
}

void SetText(QsciScintilla& editor, const QByteArray& text)
{
    editor.SendScintilla(Sci::SCI_CLEARALL);
    editor.SendScintilla(Sci::SCI_APPENDTEXT, static_cast<unsigned long>(text.size()), text.constData());
}

} // namespace

class TestProblemMarks : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void spans_data()
    {
        QTest::addColumn<QList<int>>("from");  // start, end pairs
        QTest::addColumn<QList<int>>("taken"); // start, end pairs
        QTest::addColumn<QList<int>>("rest");
        QTest::newRow("nothing taken") << QList<int>{2, 5, 8, 9} << QList<int>{} << QList<int>{2, 5, 8, 9};
        QTest::newRow("all taken") << QList<int>{2, 5} << QList<int>{0, 10} << QList<int>{};
        QTest::newRow("a hole in the middle") << QList<int>{0, 10} << QList<int>{3, 4} << QList<int>{0, 3, 4, 10};
        QTest::newRow("one taken spans two") << QList<int>{0, 4, 6, 10} << QList<int>{2, 8} << QList<int>{0, 2, 8, 10};
        QTest::newRow("taken at both ends") << QList<int>{2, 8} << QList<int>{0, 3, 7, 12} << QList<int>{3, 7};
        QTest::newRow("touching is not taking") << QList<int>{2, 4} << QList<int>{0, 2, 4, 6} << QList<int>{2, 4};
    }

    void spans()
    {
        QFETCH(QList<int>, from);
        QFETCH(QList<int>, taken);
        QFETCH(QList<int>, rest);
        const auto spansOf = [](const QList<int>& pairs) {
            std::vector<TSpan> spans;
            for (qsizetype i = 0; i + 1 < pairs.size(); i += 2)
                spans.push_back({pairs[i], pairs[i + 1]});
            return spans;
        };
        QCOMPARE(Minus(spansOf(from), spansOf(taken)), spansOf(rest));
    }

    void joinedSortsAndJoinsTouchingSpans()
    {
        const std::vector<TSpan> joined = Joined({{8, 10}, {2, 4}, {4, 6}, {3, 5}, {12, 12}, {9, 11}});
        QCOMPARE(joined, (std::vector<TSpan>{{2, 6}, {8, 11}}));
    }

    // held: the squiggles marked before; edit: bytes typed at a position afterwards (the editor
    // moves and stretches its squiggles with them); wanted: the squiggles of the problems now.
    void endsAsAFreshMarking_data()
    {
        QTest::addColumn<TMarks>("held");
        QTest::addColumn<int>("editAt"); // -1: no edit
        QTest::addColumn<QByteArray>("typed");
        QTest::addColumn<TMarks>("wanted");
        QTest::newRow("a problem added") << TMarks{{2, 6, 1}} << -1 << QByteArray() << TMarks{{2, 6, 1}, {20, 25, 1}};
        QTest::newRow("a problem mended") << TMarks{{2, 6, 1}, {20, 25, 1}} << -1 << QByteArray() << TMarks{{20, 25, 1}};
        QTest::newRow("the last problem mended") << TMarks{{2, 6, 0}} << -1 << QByteArray() << TMarks{};
        QTest::newRow("problems moved by a line written above them")
            << TMarks{{12, 16, 1}, {30, 34, 0}} << 0 << QByteArray("; new\r\n") << TMarks{{19, 23, 1}, {37, 41, 0}};
        QTest::newRow("a line written above, problems kept where they were")
            << TMarks{{12, 16, 1}, {30, 34, 0}} << 0 << QByteArray("; new\r\n") << TMarks{{12, 16, 1}, {30, 34, 0}};
        QTest::newRow("typed inside a squiggle, the problem no longer there")
            << TMarks{{12, 20, 1}} << 15 << QByteArray("xyz") << TMarks{{12, 15, 1}};
        QTest::newRow("typed inside a squiggle, the problem over the whole word")
            << TMarks{{12, 20, 1}} << 15 << QByteArray("xyz") << TMarks{{12, 23, 1}};
        QTest::newRow("neighbouring problems join") << TMarks{} << -1 << QByteArray() << TMarks{{2, 4, 1}, {4, 8, 1}};
        QTest::newRow("one of two neighbours mended") << TMarks{{2, 4, 1}, {4, 8, 1}} << -1 << QByteArray() << TMarks{{4, 8, 1}};
        QTest::newRow("an error turned warning") << TMarks{{2, 6, 1}} << -1 << QByteArray() << TMarks{{2, 6, 0}};
        QTest::newRow("an error and a warning over the same word")
            << TMarks{{2, 6, 0}} << -1 << QByteArray() << TMarks{{2, 6, 0}, {3, 9, 1}};
        QTest::newRow("a problem widened and one narrowed")
            << TMarks{{2, 6, 1}, {20, 30, 1}} << -1 << QByteArray() << TMarks{{1, 8, 1}, {22, 24, 1}};
        QTest::newRow("the whole text") << TMarks{{5, 9, 0}} << -1 << QByteArray() << TMarks{{0, 47, 0}};
    }

    void endsAsAFreshMarking()
    {
        QFETCH(TMarks, held);
        QFETCH(int, editAt);
        QFETCH(QByteArray, typed);
        QFETCH(TMarks, wanted);
        const QByteArray text = "[Setup]\r\nAppName=Test\r\nCompresion=lzma\r\nFoo=1\r\n";
        QsciScintilla incremental;
        SetText(incremental, text);
        PrepareIndicators(&incremental);
        Apply(&incremental, WantedOf(held));
        if (editAt >= 0)
            incremental.SendScintilla(Sci::SCI_INSERTTEXT, static_cast<unsigned long>(editAt), typed.constData());
        Apply(&incremental, WantedOf(wanted));

        QByteArray edited = text;
        if (editAt >= 0)
            edited.insert(editAt, typed);
        QsciScintilla fresh;
        SetText(fresh, edited);
        PrepareIndicators(&fresh);
        Apply(&fresh, WantedOf(wanted));
        for (int indicator : {kErrorIndicator, kWarningIndicator}) {
            QCOMPARE(Shown(incremental, indicator), Shown(fresh, indicator));
            QCOMPARE(Held(&incremental, indicator), Held(&fresh, indicator));
        }
        // And the fresh marking is what was asked for.
        std::vector<TSpan> errors, warnings;
        for (const QList<int>& mark : wanted)
            (mark.at(2) ? errors : warnings).push_back({mark.at(0), mark.at(1)});
        QCOMPARE(Held(&fresh, kErrorIndicator), Joined(errors));
        QCOMPARE(Held(&fresh, kWarningIndicator), Joined(warnings));
    }
};

QTEST_MAIN(TestProblemMarks)
#include "test_problem_marks.moc"
