// The local checks over the synthetic scripts: a whole check against the model's own load and
// refresh, and the checks kept up to date after one keystroke and after a new line in the middle
// of the [Files] entries, the problems listed again each time.
#include "BenchMain.h"
#include "ModelBaseline.h"
#include "ScriptGenerator.h"

#include "catalogue/CatalogueCache.h"
#include "checks/GapVector.h"
#include "checks/IncrementalChecker.h"
#include "checks/ScriptChecker.h"
#include "model/InnoScript.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

const TLanguageCatalogue& Catalogue()
{
    static QTemporaryDir cache;
    static const TLanguageCatalogue catalogue =
        TCatalogueCache(cache.path()).Load(QStringLiteral(CORVANE_TEST_INNOSETUP_DIR));
    return catalogue;
}

// The whole local check of the script as read, for the script of the first argument; the second
// is 1 for the synthetic script as generated (its sources are missing: a problem on every
// [Files] line), 0 for the one made whole.
void BM_WholeCheck(benchmark::State& state)
{
    const QString& path = state.range(1) ? SyntheticScript(int(state.range(0))) : WholeSyntheticScript(int(state.range(0)));
    TInnoScript script;
    script.LoadFromFile(path);
    const QStringList lines = script.Script().toStringList();
    const TScriptChecker checker(Catalogue(), QStringLiteral(CORVANE_TEST_INNOSETUP_DIR));
    qsizetype problems = 0;
    for (auto _ : state)
        problems = checker.Check(lines, path).size();
    state.counters["problems"] = double(problems);
}

// The script's lines with the checks told of each change, as the window and the language server
// keep them (the edits themselves are not the checks' cost: the lines are kept with a gap where
// they were edited, as the editor's own text is, so that a new line moves none of the others).
struct TChecked {
    TGapVector<QString> lines;
    TIncrementalChecker checker;
    int filesLine = 0; // an entry in the middle of [Files]

    explicit TChecked(int count)
        : checker(Catalogue(), WholeSyntheticScript(count), QStringLiteral(CORVANE_TEST_INNOSETUP_DIR))
    {
        TInnoScript document;
        document.LoadFromFile(WholeSyntheticScript(count));
        const QStringList read = document.Script().toStringList();
        checker.SetLines(read);
        lines.resize(size_t(read.size()));
        int first = 0;
        int last = 0;
        for (int i = 0; i < read.size(); ++i) {
            lines[size_t(i)] = read[i];
            if (read[i].startsWith(QLatin1String("Source:"))) {
                first = first ? first : i;
                last = i;
            }
        }
        filesLine = (first + last) / 2;
    }
    void Replace(int line, const QString& text)
    {
        lines[size_t(line)] = text;
        checker.LinesChanged(line, 1, 1);
    }
    qsizetype Check()
    {
        checker.Update([this](int i) { return lines[size_t(i)]; });
        return checker.Problems().size();
    }
};

// A character typed into a [Files] entry, then taken out again.
void BM_CheckAfterKeystroke(benchmark::State& state)
{
    TChecked checked(int(state.range(0)));
    const QString original = checked.lines[size_t(checked.filesLine)];
    bool typed = false;
    for (auto _ : state) {
        checked.Replace(checked.filesLine, typed ? original : QLatin1Char('x') + original);
        benchmark::DoNotOptimize(checked.Check());
        typed = !typed;
    }
}

// A keystroke that makes a problem and takes it away: a component's name in [Files] misspelled.
void BM_CheckAfterMisspelling(benchmark::State& state)
{
    TChecked checked(int(state.range(0)));
    const QString original = checked.lines[size_t(checked.filesLine)];
    QString misspelled = original;
    misspelled.replace(QLatin1String("comp0"), QLatin1String("comp0x"));
    bool typed = false;
    for (auto _ : state) {
        checked.Replace(checked.filesLine, typed ? original : misspelled);
        benchmark::DoNotOptimize(checked.Check());
        typed = !typed;
    }
}

// A new line in the middle of the [Files] entries, or taken away again: the lines after it move.
void BM_CheckAfterNewLine(benchmark::State& state)
{
    TChecked checked(int(state.range(0)));
    bool added = false;
    for (auto _ : state) {
        if (added) {
            checked.lines.erase(size_t(checked.filesLine), 1);
            checked.checker.LinesChanged(checked.filesLine, 1, 0);
        } else {
            checked.lines.insert(size_t(checked.filesLine), 1, QStringLiteral("Source: \"x\"; DestDir: \"{app}\""));
            checked.checker.LinesChanged(checked.filesLine, 0, 1);
        }
        benchmark::DoNotOptimize(checked.Check());
        added = !added;
    }
}

BENCHMARK(BM_ModelLoadAndRefresh)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeCheck)->Args({10000, 0})->Args({100000, 0})->Args({100000, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckAfterKeystroke)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CheckAfterMisspelling)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CheckAfterNewLine)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return RunBenchmarks(argc, argv);
}
