// corvane-cli compile refuses what it cannot read as a script, with exit code 4 and a word,
// without waiting and without reading what never ends.
#include "../platform/TestFiles.h"

#include "platform/TextFileCodec.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TestCliInput : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void refusedScripts_data();
    void refusedScripts();

private:
    QTemporaryDir FDir;
};

void TestCliInput::refusedScripts_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("why");
    QTest::newRow("endless device") << QStringLiteral("/dev/zero") << "not a regular file";
    QTest::newRow("named pipe nobody writes") << FDir.filePath(QStringLiteral("pipe.iss")) << "not a regular file";
    QTest::newRow("over the size limit") << FDir.filePath(QStringLiteral("huge.iss")) << "text files are read up to 64 MiB";
    QTest::newRow("missing") << FDir.filePath(QStringLiteral("missing.iss")) << "No such file";
}

void TestCliInput::refusedScripts()
{
    QFETCH(QString, script);
    QFETCH(QString, why);
    if (script.endsWith(QLatin1String("pipe.iss")))
        QVERIFY(MakeNamedPipe(script));
    if (script.endsWith(QLatin1String("huge.iss")))
        QVERIFY(MakeSparseFile(script, platform::kMaxTextFileSize + 1));
    QProcess cli;
    QElapsedTimer clock;
    clock.start();
    cli.start(QStringLiteral(CORVANE_CLI), {QStringLiteral("compile"), script, QStringLiteral("--compiler-dir"), FDir.path()});
    if (!cli.waitForFinished(10000)) {
        cli.kill();
        QFAIL("corvane-cli did not end");
    }
    QCOMPARE(cli.exitStatus(), QProcess::NormalExit);
    QCOMPARE(cli.exitCode(), 4);
    const QString error = QString::fromUtf8(cli.readAllStandardError());
    QVERIFY2(error.contains(script) && error.contains(why), qPrintable(error));
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
}

QTEST_GUILESS_MAIN(TestCliInput)
#include "test_cli_input.moc"
