// The compile window against the command line and against Inno Setup's own ISCC.exe, on the same
// generated script of 300 files, under Wine with the real compiler (wall-clock time of each run):
//   CliCompile         `corvane-cli compile` as a process
//   WindowCompile      the compile window with a new compiler host for the run (goal: at most
//                      1.05 times CliCompile)
//   IsccFresh          ISCC.exe started afresh under Wine, while Wine already runs (Corvane's host
//                      keeps its server up)
//   IsccCold           ISCC.exe started afresh with no Wine running for its prefix (a copy of the
//                      same prefix), as a user at a terminal meets it after a pause: the Wine server
//                      and its services start with it
//   WindowCompileAgain the window's next compile, with the host kept from the compile before
//                      (goal: at most 0.8 times IsccFresh)
//   WindowLog100k      a pre-compile action that prints 100,000 lines, through the window with
//                      the fake compiler; the counter max_stall_ms is the longest time the window
//                      did not serve its events
// Run with --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true and compare the
// medians: timings under Wine drift by several percent from run to run. WINEPREFIX falls back to
// CORVANE_TEST_WINEPREFIX.
#include "BenchMain.h"
#include "ScriptGenerator.h"
#include "compile/CompilerHostPool.h"
#include "compile/ui/CompileWindow.h"
#include "model/InnoScript.h"
#include "platform/WindowsPaths.h"
#include "tests/platform/WinePrefixCopy.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPlainTextEdit>
#include <QFile>
#include <QTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>

namespace {

QString& Script()
{
    static QString script;
    return script;
}

QString InnoDir()
{
    return QStringLiteral(CORVANE_TEST_INNOSETUP_DIR);
}

double ProcessSeconds(const QString& program, const QStringList& arguments)
{
    return RunProcessMs(program, arguments) / 1000.0;
}

// One compile through the window, closed by itself when the run ends.
double WindowSeconds(TCompilerHostPool* hosts)
{
    QElapsedTimer timer;
    timer.start();
    TInnoScript script;
    script.LoadFromFile(Script());
    script.SetInnoSetupDir(InnoDir());
    const bool succeeded =
        ShowCompileWindow(nullptr, {&script, nullptr, nullptr}, {TCompileRequest::TCloseWhen::Always, {}, hosts});
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    if (!succeeded) {
        std::fprintf(stderr, "the compile through the window failed\n");
        std::exit(2);
    }
    return seconds;
}

TCompilerHostPool& KeptHosts()
{
    static TCompilerHostPool pool;
    return pool;
}

void CliCompile(benchmark::State& state)
{
    for (auto _ : state)
        state.SetIterationTime(ProcessSeconds(QStringLiteral(CORVANE_CLI),
                                              {QStringLiteral("compile"), Script(), QStringLiteral("--compiler-dir"), InnoDir()}));
}

void WindowCompile(benchmark::State& state)
{
    for (auto _ : state)
        state.SetIterationTime(WindowSeconds(nullptr));
}

void IsccFresh(benchmark::State& state)
{
    const QStringList arguments{QDir(InnoDir()).filePath(QStringLiteral("ISCC.exe")), platform::WindowsPathFromHost(Script())};
    for (auto _ : state)
        state.SetIterationTime(ProcessSeconds(QStringLiteral("wine"), arguments));
}

void IsccCold(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("prefix"));
    if (!wineprefix::CopyPrefix(qEnvironmentVariable("WINEPREFIX"), prefix)) {
        state.SkipWithError("the Wine prefix could not be copied");
        return;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("WINEPREFIX"), prefix);
    const auto stopWine = [&] {
        for (const char* option : {"-k", "-w"}) {
            QProcess server;
            server.setProcessEnvironment(environment);
            server.start(QStringLiteral("wineserver"), {QString::fromLatin1(option)});
            server.waitForFinished(-1);
        }
    };
    const QStringList arguments{QDir(InnoDir()).filePath(QStringLiteral("ISCC.exe")), platform::WindowsPathFromHost(Script())};
    for (auto _ : state) {
        stopWine(); // not in the figure: each iteration's time is set by hand
        state.SetIterationTime(RunProcessMs(QStringLiteral("wine"), arguments, environment) / 1000.0);
    }
    stopWine();
}

void WindowCompileAgain(benchmark::State& state)
{
    for (auto _ : state)
        state.SetIterationTime(WindowSeconds(&KeptHosts()));
}

// How long the user-interface thread went without serving a timer that asks every 10 ms.
void WindowLog100k(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString printer = dir.filePath(QStringLiteral("print.sh"));
    QFile program(printer);
    program.open(QIODevice::WriteOnly);
    program.write("#!/bin/sh\nseq 1 100000 | sed 's/^/log line /'\n");
    program.close();
    program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString file = dir.filePath(QStringLiteral("log.iss"));
    QFile script(file);
    script.open(QIODevice::WriteOnly);
    script.write("[Setup]\nAppName=Log\nAppVersion=1\n[Corvane_PreCompile]\nName: \"" + printer.toUtf8() + "\"\n");
    script.close();
    QTemporaryDir compilerDir;
    QFile(compilerDir.filePath(QStringLiteral("ISCmplr.dll"))).open(QIODevice::WriteOnly);

    double maxStall = 0;
    for (auto _ : state) {
        TInnoScript document;
        document.LoadFromFile(file);
        document.SetInnoSetupDir(compilerDir.path());
        QElapsedTimer sinceTick;
        sinceTick.start();
        QTimer ticker;
        ticker.setInterval(10);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            maxStall = std::max(maxStall, double(sinceTick.nsecsElapsed()) / 1e6);
            sinceTick.restart();
        });
        ticker.start();
        QElapsedTimer timer;
        timer.start();
        // Until every line is in the window's log.
        TfrmCompiling window({&document, nullptr, nullptr},
                             {TCompileRequest::TCloseWhen::Never, {QStringLiteral(CORVANE_FAKE_HOST)}, nullptr});
        window.show();
        QEventLoop loop;
        QTimer check;
        QObject::connect(&check, &QTimer::timeout, [&] {
            if (!window.Running() && window.Memo1->blockCount() >= 200000)
                loop.quit();
        });
        check.start(5);
        loop.exec();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        window.close();
    }
    state.counters["max_stall_ms"] = maxStall;
}

BENCHMARK(CliCompile)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(WindowCompile)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(IsccFresh)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(IsccCold)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(WindowCompileAgain)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(WindowLog100k)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("WINEPREFIX") && !qEnvironmentVariableIsEmpty("CORVANE_TEST_WINEPREFIX"))
        qputenv("WINEPREFIX", qgetenv("CORVANE_TEST_WINEPREFIX"));
    qputenv("WINEDEBUG", "-all");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    Script() = GenerateCompileProject(dir.path(), 300);

    // Warm-up: the Wine server and the file cache; the kept host is started here.
    WindowSeconds(&KeptHosts());
    ProcessSeconds(QStringLiteral("wine"), {QDir(InnoDir()).filePath(QStringLiteral("ISCC.exe")),
                                            platform::WindowsPathFromHost(Script())});

    return RunBenchmarks(argc, argv);
}
