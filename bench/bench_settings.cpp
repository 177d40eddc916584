// The [Setup] settings dialog on a large script: opening it (building the window, reading both
// sections, filling the uninstall icon list from [Files], first paint) and OK without changes
// (producing the lines and writing them into the document), against the model's load and refresh
// of the same script; and the first opening of the uninstall icon's file list.
#include "BenchMain.h"
#include "ModelBaseline.h"
#include "ScriptGenerator.h"

#include "model/InnoScript.h"
#include "settings/SettingsForm.h"
#include "settings/SettingsWriter.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QPushButton>
#include <benchmark/benchmark.h>

namespace {

struct TSections {
    QStringList setup;
    QStringList corvane;
};

TSections Collect(const TInnoScript& script)
{
    TSections sections;
    script.SectionStrings(QStringLiteral("[setup]"), sections.setup);
    script.SectionStrings(QStringLiteral("[corvane_settings]"), sections.corvane);
    return sections;
}

std::unique_ptr<TfrmSettings> Open(TInnoScript& script)
{
    const TSections sections = Collect(script);
    auto dialog = std::make_unique<TfrmSettings>(TFormContext{.script = &script});
    dialog->SetCurrentSettings(sections.setup);
    dialog->SetCorvaneSettings(sections.corvane);
    ShowPainted(*dialog);
    return dialog;
}

void BM_OpenSettingsDialog(benchmark::State& state)
{
    TInnoScript script;
    script.LoadFromFile(SyntheticScript(int(state.range(0))));
    for (auto _ : state) {
        auto dialog = Open(script);
        DeleteUntimed(state, dialog);
    }
    state.counters["setupLines"] = double(Collect(script).setup.size());
}

// The uninstall icon's file list fills itself when the user first opens it: one item per [Files]
// entry.
void BM_FirstOpeningOfTheFileList(benchmark::State& state)
{
    TInnoScript script;
    script.LoadFromFile(SyntheticScript(int(state.range(0))));
    for (auto _ : state) {
        state.PauseTiming();
        auto dialog = Open(script);
        auto* files = dialog->findChild<QComboBox*>(QStringLiteral("edtUninsIcon"));
        state.ResumeTiming();
        files->showPopup();
        QCoreApplication::processEvents();
        state.PauseTiming();
        files->hidePopup();
        state.counters["files"] = files->count();
        dialog.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

void BM_OkWithoutChanges(benchmark::State& state)
{
    TInnoScript script;
    script.LoadFromFile(SyntheticScript(int(state.range(0))));
    const quint64 revision = script.TextRevision();
    for (auto _ : state) {
        state.PauseTiming();
        auto dialog = Open(script);
        state.ResumeTiming();
        dialog->Button3->click();
        WriteSettingsSections(script, dialog->CurrentSettings(), dialog->CorvaneSettings());
        DeleteUntimed(state, dialog);
    }
    if (script.TextRevision() != revision)
        state.SkipWithError("OK without changes changed the document");
}

} // namespace

BENCHMARK(BM_ModelLoadAndRefresh)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenSettingsDialog)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_FirstOpeningOfTheFileList)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_OkWithoutChanges)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char** argv)
{
    return RunWindowBenchmarks(argc, argv);
}
