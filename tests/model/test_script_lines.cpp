#include "model/ScriptLines.h"
#include "model/ScriptText.h"
#include "model/SectionLines.h"

#include <QRandomGenerator>

#include <QTest>

namespace {

// The plain walk over every line: headers switch "inside" on and off, body lines are collected.
int walkSection(const QString& section, const QStringList& lines, QList<int>& lineNumbers)
{
    bool inside = false;
    int first = -1;
    for (int i = 0; i < lines.size(); ++i) {
        const QString t = lines[i].trimmed();
        if (t.startsWith(QLatin1Char('['))) {
            inside = t.startsWith(section, Qt::CaseInsensitive);
            if (inside && first == -1)
                first = i;
        } else if (inside) {
            lineNumbers.append(i + 1);
        }
    }
    return first;
}

} // namespace

class TestScriptLines : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void splitsAtEveryLineBreak_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("crlf") << "a\r\nb\r\n" << QStringList{"a", "b"};
        QTest::newRow("lone lf and cr") << "a\nb\rc" << QStringList{"a", "b", "c"};
        QTest::newRow("final break makes no empty line") << "a\n" << QStringList{"a"};
        QTest::newRow("blank last line kept") << "a\n\n" << QStringList{"a", ""};
        QTest::newRow("empty") << "" << QStringList{};
        QTest::newRow("beyond latin-1") << "\u0416\r\n\U0001F600" << QStringList{"\u0416", "\U0001F600"};
    }
    void splitsAtEveryLineBreak()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        TScriptLines l;
        l.setText(text);
        QCOMPARE(l.toStringList(), lines);
        QCOMPARE(l.toUtf8(), l.text().toUtf8());
    }

    // Sections are found through an index of header lines kept beside the text; whatever the
    // edits, it must find what a plain walk over the same lines finds.
    void headerIndexFollowsEveryEdit()
    {
        const QStringList samples{"[Files]", "  [files] ; c", "[Run]", "Source: a", "; [Files]", "", "Filename: x",
                                  "[Setup]", "AppName=x"};
        QRandomGenerator random(20261212);
        TScriptLines lines;
        lines.setText(QStringLiteral("[Setup]\nAppName=x\n[Files]\nSource: a\n[Run]\nFilename: b\n[Files]\nSource: c\n"));
        for (int step = 0; step < 2000; ++step) {
            const QString sample = samples[random.bounded(int(samples.size()))];
            const int n = lines.count();
            const int at = n > 0 ? random.bounded(n) : 0;
            switch (random.bounded(7)) {
            case 0: lines.insert(n > 0 ? random.bounded(n + 1) : 0, sample); break;
            case 1: if (n > 0) lines.replace(at, sample); break;
            case 2: if (n > 0) lines.removeAt(at); break;
            case 3: if (n > 1) lines.exchange(at, random.bounded(n)); break;
            case 4: lines.insertLines(n > 0 ? random.bounded(n + 1) : 0, {sample, QStringLiteral("[Run]")}); break;
            case 5: if (n > 2) lines.removeLines({at, random.bounded(n)}); break;
            case 6:
                if (n > 0) {
                    lines.bind(at, quint64(step + 1));
                    lines.removeBound({quint64(step + 1)});
                }
                break;
            }
            for (const char* section : {"[Files]", "[Run]", "[Setup]", "[Code]"}) {
                TCollectedLines indexed;
                QList<int> walked;
                const int a = CollectSection(QString::fromLatin1(section), lines, indexed);
                const int b = walkSection(QString::fromLatin1(section), lines.toStringList(), walked);
                QCOMPARE(a, b);
                QList<int> found;
                for (const TCollectedLine& l : indexed)
                    found.append(l.lineNumber);
                QCOMPARE(found, walked);
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestScriptLines)
#include "test_script_lines.moc"
