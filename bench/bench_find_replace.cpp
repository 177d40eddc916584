// Replacing every occurrence of a word in a large script through the Replace dialog (every [Files]
// entry, or every fifth line of [Code]), and undoing it; a Find Next from the top to a match near
// the end.
#include "BenchMain.h"
#include "ScriptGenerator.h"

#include "editors/TextReplaceDialog.h"
#include "mainwindow/MainActions.h"
#include "mainwindow/CompileCommands.h"
#include "mainwindow/FileTabs.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/ScriptFileCommands.h"
#include "mainwindow/SideLists.h"
#include "model/IncludeDocument.h"
#include "model/ScriptSession.h"
#include "preferences/InnoPreferences.h"
#include "widgets/Scintilla.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace {

std::unique_ptr<TfrmMain> OpenWindow(int lines)
{
    auto window = std::make_unique<TfrmMain>(QStringList{}, std::make_unique<TInnoPreferences>());
    window->show();
    QCoreApplication::processEvents();
    window->Files().Load(SyntheticScript(lines));
    QCoreApplication::processEvents();
    window->Timer1->stop();
    return window;
}

// Runs the command with its dialog answered: the texts, over the whole text.
void RunDialog(QAction* command, const QString& search, const QString& replacement)
{
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<TTextSearchDialog*>(QApplication::activeModalWidget());
        dialog->SetSearchText(search);
        dialog->SetSearchFromCursor(false);
        if (auto* replace = qobject_cast<TTextReplaceDialog*>(dialog))
            replace->SetReplaceText(replacement);
        dialog->btnOK->click();
    });
    command->trigger();
}

// range(1): 0 replaces "DestDir" (every [Files] entry), 1 "Check" (every fifth line of [Code]).
void BM_ReplaceAllAndUndo(benchmark::State& state)
{
    auto window = OpenWindow(int(state.range(0)));
    const QString word = state.range(1) == 0 ? QStringLiteral("DestDir") : QStringLiteral("Check");
    QsciScintilla* editor = window->SynEditInno;
    for (auto _ : state) {
        RunDialog(window->Actions()->actScriptReplace, word, word + QLatin1Char('X'));
        window->Actions()->actScriptUndo->trigger();
    }
    state.counters["undo steps left"] = editor->isUndoAvailable() ? 1 : 0;
}

void BM_FindNearTheEnd(benchmark::State& state)
{
    auto window = OpenWindow(int(state.range(0)));
    QsciScintilla* editor = window->SynEditInno;
    RunDialog(window->Actions()->actScriptFind, QStringLiteral("Result := True"), QString());
    for (auto _ : state) {
        editor->setCursorPosition(0, 0);
        window->Actions()->actScriptFindNext->trigger();
    }
    int line = 0;
    int column = 0;
    editor->getCursorPosition(&line, &column);
    state.counters["found on line"] = line + 1;
}

BENCHMARK(BM_ReplaceAllAndUndo)->Args({10000, 0})->Args({100000, 0})->Args({100000, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindNearTheEnd)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunWindowBenchmarks(argc, argv);
}
