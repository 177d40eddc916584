// Opening the Preferences window as the Preferences command does: building every page (the two
// sample editors with their highlighters, the font lists, the element lists, the sign tools read
// from the Wine prefix's registry) up to its first paint. The first opening of a run, which also
// fills Qt's font database, is reported apart as firstOpenMs.
#include "BenchMain.h"

#include "editors/InnoBaseForm.h"
#include "platform/IniDocument.h"
#include "preferences/InnoPreferences.h"
#include "preferences/ui/PreferencesForm.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

namespace {

std::unique_ptr<TfrmPreferences> Open(TInnoPreferences& preferences)
{
    auto dialog = std::make_unique<TfrmPreferences>(TFormContext{nullptr, &preferences, nullptr});
    dialog->SelectTab(QString());
    ShowPainted(*dialog);
    return dialog;
}

void BM_OpenPreferences(benchmark::State& state)
{
    TInnoPreferences preferences;
    preferences.LoadFromIni(TIniDocument()); // every default, without asking the secret store
    static double firstOpenMs = -1;
    if (firstOpenMs < 0) {
        QElapsedTimer clock;
        clock.start();
        auto first = Open(preferences);
        firstOpenMs = double(clock.nsecsElapsed()) / 1e6;
        first.reset();
        QCoreApplication::processEvents();
    }
    for (auto _ : state) {
        auto dialog = Open(preferences);
        DeleteUntimed(state, dialog);
    }
    state.counters["firstOpenMs"] = firstOpenMs;
}

} // namespace

BENCHMARK(BM_OpenPreferences)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char** argv)
{
    return RunWindowBenchmarks(argc, argv);
}
