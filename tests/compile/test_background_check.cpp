// The compiler's check in the background: a newer text stops the older check, a crash or a hang of
// the compiler becomes one problem, and the user's Abort of a compile leaves a check alone (with
// the fake host); under Wine with the real compiler, errors and warnings in the script and its
// include files come back with host paths, lines and columns (an error where the compile window's
// Find Error goes), and nothing is written.
#include "CompileRun.h"

#include "compile/BackgroundCheck.h"
#include "compile/CompileAbort.h"
#include "compile/CompileLog.h"
#include "tests/Prerequisite.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString Header = QStringLiteral("[Setup]\nAppName=Test\nAppVersion=1.0\nDefaultDirName={autopf}\\Test\n");

bool WriteFile(const QString& path, const QString& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0;
}

// Every file and folder under dir, relative to it.
QStringList Tree(const QString& dir)
{
    QStringList entries;
    QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        entries.append(QDir(dir).relativeFilePath(it.next()));
    entries.sort();
    return entries;
}

struct TResult {
    quint64 ticket = 0;
    TProblemList problems;
    QString failure;
};

// The next Finished of the check, waiting at most timeoutMs.
bool NextResult(QSignalSpy& spy, TResult& result, int timeoutMs = 120000)
{
    if (spy.isEmpty() && !spy.wait(timeoutMs))
        return false;
    const QList<QVariant> args = spy.takeFirst();
    result = {args.at(0).toULongLong(), args.at(1).value<TProblemList>(), args.at(2).toString()};
    return true;
}

QString Describe(const TProblemList& problems)
{
    QStringList text;
    for (const TProblem& p : problems)
        text << QStringLiteral("%1 %2:%3:%4 %5").arg(p.IsError() ? "error" : "warning", p.file).arg(p.line).arg(p.column).arg(p.message);
    return text.join('\n');
}

} // namespace

#ifndef CORVANE_REAL_HOST
#define CORVANE_REAL_HOST "" // not built: no mingw-w64
#endif

// Ends the test function unless the real compiler can run: the host is built and the tests' Wine
// prefix is named.
#define REQUIRE_REAL_COMPILER()                                                                                     \
    do {                                                                                                            \
        const QByteArray prefix = qgetenv("CORVANE_TEST_WINEPREFIX");                                               \
        if (prefix.isEmpty() || QByteArray(CORVANE_REAL_HOST).isEmpty())                                            \
            CORVANE_MISSING_PREREQUISITE("the compiler host or CORVANE_TEST_WINEPREFIX is missing; scripts/test sets both"); \
        qputenv("WINEPREFIX", prefix);                                                                              \
    } while (false)

class TestBackgroundCheck : public QObject {
    Q_OBJECT

    QTemporaryDir FFakeCompiler;
    QTemporaryDir FDir;

    void UseFakeHost(TBackgroundCheck& check) const
    {
        check.SetHostCommand({QStringLiteral(CORVANE_FAKE_HOST)});
        check.SetCompilerDir(FFakeCompiler.path());
    }
    QString Script() const { return FDir.filePath(QStringLiteral("setup.iss")); }

private Q_SLOTS:
    void initTestCase()
    {
        QFile dll(FFakeCompiler.filePath(QStringLiteral("ISCmplr.dll")));
        QVERIFY(dll.open(QIODevice::WriteOnly));
    }

    // A check that is still running when a newer text comes is stopped; only the newest is told,
    // long before the old one could have ended, and the host stays loaded for it.
    void newerTextStopsTheOlderCheck()
    {
        TBackgroundCheck check;
        UseFakeHost(check);
        QSignalSpy finished(&check, &TBackgroundCheck::Finished);
        QElapsedTimer clock;
        clock.start();
        check.Start(Header + ";fake: wait\n", Script()); // 30 seconds of compiler reports
        QTest::qWait(500);
        QVERIFY(check.Busy());
        const quint64 newest = check.Start(Header + ";fake: error 2 |Unknown directive\n", Script());
        TResult result;
        QVERIFY(NextResult(finished, result));
        QCOMPARE(result.ticket, newest);
        QCOMPARE(result.problems.size(), 1);
        QCOMPARE(result.problems[0].line, 2);
        QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
        QTest::qWait(200);
        QVERIFY(finished.isEmpty());
        QVERIFY(!check.Busy());
        QCOMPARE(check.HostsStarted(), 1);
    }

    void cancelledCheckTellsNothing()
    {
        TBackgroundCheck check;
        UseFakeHost(check);
        QSignalSpy finished(&check, &TBackgroundCheck::Finished);
        check.Start(Header + ";fake: wait\n", Script());
        QTest::qWait(300);
        check.Cancel();
        QTRY_VERIFY_WITH_TIMEOUT(!check.Busy(), 10000);
        QTest::qWait(100);
        QVERIFY(finished.isEmpty());
    }

    // A compiler that crashes or never ends on a text gives one problem saying so, never a hang;
    // the next text gets a new host.
    void crashOrHangBecomesOneProblem_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("words");
        QTest::addRow("crash") << "crash" << "stopped unexpectedly";
        QTest::addRow("past the time limit") << "wait" << "did not finish";
    }
    void crashOrHangBecomesOneProblem()
    {
        QFETCH(QString, command);
        QFETCH(QString, words);
        TBackgroundCheck check;
        UseFakeHost(check);
        check.SetTimeLimit(400);
        QSignalSpy finished(&check, &TBackgroundCheck::Finished);
        check.Start(Header + ";fake: " + command + "\n", Script());
        TResult result;
        QVERIFY(NextResult(finished, result, 20000));
        QCOMPARE(result.problems.size(), 1);
        QVERIFY(result.problems[0].IsError());
        QCOMPARE(result.problems[0].file, Script());
        QVERIFY2(result.problems[0].message.contains(words), qPrintable(result.problems[0].message));
        QVERIFY(result.failure.isEmpty());

        check.Start(Header, Script());
        QVERIFY(NextResult(finished, result, 20000));
        QVERIFY2(result.problems.isEmpty(), qPrintable(Describe(result.problems)));
    }

    // The compile window's Abort is the program-wide abort request; a check does not hear it.
    void userAbortLeavesTheCheckAlone()
    {
        TBackgroundCheck check;
        UseFakeHost(check);
        QSignalSpy finished(&check, &TBackgroundCheck::Finished);
        RequestCompileAbort();
        check.Start(Header + ";fake: progress\n;fake: error 4 /src/common.iss|Column 12: Bad value\n", Script());
        TResult result;
        const bool told = NextResult(finished, result, 20000);
        ClearCompileAbort();
        QVERIFY(told);
        QCOMPARE(result.problems.size(), 1);
        QCOMPARE(result.problems[0].file, QStringLiteral("/src/common.iss"));
        QCOMPARE(result.problems[0].line, 4);
        QCOMPARE(result.problems[0].column, 12);
        QCOMPARE(result.problems[0].message, QStringLiteral("Bad value"));
    }

    void missingCompilerIsAFailureNotAProblem()
    {
        TBackgroundCheck check;
        UseFakeHost(check);
        check.SetCompilerDir(FDir.filePath(QStringLiteral("no such folder")));
        QSignalSpy finished(&check, &TBackgroundCheck::Finished);
        check.Start(Header, Script());
        TResult result;
        QVERIFY(NextResult(finished, result, 20000));
        QVERIFY(result.problems.isEmpty());
        QVERIFY2(result.failure.contains(QLatin1String("could not be loaded")), qPrintable(result.failure));
    }

    // The real compiler under Wine.
    void realCompilerNamesPlaces_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("include");
        QTest::addColumn<bool>("error");
        QTest::addColumn<bool>("inInclude");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("message");
        const QString code = QStringLiteral("[Code]\nfunction Foo(X: Integer): Boolean;\nvar unused: Integer;\nbegin\n  Result := True;\nend;\n");
        QTest::addRow("entry error in an include")
            << Header + "#include \"common.iss\"\n" << "; shared\n[Files]\nSource: \"common.iss\"; DestDir: \"{app}\"; Flags: nosuchflag\n"
            << true << true << 3 << 1 << "Parameter \"Flags\" includes an unknown flag.";
        QTest::addRow("[Code] error in an include")
            << Header + "#include \"common.iss\"\n" << "[Code]\nfunction Baz: Boolean;\nbegin\n  Result := Bar;\nend;\n"
            << true << true << 4 << 13 << "Unknown identifier 'Bar'";
        QTest::addRow("[Code] hint in an include")
            << Header + "#include \"common.iss\"\n" << code << false << true << 3 << 5 << "[Hint] Variable 'UNUSED' never used";
        QTest::addRow("[Code] hint in the script") << Header + code << QString() << false << false << 7 << 5
                                                   << "[Hint] Variable 'UNUSED' never used";
    }
    void realCompilerNamesPlaces()
    {
        QFETCH(QString, script);
        QFETCH(QString, include);
        QFETCH(bool, error);
        QFETCH(bool, inInclude);
        QFETCH(int, line);
        QFETCH(int, column);
        QFETCH(QString, message);
        REQUIRE_REAL_COMPILER();
        QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/check with space XXXXXX"));
        const QString scriptFile = dir.filePath(QStringLiteral("setup.iss"));
        const QString includeFile = dir.filePath(QStringLiteral("common.iss"));
        QVERIFY(WriteFile(scriptFile, script));
        if (!include.isEmpty())
            QVERIFY(WriteFile(includeFile, include));
        TResult result;
        QVERIFY(CheckReal(scriptFile, script, result));
        QVERIFY2(result.failure.isEmpty(), qPrintable(result.failure));
        QCOMPARE(result.problems.size(), 1);
        const TProblem& problem = result.problems[0];
        QVERIFY2(problem.IsError() == error && problem.line == line && problem.column == column, qPrintable(Describe(result.problems)));
        QCOMPARE(problem.file, inInclude ? includeFile : scriptFile);
        QCOMPARE(problem.message, message);

        // The compile window's Find Error goes where the Problems pane does.
        if (error) {
            TCompileSetup setup;
            setup.hostCommand = {QStringLiteral(CORVANE_REAL_HOST)};
            setup.compilerDir = QStringLiteral(CORVANE_TEST_INNOSETUP_DIR);
            const TCompileRun run = CompileFile(scriptFile, setup);
            TCompileLog log;
            for (const QString& text : run.messages)
                log.HandleProgress(text, -1, -1);
            QVERIFY(log.ErrorFound());
            QCOMPARE(log.ErrorFile().isEmpty() ? scriptFile : log.ErrorFile(), problem.file);
            QCOMPARE(log.ErrorLine(), problem.line);
            QCOMPARE(std::max(1, log.ErrorColumn()), problem.column);
        }
    }

    // Output off: not a setup program, not an "Output" folder beside the script, nothing in the
    // temporary folder the compiler is pointed at, even with an OutputDir of the script's own.
    void realCheckWritesNothing()
    {
        REQUIRE_REAL_COMPILER();
        QTemporaryDir dir;
        QTemporaryDir temp;
        const QByteArray oldTemp = qgetenv("TMPDIR");
        qputenv("TMPDIR", temp.path().toUtf8());
        const QString scriptFile = dir.filePath(QStringLiteral("setup.iss"));
        QVERIFY(WriteFile(dir.filePath(QStringLiteral("payload.txt")), "payload\n"));
        for (const QString& outputDir : {QString(), QStringLiteral("OutputDir=out\n")}) {
            const QString script = Header + outputDir + "[Files]\nSource: \"payload.txt\"; DestDir: \"{app}\"\n";
            QVERIFY(WriteFile(scriptFile, script));
            const QStringList before = Tree(dir.path());
            TResult result;
            QVERIFY(CheckReal(scriptFile, script, result));
            QVERIFY2(result.failure.isEmpty() && result.problems.isEmpty(), qPrintable(result.failure + Describe(result.problems)));
            QCOMPARE(Tree(dir.path()), before);
            // Wine keeps its server's socket in the temporary folder; nothing else may appear.
            QCOMPARE(Tree(temp.path()).filter(QRegularExpression(QStringLiteral("^(?!wine-)"))), QStringList());
        }
        qputenv("TMPDIR", oldTemp);
    }

    // Typing while a long check runs: the check is stopped at the compiler's next report and the
    // newest text is checked on the same host, sooner than the long check alone takes.
    void realCheckIsStoppedByNewerText()
    {
        REQUIRE_REAL_COMPILER();
        QTemporaryDir dir;
        const QString scriptFile = dir.filePath(QStringLiteral("setup.iss"));
        QString longScript = Header + "[Registry]\n";
        for (int i = 0; i < 100000; ++i)
            longScript += QStringLiteral("Root: HKCU; Subkey: \"Software\\Test\\%1\"; ValueType: string; ValueName: \"v\"; ValueData: \"%1\"\n").arg(i);
        TBackgroundCheck check;
        check.SetHostCommand({QStringLiteral(CORVANE_REAL_HOST)});
        check.SetCompilerDir(QStringLiteral(CORVANE_TEST_INNOSETUP_DIR));
        QSignalSpy finished(&check, &TBackgroundCheck::Finished);
        TResult result;
        // Once alone, on a loaded host, for its time.
        check.Start(Header, scriptFile);
        QVERIFY(NextResult(finished, result));
        QElapsedTimer clock;
        clock.start();
        check.Start(longScript, scriptFile);
        QVERIFY(NextResult(finished, result));
        const qint64 alone = clock.elapsed();
        QVERIFY2(result.problems.size() == 1 && result.problems[0].message.contains(QLatin1String("HKCU")),
                 qPrintable(Describe(result.problems) + result.failure));
        QVERIFY2(alone > 500, qPrintable(QStringLiteral("the long check took only %1 ms").arg(alone)));

        // The newer text comes a quarter of the way into the long check, however fast the host is.
        clock.restart();
        check.Start(longScript, scriptFile);
        QTest::qWait(int(alone / 4));
        const quint64 newest = check.Start(Header + "NoSuchDirective=1\n", scriptFile);
        QVERIFY(NextResult(finished, result));
        const qint64 stopped = clock.elapsed();
        QCOMPARE(result.ticket, newest);
        QCOMPARE(result.problems.size(), 1);
        QCOMPARE(result.problems[0].line, 5);
        QVERIFY2(stopped < alone, qPrintable(QStringLiteral("stopped after %1 ms, alone %2 ms").arg(stopped).arg(alone)));
        QTest::qWait(200);
        QVERIFY(finished.isEmpty());
        QCOMPARE(check.HostsStarted(), 1);
    }

private:
    bool CheckReal(const QString& scriptFile, const QString& text, TResult& result)
    {
        TBackgroundCheck check;
        check.SetHostCommand({QStringLiteral(CORVANE_REAL_HOST)});
        check.SetCompilerDir(QStringLiteral(CORVANE_TEST_INNOSETUP_DIR));
        QSignalSpy finished(&check, &TBackgroundCheck::Finished);
        check.Start(text, scriptFile);
        return NextResult(finished, result);
    }
};

QTEST_GUILESS_MAIN(TestBackgroundCheck)
#include "test_background_check.moc"
