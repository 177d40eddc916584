// Completion lists and hover texts at the end of a script of 10,000 and 100,000 lines, with the
// catalogue of the test compiler: what a keystroke or a pause of the mouse costs.
#include "ScriptGenerator.h"
#include "assist/ScriptAssist.h"
#include "catalogue/CatalogueCache.h"
#include "catalogue/LanguageCatalogue.h"
#include "model/InnoScript.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const TLanguageCatalogue& Catalogue()
{
    static QTemporaryDir cache;
    static const TLanguageCatalogue catalogue = TCatalogueCache(cache.path()).Load(QStringLiteral(CORVANE_TEST_INNOSETUP_DIR));
    return catalogue;
}

// The script with one more line in [Files] (before its [Code] section) and in [Code] at its end.
struct TBenchScript {
    TInnoScript script;
    int filesLine = -1;
    int codeLine = -1;

    explicit TBenchScript(int lines)
    {
        script.LoadFromFile(SyntheticScript(lines));
        TScriptLines& text = script.Script();
        for (int i = 0; i < text.count() && filesLine < 0; ++i)
            if (text.at(i).startsWith(QLatin1String("[Files]")))
                filesLine = i + 1;
        script.ReplaceLines(filesLine, 0, {TScriptLine{QStringLiteral("Source: a.txt; DestDir: {app}; Components: co"), TLineBreak::CrLf}});
        codeLine = text.count();
        script.ReplaceLines(codeLine, 0, {TScriptLine{QStringLiteral("  MsgB"), TLineBreak::CrLf}});
    }

    TAssistText Text() const
    {
        return AssistTextOf(script.Script());
    }
};

void BM_CompleteOwnComponents(benchmark::State& state)
{
    const TBenchScript bench(int(state.range(0)));
    const TScriptAssist assist(Catalogue());
    const TAssistText text = bench.Text();
    const int column = int(bench.script.Script().at(bench.filesLine).size());
    for (auto _ : state)
        benchmark::DoNotOptimize(assist.Complete(text, bench.filesLine, column));
}

void BM_CompleteCodeFunctions(benchmark::State& state)
{
    const TBenchScript bench(int(state.range(0)));
    const TScriptAssist assist(Catalogue());
    const TAssistText text = bench.Text();
    for (auto _ : state)
        benchmark::DoNotOptimize(assist.Complete(text, bench.codeLine, 6));
}

void BM_HoverSupportFunction(benchmark::State& state)
{
    const TBenchScript bench(int(state.range(0)));
    const TScriptAssist assist(Catalogue());
    const TAssistText text = bench.Text();
    for (auto _ : state)
        benchmark::DoNotOptimize(assist.Hover(text, bench.codeLine, 4));
}

} // namespace

BENCHMARK(BM_CompleteOwnComponents)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompleteCodeFunctions)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HoverSupportFunction)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QStandardPaths::setTestModeEnabled(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
