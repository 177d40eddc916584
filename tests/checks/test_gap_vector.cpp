// The sequence with a gap where it was last edited: after any run of insertions, removals and
// resizes it must hold what a plain vector edited the same way holds, wherever the gap stood.
#include "checks/GapVector.h"

#include <QStringList>
#include <QTest>

#include <vector>

namespace {

// Runs the edits, "i AT COUNT" (insert), "e AT COUNT" (erase), "r SIZE" (resize), "c" (clear), on
// both; every insertion puts values of its own, so that a value in the wrong place shows.
QString Follow(int size, const QStringList& edits)
{
    TGapVector<int> gapped;
    std::vector<int> plain;
    gapped.resize(size_t(size));
    plain.resize(size_t(size));
    int next = 1;
    for (int i = 0; i < size; ++i) {
        gapped[size_t(i)] = next;
        plain[size_t(i)] = next++;
    }
    for (const QString& edit : edits) {
        const QStringList parts = edit.split(QLatin1Char(' '));
        const auto number = [&](int i) { return parts.value(i).toULongLong(); };
        if (parts[0] == QLatin1String("i")) {
            gapped.insert(number(1), number(2), next);
            plain.insert(plain.begin() + qsizetype(number(1)), number(2), next++);
        } else if (parts[0] == QLatin1String("e")) {
            gapped.erase(number(1), number(2));
            plain.erase(plain.begin() + qsizetype(number(1)), plain.begin() + qsizetype(number(1) + number(2)));
        } else if (parts[0] == QLatin1String("r")) {
            gapped.resize(number(1));
            plain.resize(number(1));
        } else {
            gapped.clear();
            plain.clear();
        }
        if (gapped.size() != plain.size())
            return QStringLiteral("after \"%1\": %2 values, not %3").arg(edit).arg(gapped.size()).arg(plain.size());
        for (size_t i = 0; i < plain.size(); ++i)
            if (gapped[i] != plain[i])
                return QStringLiteral("after \"%1\": [%2] is %3, not %4").arg(edit).arg(i).arg(gapped[i]).arg(plain[i]);
    }
    return {};
}

} // namespace

class TestGapVector : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void editsMatchAPlainVector_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QStringList>("edits");
        QTest::newRow("into an empty one") << 0 << QStringList{"i 0 1", "i 0 2", "i 3 1"};
        QTest::newRow("at the start, in the middle, at the end") << 10 << QStringList{"i 0 1", "i 5 2", "i 13 1"};
        QTest::newRow("a line added and taken away again")
            << 200 << QStringList{"i 100 1", "e 100 1", "i 100 1", "e 100 1", "i 100 1"};
        QTest::newRow("the gap moving back and forth") << 300 << QStringList{"i 250 1", "i 10 1", "e 200 3", "i 5 2", "e 0 1", "i 300 1"};
        QTest::newRow("more than the gap holds at once") << 50 << QStringList{"i 20 1", "i 25 200", "i 0 1000", "e 10 500"};
        QTest::newRow("one after another till the gap is full")
            << 20 << QStringList(70, QStringLiteral("i 10 1")) + QStringList{"i 5 1", "e 0 3"};
        QTest::newRow("everything taken away") << 30 << QStringList{"i 15 1", "e 0 31", "i 0 2"};
        QTest::newRow("made again after edits") << 40 << QStringList{"i 20 3", "r 10", "i 10 1", "r 50", "i 0 1"};
        QTest::newRow("cleared after edits") << 40 << QStringList{"e 5 5", "c", "i 0 3", "e 1 1"};
    }

    void editsMatchAPlainVector()
    {
        QFETCH(int, size);
        QFETCH(QStringList, edits);
        QCOMPARE(Follow(size, edits), QString());
    }
};

QTEST_GUILESS_MAIN(TestGapVector)
#include "test_gap_vector.moc"
