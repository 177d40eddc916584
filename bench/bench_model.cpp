// Script model figures: load + refresh of every section list against the bare read-and-split
// baseline, a multi-entry Flags edit over every [Files] entry, and peak memory.
//   bench_model                      all benchmarks
//   bench_model --peak-memory LINES  loads one script of LINES lines and prints the peak RSS
#include "BenchMain.h"
#include "ScriptGenerator.h"

#include "model/InnoScript.h"
#include "model/ScriptLines.h"
#include "platform/TextFileCodec.h"

#include <QCoreApplication>
#include <QFile>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstring>

namespace {

void loadAndRefresh(TInnoScript& script, const QString& path)
{
    script.LoadFromFile(path);
    for (TInnoSectionList* list : script.SectionLists())
        list->Refresh();
}

void BM_ReadAndSplit(benchmark::State& state)
{
    const QString& path = SyntheticScript(int(state.range(0)));
    for (auto _ : state) {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        QString text;
        TTextFormat format;
        platform::DecodeTextFile(f.readAll(), text, format);
        QStringList lines = TScriptLines::splitText(text);
        benchmark::DoNotOptimize(lines);
    }
}

void BM_LoadAndRefresh(benchmark::State& state)
{
    const QString& path = SyntheticScript(int(state.range(0)));
    for (auto _ : state) {
        TInnoScript script;
        loadAndRefresh(script, path);
        benchmark::DoNotOptimize(script.ScriptFiles().Count());
    }
}

void BM_SetCommonFlags(benchmark::State& state)
{
    TInnoScript script;
    loadAndRefresh(script, SyntheticScript(int(state.range(0))));
    TInnoScriptFiles selection(nullptr); // as the multi-entry edit dialog holds them
    for (int i = 0; i < script.ScriptFiles().Count(); ++i)
        selection.Append(script.ScriptFiles().Items(i));
    bool toggle = false;
    for (auto _ : state) {
        toggle = !toggle;
        selection.SetCommonValue(QStringLiteral("Flags"), toggle ? QStringLiteral("ignoreversion recursesubdirs")
                                                                 : QStringLiteral("ignoreversion"));
    }
    state.counters["entries"] = selection.Count();
}

// One typed character reaching the document: the editor hands over the one line it touched.
void BM_TypeCharacter(benchmark::State& state)
{
    TInnoScript script;
    loadAndRefresh(script, SyntheticScript(int(state.range(0))));
    const int line = script.Script().count() / 2;
    const QString original = script.Script().at(line);
    const TLineBreak brk = script.Script().lineBreakAt(line);
    bool typed = false;
    for (auto _ : state) {
        typed = !typed;
        script.ReplaceLines(line, 1, TScriptLineList{{typed ? original + QLatin1Char('x') : original, brk}});
    }
}

// Adding one [Files] entry to a loaded script whose lists are all bound.
void BM_AddEntry(benchmark::State& state)
{
    TInnoScript script;
    loadAndRefresh(script, SyntheticScript(int(state.range(0))));
    TInnoScriptFile entry;
    entry.SetSource(QStringLiteral("added.dll"));
    entry.SetDestDir(QStringLiteral("{app}"));
    for (auto _ : state)
        script.AddItem(&entry);
}

BENCHMARK(BM_TypeCharacter)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AddEntry)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadAndSplit)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAndRefresh)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetCommonFlags)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--peak-memory") == 0) {
        const int lines = std::atoi(argv[2]);
        const QString path = GenerateScriptFile(SyntheticScriptFolder(), lines);
        TInnoScript script;
        loadAndRefresh(script, path);
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("lines=%d entries(files)=%d peak_rss_mb=%.1f\n", lines, script.ScriptFiles().Count(),
                    double(usage.ru_maxrss) / 1024.0);
        return 0;
    }
    if (argc == 4 && std::strcmp(argv[1], "--set-common") == 0) {
        // A fixed amount of work, for instruction counts under callgrind.
        TInnoScript script;
        loadAndRefresh(script, GenerateScriptFile(SyntheticScriptFolder(), std::atoi(argv[2])));
        TInnoScriptFiles selection(nullptr);
        for (int i = 0; i < script.ScriptFiles().Count(); ++i)
            selection.Append(script.ScriptFiles().Items(i));
        for (int i = 0; i < std::atoi(argv[3]); ++i)
            selection.SetCommonValue(QStringLiteral("Flags"), i % 2 ? QStringLiteral("a") : QStringLiteral("b c"));
        return 0;
    }
    return RunBenchmarks(argc, argv);
}
