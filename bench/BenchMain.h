#pragma once

// What the benchmark programs share: their main() and the steps around a timed window.
#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <memory>

class QWidget;

// Runs the benchmarks chosen on the command line (Google Benchmark's own flags) and returns the
// exit code of main(). The application object a benchmark needs must exist already.
inline int RunBenchmarks(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The whole main() of a benchmark over windows: an application on the offscreen platform, whose
// standard folders are Qt's test folders rather than the user's, then RunBenchmarks.
int RunWindowBenchmarks(int argc, char** argv);

// Shows a window and paints it at once, as the user first sees it.
void ShowPainted(QWidget& window);

// Deletes a window outside the timing, with the events its closing posted handled.
template <typename Window>
void DeleteUntimed(benchmark::State& state, std::unique_ptr<Window>& window)
{
    state.PauseTiming();
    window.reset();
    QCoreApplication::processEvents();
    state.ResumeTiming();
}
