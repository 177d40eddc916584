// The unattended compile modes of the command line, with the fake compiler host.
#include "ScriptedMessageBoxes.h"
#include "WindowFixture.h"

#include "mainwindow/CompileCommands.h"
#include "mainwindow/FileTabs.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/ScriptFileCommands.h"
#include "mainwindow/SideLists.h"
#include "model/IncludeDocument.h"
#include "model/ScriptSession.h"
#include "widgets/ShellOpen.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// Each test clears the data folder, points the settings at a compiler folder holding only an empty
// ISCmplr.dll, and starts the main window with a script path and a mode switch; the compile
// commands use the fake host. The checks run after StartWindow returns, and look at what the shell
// opener was asked to start, which message boxes were shown, and the exit code.
class TestCompileMode : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Qt's test mode sends the standard locations to test folders, so the data folder and
        // settings cleared in init are not the user's own.
        QStandardPaths::setTestModeEnabled(true);
        // The compiler folder needs only a file of that name; the fake host compiles.
        QVERIFY(fixture::WriteFile(FCompilerDir.filePath(QStringLiteral("ISCmplr.dll")), QByteArray()));
    }
    void init()
    {
        fixture::ClearDataFolder();
        // The folder ends in a slash; nothingToCompile may replace this setting for one row.
        fixture::WriteSettings(QStringLiteral("compiler_dir=") + FCompilerDir.path() + QStringLiteral("/\r\n"));
    }
    // An empty opener gives back the desktop's own opening, so a recording opener from one test
    // cannot reach the next.
    void cleanup() { SetShellOpener({}); }

    void compileTestRunsTheSetup_data();
    void compileTestRunsTheSetup();
    void nothingToCompile_data();
    void nothingToCompile();

private:
    // Lives for the whole test case, so the placeholder library written once in initTestCase
    // serves every row.
    QTemporaryDir FCompilerDir;
};

void TestCompileMode::compileTestRunsTheSetup_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("scriptTail");
    QTest::addColumn<bool>("setupExists");
    QTest::addColumn<bool>("opened");
    QTest::addColumn<bool>("reportsMissing");
    QTest::addColumn<int>("exitCode");
    // A successful /compiletest starts Output/mysetup.exe, which the fake host names as its
    // output, and ends with exit code 0.
    QTest::newRow("compiled, setup started") << "/compiletest" << "" << true << true << false << 0;
    QTest::newRow("letter case ignored") << "/CompileTest" << "" << true << true << false << 0;
    // The compile error is the reason; no setup program is looked for.
    QTest::newRow("compile failed: nothing started") << "/compiletest" << ";fake: error 2 |Unknown directive" << true
                                                    << false << false << 1;
    // The compile succeeds but no setup file is there, so the run shows the missing-file box and
    // ends with 1.
    QTest::newRow("reported setup file missing") << "/compiletest" << "" << false << false << true << 1;
    // /compile never starts the setup, even when the file exists.
    QTest::newRow("plain compile starts nothing") << "/compile" << "" << true << false << false << 0;
    // With a failed compile no setup is looked for, so setupExists false brings no box here.
    QTest::newRow("plain compile failed") << "/compile" << ";fake: error 2 |Unknown directive" << false << false
                                          << false << 1;
}

void TestCompileMode::compileTestRunsTheSetup()
{
    QFETCH(QString, mode);
    QFETCH(QString, scriptTail);
    QFETCH(bool, setupExists);
    QFETCH(bool, opened);
    QFETCH(bool, reportsMissing);
    QFETCH(int, exitCode);
    QTemporaryDir dir;
    // The space in the name checks that a path with a space reaches the compiler and the opener
    // whole.
    const QString script = dir.filePath(QStringLiteral("compile me.iss"));
    QVERIFY(fixture::WriteFile(script, ("[Setup]\r\nAppName=Test\r\nAppVersion=1\r\n" + scriptTail + "\r\n").toUtf8()));
    // Only written when the row asks, so the "missing" row can see the box.
    const QString setup = dir.filePath(QStringLiteral("Output/mysetup.exe"));
    if (setupExists)
        QVERIFY(fixture::WriteFile(setup, "not run"));

    TScriptedMessageBoxes boxes;
    QStringList started;
    bool visibleWhenStarted = false;
    TfrmMain* window = nullptr;
    // Records each file instead of launching it; the window's visibility is read at the moment of
    // the call, not after the run.
    SetShellOpener([&](const QString& file) {
        started.append(file);
        // window is still null if the opener were called before StartWindow's setup lambda had
        // run.
        visibleWhenStarted = window && window->isVisible();
        return true;
    });
    // The setup lambda runs on the new window and sets the fake host for its compile commands; the
    // comparisons below rely on StartWindow returning only once the mode has finished.
    auto owner = fixture::StartWindow({script, mode}, [&](TfrmMain& w) {
        window = &w;
        w.Compiling().SetHostCommand({QStringLiteral(CORVANE_FAKE_HOST)});
    });
    QCOMPARE(started, opened ? QStringList{setup} : QStringList{});
    if (opened)
        QVERIFY(visibleWhenStarted); // "/compiletest" keeps the window at its size
    // The text must match exactly, with its CRLF pairs, as the scripted boxes record it.
    const QString missing = QStringLiteral("The following setup file could not be found...\r\n\r\n") + setup
                            + QStringLiteral("\r\n\r\nPlease re-compile your script.");
    QCOMPARE(boxes.shown, reportsMissing ? QStringList{missing} : QStringList{});
    // Exit codes seen here: 0 on success, 1 when the compile fails or the setup is missing.
    QCOMPARE(owner->ExitCode(), exitCode);
}

// Nothing to compile: no compile window opens, no box waits, and the exit code says why.
void TestCompileMode::nothingToCompile_data()
{
    QTest::addColumn<bool>("scriptExists");
    QTest::addColumn<QString>("compilerDir");
    QTest::addColumn<int>("exitCode");
    // A script path that does not exist gives exit code 4.
    QTest::newRow("script missing") << false << QString() << 4;
    // A compiler folder without ISCmplr.dll gives exit code 3.
    QTest::newRow("no compiler") << true << "/no/such/folder/" << 3;
}

void TestCompileMode::nothingToCompile()
{
    QFETCH(bool, scriptExists);
    QFETCH(QString, compilerDir);
    QFETCH(int, exitCode);
    // An empty compilerDir keeps the folder init wrote, which does hold the library.
    if (!compilerDir.isEmpty())
        fixture::WriteSettings(QStringLiteral("compiler_dir=") + compilerDir + QStringLiteral("\r\n"));
    QTemporaryDir dir;
    const QString script = dir.filePath(QStringLiteral("a.iss"));
    if (scriptExists)
        QVERIFY(fixture::WriteFile(script, "[Setup]\r\nAppName=Test\r\n"));
    TScriptedMessageBoxes boxes;
    bool compileWindowShown = false;
    // A zero-delay timer fires on the first pass of an event loop; if a modal compile window were
    // open by then, activeModalWidget would be non-null.
    QTimer::singleShot(0, [&] { compileWindowShown = QApplication::activeModalWidget() != nullptr; });
    auto owner = fixture::StartWindow({script, QStringLiteral("/compile")},
                                      [](TfrmMain& w) { w.Compiling().SetHostCommand({QStringLiteral(CORVANE_FAKE_HOST)}); });
    QVERIFY(!compileWindowShown);
    // No box was shown, so nothing waited for an answer.
    QCOMPARE(boxes.shown, QStringList{});
    QCOMPARE(owner->ExitCode(), exitCode);
}

QTEST_MAIN(TestCompileMode)
#include "test_compile_mode.moc"
