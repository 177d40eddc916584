// The Problems pane after new problems were told: it shows what a pane told them afresh shows
// (errors first, then warnings, then hints), and the rows of problems that stayed the same are
// the rows that were there, so a check that found what it found before rebuilds nothing.
#include "mainwindow/ProblemsPane.h"

#include <QTest>
#include <QTreeWidget>

namespace {

TProblem Problem(TProblem::TSeverity severity, int line, const QString& message)
{
    TProblem problem;
    problem.severity = severity;
    problem.file = QStringLiteral("C:/setup/script.iss");
    problem.line = line;
    problem.column = 1;
    problem.message = message;
    return problem;
}

constexpr int kBefore = Qt::UserRole + 100;

const auto Error = TProblem::TSeverity::Error;
const auto Warning = TProblem::TSeverity::Warning;
const auto Hint = TProblem::TSeverity::Hint;

QTreeWidget* RowsOf(TProblemsPane& pane)
{
    return pane.findChild<QTreeWidget*>(QStringLiteral("ProblemRows"));
}

QStringList Texts(TProblemsPane& pane)
{
    QStringList texts;
    QTreeWidget* rows = RowsOf(pane);
    for (int i = 0; i < rows->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = rows->topLevelItem(i);
        texts << QStringLiteral("%1|%2|%3|%4|%5")
                     .arg(row->text(0), row->text(1), row->text(2), row->text(3),
                          row->data(0, Qt::UserRole).toList().value(1).toString());
    }
    return texts;
}

} // namespace

class TestProblemsPane : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void showsWhatAFreshPaneShows_data()
    {
        QTest::addColumn<TProblemList>("before");
        QTest::addColumn<TProblemList>("after");
        QTest::addColumn<int>("kept"); // rows that must stay the rows they were
        const TProblem a = Problem(Error, 3, QStringLiteral("Unknown directive"));
        const TProblem b = Problem(Warning, 7, QStringLiteral("Unused flag"));
        const TProblem c = Problem(Hint, 9, QStringLiteral("Component never used"));
        const TProblem d = Problem(Error, 12, QStringLiteral("Missing source"));
        TProblem aMoved = a, dMoved = d, bMoved = b;
        aMoved.line = 4;
        dMoved.line = 13;
        bMoved.line = 8;
        QTest::newRow("nothing changed") << TProblemList{a, b, c, d} << TProblemList{d, c, b, a} << 4;
        QTest::newRow("first told") << TProblemList{} << TProblemList{c, a} << 0;
        QTest::newRow("all mended") << TProblemList{a, b, c} << TProblemList{} << 0;
        QTest::newRow("one added between") << TProblemList{a, c} << TProblemList{a, b, c} << 2;
        QTest::newRow("one mended between") << TProblemList{a, b, c, d} << TProblemList{a, c, d} << 3;
        QTest::newRow("moved by a line written above them")
            << TProblemList{a, b, c, d} << TProblemList{aMoved, bMoved, c, dMoved} << 1;
        QTest::newRow("one changed, one added at the end")
            << TProblemList{a, b} << TProblemList{a, bMoved, c} << 1;
        QTest::newRow("a warning became an error") << TProblemList{a, b, c} << TProblemList{a, Problem(Error, 7, b.message), c} << 1;
    }

    void showsWhatAFreshPaneShows()
    {
        QFETCH(TProblemList, before);
        QFETCH(TProblemList, after);
        QFETCH(int, kept);
        TProblemsPane pane([](const QString&, int, int) {});
        pane.SetProblems(before, QString());
        // The rows there before carry a mark of their own; a row made again would not.
        for (int i = 0; i < RowsOf(pane)->topLevelItemCount(); ++i)
            RowsOf(pane)->topLevelItem(i)->setData(0, kBefore, true);
        pane.SetProblems(after, QStringLiteral("a note"));

        TProblemsPane fresh([](const QString&, int, int) {});
        fresh.SetProblems(after, QString());
        QCOMPARE(Texts(pane), Texts(fresh));
        QCOMPARE(pane.Count(), int(after.size()));
        int same = 0;
        for (int i = 0; i < RowsOf(pane)->topLevelItemCount(); ++i)
            same += RowsOf(pane)->topLevelItem(i)->data(0, kBefore).toBool() ? 1 : 0;
        QVERIFY2(same >= kept, qPrintable(QStringLiteral("%1 rows kept").arg(same)));
    }
};

QTEST_MAIN(TestProblemsPane)
#include "test_problems_pane.moc"
