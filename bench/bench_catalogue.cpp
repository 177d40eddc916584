// The language catalogue of the test compiler: the first read of its help file (goal: at most
// 2 s) and a load from the cache (goal: at most 30 ms, the digest of the files included).
#include "BenchMain.h"

#include "catalogue/CatalogueCache.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

const QString kCompilerDir = QStringLiteral(CORVANE_TEST_INNOSETUP_DIR);

void BM_FirstRead(benchmark::State& state)
{
    if (!QFile::exists(TCatalogueCache::HelpFileOf(kCompilerDir))) {
        state.SkipWithError("Inno Setup's help file is missing; run scripts/setup");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir cacheDir;
        TCatalogueCache cache(cacheDir.path());
        state.ResumeTiming();
        const TLanguageCatalogue catalogue = cache.Load(kCompilerDir);
        if (!catalogue.IsComplete())
            state.SkipWithError(qPrintable(catalogue.missingReason));
        benchmark::DoNotOptimize(catalogue.functions.size());
    }
}

void BM_CachedLoad(benchmark::State& state)
{
    if (!QFile::exists(TCatalogueCache::HelpFileOf(kCompilerDir))) {
        state.SkipWithError("Inno Setup's help file is missing; run scripts/setup");
        return;
    }
    QTemporaryDir cacheDir;
    TCatalogueCache cache(cacheDir.path());
    cache.Load(kCompilerDir);
    for (auto _ : state) {
        const TLanguageCatalogue catalogue = cache.Load(kCompilerDir);
        if (!cache.LastLoadWasCached())
            state.SkipWithError("the second load did not come from the cache");
        benchmark::DoNotOptimize(catalogue.functions.size());
    }
}

BENCHMARK(BM_FirstRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CachedLoad)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return RunBenchmarks(argc, argv);
}
