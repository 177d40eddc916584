// The [Setup] settings dialog on a large script: opening it (building the window, reading both
// sections, filling the uninstall icon list from [Files], first paint) and OK without changes
// (producing the lines and writing them into the document), against the model's load and refresh
// of the same script; and the first opening of the uninstall icon's file list.
#include "ScriptGenerator.h"

#include "model/InnoScript.h"
#include "settings/SettingsForm.h"
#include "settings/SettingsWriter.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QStandardPaths>
#include <benchmark/benchmark.h>

namespace {

void BM_ModelLoadAndRefresh(benchmark::State& state)
{
    const QString& path = SyntheticScript(int(state.range(0)));
    for (auto _ : state) {
        TInnoScript script;
        script.LoadFromFile(path);
        for (TInnoSectionList* list : script.SectionLists())
            list->Refresh();
        benchmark::DoNotOptimize(script.ScriptFiles().Count());
    }
}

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
    dialog->show();
    dialog->repaint();
    QCoreApplication::processEvents();
    return dialog;
}

void BM_OpenSettingsDialog(benchmark::State& state)
{
    TInnoScript script;
    script.LoadFromFile(SyntheticScript(int(state.range(0))));
    for (auto _ : state) {
        auto dialog = Open(script);
        state.PauseTiming();
        dialog.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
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
        state.PauseTiming();
        dialog.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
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
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
