// Rebuilding the section and routine lists beside the editors, as the idle timer does, against the
// model's own load and refresh of the same script: from scratch (a script just opened: every line
// read) and after one keystroke (only the touched lines read again), beside the script editor and
// beside the [Code] editor.
#include "BenchMain.h"
#include "ModelBaseline.h"
#include "ScriptGenerator.h"

#include "mainwindow/EditorOutline.h"
#include "mainwindow/CompileCommands.h"
#include "mainwindow/FileTabs.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/ScriptFileCommands.h"
#include "mainwindow/SideLists.h"
#include "model/IncludeDocument.h"
#include "model/ScriptSession.h"
#include "model/InnoScript.h"
#include "preferences/InnoPreferences.h"
#include "widgets/Scintilla.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace {

// A window holding the synthetic script, with the idle timer stopped so that only the benchmark
// rebuilds the lists.
std::unique_ptr<TfrmMain> OpenWindow(int lines, TPageId page)
{
    auto window = std::make_unique<TfrmMain>(QStringList{}, std::make_unique<TInnoPreferences>());
    window->show();
    QCoreApplication::processEvents();
    window->Timer1->stop();
    window->Files().Load(SyntheticScript(lines));
    window->SelectNavigationEntry(window->NavigationEntry(page));
    QCoreApplication::processEvents();
    window->Timer1->stop();
    return window;
}

// Types a character at the start of the line (or takes it away again); the rebuild flags follow.
void Keystroke(QsciScintilla* editor, int line, bool& typed)
{
    const long position = editor->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    if (!typed)
        editor->SendScintilla(QsciScintilla::SCI_INSERTTEXT, static_cast<unsigned long>(position), "x");
    else
        editor->SendScintilla(QsciScintilla::SCI_DELETERANGE, static_cast<unsigned long>(position), 1L);
    typed = !typed;
}

void Rebuild(TfrmMain& window, QsciScintilla* editor, QListWidget* routines)
{
    window.SideLists().RebuildSectionList();
    window.SideLists().RebuildRoutineList(editor, routines);
}

void Counters(benchmark::State& state, TfrmMain& window, QListWidget* routines)
{
    state.counters["sections"] = window.listInnoSections->count();
    state.counters["routines"] = routines->count();
}

void BM_ScriptListsFromScratch(benchmark::State& state)
{
    auto window = OpenWindow(int(state.range(0)), TPageId::pageScript);
    QsciScintilla* editor = window->SynEditInno;
    bool typed = false;
    for (auto _ : state) {
        state.PauseTiming();
        Keystroke(editor, 0, typed);
        // As after opening a script: no outline kept yet, the lists empty.
        delete editor->findChild<TEditorOutline*>();
        window->listInnoSections->clear();
        window->listInnoCodeFunctions->clear();
        state.ResumeTiming();
        Rebuild(*window, editor, window->listInnoCodeFunctions);
    }
    Counters(state, *window, window->listInnoCodeFunctions);
}

// range(1): the line typed into, as a fraction of the script in percent (the middle of [Files], or
// [Code] near the end).
void BM_ScriptListsAfterKeystroke(benchmark::State& state)
{
    auto window = OpenWindow(int(state.range(0)), TPageId::pageScript);
    QsciScintilla* editor = window->SynEditInno;
    const int line = int(editor->lines() * state.range(1) / 100);
    bool typed = false;
    Rebuild(*window, editor, window->listInnoCodeFunctions);
    for (auto _ : state) {
        state.PauseTiming();
        Keystroke(editor, line, typed);
        state.ResumeTiming();
        Rebuild(*window, editor, window->listInnoCodeFunctions);
    }
    Counters(state, *window, window->listInnoCodeFunctions);
}

void BM_CodePageListAfterKeystroke(benchmark::State& state)
{
    auto window = OpenWindow(int(state.range(0)), TPageId::pageCode);
    QsciScintilla* editor = window->SynEditPascal;
    const int line = editor->lines() / 2;
    bool typed = false;
    window->SideLists().RebuildRoutineList(editor, window->JvImageListBox1);
    for (auto _ : state) {
        state.PauseTiming();
        Keystroke(editor, line, typed);
        state.ResumeTiming();
        window->SideLists().RebuildRoutineList(editor, window->JvImageListBox1);
    }
    state.counters["routines"] = window->JvImageListBox1->count();
    state.counters["code lines"] = editor->lines();
}

BENCHMARK(BM_ModelLoadAndRefresh)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScriptListsFromScratch)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScriptListsAfterKeystroke)->Args({10000, 25})->Args({100000, 25})->Args({100000, 97})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CodePageListAfterKeystroke)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return RunWindowBenchmarks(argc, argv);
}
