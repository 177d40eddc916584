// How long opening a large script and showing its Files page takes, against the model's own load
// and refresh of the same script; and switching between the script page and the Files page.
#include "ScriptGenerator.h"

#include "preferences/InnoPreferences.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/Scintilla.h"
#include "mainwindow/SectionListView.h"
#include "model/InnoScript.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QTemporaryDir* scripts = nullptr;

QString scriptOf(int lines)
{
    static QHash<int, QString> made;
    if (!made.contains(lines))
        made.insert(lines, GenerateScriptFile(scripts->path(), lines));
    return made.value(lines);
}

// The page painted now, as a user would see it.
void paintPage(TfrmMain& window)
{
    if (TSectionListView* list = window.ActivePageList())
        list->viewport()->repaint();
    else
        window.ActiveSynEdit()->viewport()->repaint();
    QCoreApplication::processEvents();
}

void BM_ModelLoadAndRefresh(benchmark::State& state)
{
    const QString path = scriptOf(int(state.range(0)));
    for (auto _ : state) {
        TInnoScript script;
        script.LoadFromFile(path);
        script.ScriptDirs().Refresh();
        script.ScriptFiles().Refresh();
        benchmark::DoNotOptimize(script.ScriptFiles().Count());
    }
}

void BM_OpenToFilesPagePainted(benchmark::State& state)
{
    const QString path = scriptOf(int(state.range(0)));
    TfrmMain window({}, std::make_unique<TInnoPreferences>());
    window.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        window.LoadScriptFile(path);
        window.SelectNavigationEntry(window.NavigationEntry(TPageId::pageFiles));
        paintPage(window);
        state.PauseTiming();
        window.SelectNavigationEntry(window.NavigationEntry(TPageId::pageScript));
        window.SelectedScript()->SetChanged(false);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["rows"] = window.PageList(TPageId::pageFiles)->model()->rowCount();
}

void BM_SwitchScriptAndFilesPage(benchmark::State& state)
{
    const QString path = scriptOf(int(state.range(0)));
    TfrmMain window({}, std::make_unique<TInnoPreferences>());
    window.show();
    window.LoadScriptFile(path);
    QCoreApplication::processEvents();
    // One iteration is one switch, alternating between the two pages.
    bool toFiles = true;
    for (auto _ : state) {
        window.SelectNavigationEntry(window.NavigationEntry(toFiles ? TPageId::pageFiles : TPageId::pageScript));
        paintPage(window);
        toFiles = !toFiles;
    }
}

} // namespace

BENCHMARK(BM_ModelLoadAndRefresh)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenToFilesPagePainted)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SwitchScriptAndFilesPage)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir dir;
    scripts = &dir;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
