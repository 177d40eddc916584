// The compile window against the command line and against Inno Setup's own ISCC.exe, on the same
// generated script of 300 files, under Wine with the real compiler (wall-clock time of each run):
//   CliCompile         `corvane-cli compile` as a process
//   WindowCompile      the compile window with a new compiler host for the run (goal: at most
//                      1.05 times CliCompile)
//   IsccFresh          ISCC.exe started afresh under Wine
//   WindowCompileAgain the window's next compile, with the host kept from the compile before
//                      (goal: at most 0.8 times IsccFresh)
// Run with --benchmark_repetitions=5 and compare the medians. WINEPREFIX falls back to
// CORVANE_TEST_WINEPREFIX.
#include "ScriptGenerator.h"
#include "compile/CompilerHostPool.h"
#include "compile/ui/CompileWindow.h"
#include "model/InnoScript.h"
#include "platform/WindowsPaths.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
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

void WindowCompileAgain(benchmark::State& state)
{
    for (auto _ : state)
        state.SetIterationTime(WindowSeconds(&KeptHosts()));
}

BENCHMARK(CliCompile)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(WindowCompile)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(IsccFresh)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(WindowCompileAgain)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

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

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
