// How long opening a large script and showing its Files page takes, against the model's own load
// and refresh of the same script; and switching between the script page and the Files page.
#include "BenchMain.h"
#include "ScriptGenerator.h"

#include "editors/MessageBoxes.h"
#include "preferences/InnoPreferences.h"
#include "mainwindow/CompileCommands.h"
#include "mainwindow/FileTabs.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/ScriptFileCommands.h"
#include "mainwindow/SideLists.h"
#include "model/IncludeDocument.h"
#include "model/ScriptSession.h"
#include "mainwindow/ScriptEditorLink.h"
#include "widgets/Scintilla.h"
#include "mainwindow/SectionListView.h"
#include "model/InnoScript.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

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
    const QString path = SyntheticScript(int(state.range(0)));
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
    const QString path = SyntheticScript(int(state.range(0)));
    TfrmMain window({}, std::make_unique<TInnoPreferences>());
    window.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        window.Files().Load(path);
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

// A script with one line of `megabytes` MB (a [Files] entry with a huge value), opened to its
// painted script page, the line in view: the window must answer again soon (an event-loop round
// after the paint within kAnswerBoundMs) however long the line is.
void BM_OpenLongLinePainted(benchmark::State& state)
{
    constexpr qint64 kAnswerBoundMs = 2000;
    const QString path = SyntheticScriptFolder() + QStringLiteral("/longline%1.iss").arg(state.range(0));
    if (!QFileInfo::exists(path)) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return state.SkipWithError("cannot write the script");
        file.write("[Setup]\r\nAppName=Long\r\n\r\n[Files]\r\nSource: \"a.txt\"; DestDir: \"{app}\"; Components: ");
        file.write(QByteArray(state.range(0) * 1000 * 1000, 'c'));
        file.write("\r\nSource: \"b.txt\"; DestDir: \"{app}\"\r\n");
    }
    // The word about the line goes to standard error instead of a box that waits for a click.
    TStandardErrorMessageBoxes boxes;
    TMessageBoxes::Install(&boxes);
    TfrmMain window({}, std::make_unique<TInnoPreferences>());
    window.show();
    QCoreApplication::processEvents();
    qint64 slowest = 0;
    for (auto _ : state) {
        window.Files().Load(path);
        window.SelectNavigationEntry(window.NavigationEntry(TPageId::pageScript));
        paintPage(window);
        QElapsedTimer round;
        round.start();
        bool answered = false;
        QTimer::singleShot(0, [&answered] { answered = true; });
        while (!answered)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        slowest = std::max(slowest, round.elapsed());
        state.PauseTiming();
        window.Files().Load(SyntheticScript(10));
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    TMessageBoxes::Install(nullptr);
    state.counters["slowest_answer_ms"] = double(slowest);
    if (slowest > kAnswerBoundMs)
        state.SkipWithError("the window did not answer within the bound");
}

void BM_SwitchScriptAndFilesPage(benchmark::State& state)
{
    const QString path = SyntheticScript(int(state.range(0)));
    TfrmMain window({}, std::make_unique<TInnoPreferences>());
    window.show();
    window.Files().Load(path);
    QCoreApplication::processEvents();
    // One iteration is one switch, alternating between the two pages.
    bool toFiles = true;
    for (auto _ : state) {
        window.SelectNavigationEntry(window.NavigationEntry(toFiles ? TPageId::pageFiles : TPageId::pageScript));
        paintPage(window);
        toFiles = !toFiles;
    }
}

// Switching from the script page to the [Code] page: the window's work, then (not timed) its paint.
void BM_SwitchToCodePage(benchmark::State& state)
{
    const QString path = SyntheticScript(int(state.range(0)));
    TfrmMain window({}, std::make_unique<TInnoPreferences>());
    window.show();
    window.Files().Load(path);
    QCoreApplication::processEvents();
    for (auto _ : state) {
        window.SelectNavigationEntry(window.NavigationEntry(TPageId::pageCode));
        state.PauseTiming();
        paintPage(window);
        window.SelectNavigationEntry(window.NavigationEntry(TPageId::pageScript));
        paintPage(window);
        state.ResumeTiming();
    }
}

// Each iteration types an "x" at the position, or takes the last one back. Whether the "x" stands
// at the end.
bool TypeAndTakeBack(benchmark::State& state, QsciScintilla& editor, long position)
{
    bool typed = false;
    for (auto _ : state) {
        typed = !typed;
        if (typed)
            editor.SendScintilla(QsciScintilla::SCI_INSERTTEXT, static_cast<unsigned long>(position), "x");
        else
            editor.SendScintilla(QsciScintilla::SCI_DELETERANGE, static_cast<unsigned long>(position), 1L);
    }
    return typed;
}

// One character typed into the script editor until the document holds it: Scintilla's insertion,
// the link reading back the touched line, and the document's ranged change, with every entry
// list bound. The window's own reactions (command states, lists) are not part of it.
void BM_TypedCharacterReachesDocument(benchmark::State& state)
{
    TInnoScript script;
    script.LoadFromFile(SyntheticScript(int(state.range(0))));
    for (TInnoSectionList* list : script.SectionLists())
        list->Refresh();
    QsciScintilla editor;
    TScriptEditorLink link(&editor);
    link.Attach(&script);
    const int line = script.Script().count() / 2;
    const long position = editor.SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    const bool typed = TypeAndTakeBack(state, editor, position);
    if (script.Script().at(line).startsWith(QLatin1Char('x')) != typed)
        state.SkipWithError("the document did not follow the editor");
}

// The same insertion into an editor that follows no document: what QScintilla itself spends.
// Its accessibility notice counts the characters from the start of the text on every insertion
// and deletion, so this part grows with the position in the script.
void BM_EditorInsertionAlone(benchmark::State& state)
{
    TInnoScript script;
    script.LoadFromFile(SyntheticScript(int(state.range(0))));
    QsciScintilla editor;
    const QByteArray text = script.TextUtf8();
    editor.SendScintilla(QsciScintilla::SCI_APPENDTEXT, uintptr_t(text.size()), text.constData());
    const long position = editor.SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE,
                                               static_cast<unsigned long>(script.Script().count() / 2));
    TypeAndTakeBack(state, editor, position);
}

// The command states after each of 1,000 characters typed into the script editor: what the
// window spends on them per keystroke (the typing itself is not counted).
void BM_CommandStatesWhileTyping(benchmark::State& state)
{
    TfrmMain window({}, std::make_unique<TInnoPreferences>());
    window.show();
    window.Files().Load(SyntheticScript(int(state.range(0))));
    QCoreApplication::processEvents();
    QsciScintilla* editor = window.SynEditInno;
    const long position = editor->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE,
                                                static_cast<unsigned long>(editor->lines() / 2));
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            state.PauseTiming();
            editor->SendScintilla(QsciScintilla::SCI_INSERTTEXT, static_cast<unsigned long>(position), "x");
            state.ResumeTiming();
            window.UpdateCommandStates();
        }
        state.PauseTiming();
        editor->SendScintilla(QsciScintilla::SCI_DELETERANGE, static_cast<unsigned long>(position), 1000L);
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_SwitchToCodePage)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CommandStatesWhileTyping)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_EditorInsertionAlone)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TypedCharacterReachesDocument)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ModelLoadAndRefresh)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenToFilesPagePainted)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenLongLinePainted)->Arg(2)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SwitchScriptAndFilesPage)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return RunWindowBenchmarks(argc, argv);
}
