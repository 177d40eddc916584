#include "model/ScriptLines.h"

#include <QTest>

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
    }
    void splitsAtEveryLineBreak()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        TScriptLines l;
        l.setText(text);
        QCOMPARE(l.toStringList(), lines);
    }
};

QTEST_GUILESS_MAIN(TestScriptLines)
#include "test_script_lines.moc"
