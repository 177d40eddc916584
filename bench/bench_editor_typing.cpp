// Typing into the script editor (or the [Code] editor) of the whole window, as a user would: each of 1,000 characters
// goes through the key handling, QScintilla, the link to the document, the colouring of the
// painted lines and the command states; the section and routine lists are rebuilt after every
// 20 characters (their idle timer fires about once a second, a fast typist's 20 characters).
// Beside it, the same keys into a bare QScintilla holding the same text: the editor's own cost.
// (QScintilla as packaged counts the characters from the start of the text on every insertion
// and caret move for screen readers, which made that cost grow with the text; the widget built
// from source, cmake/QScintilla.cmake, does so only while an assistive tool listens.)
#include "BenchMain.h"
#include "ScriptGenerator.h"

#include "mainwindow/CompileCommands.h"
#include "mainwindow/FileTabs.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/ScriptFileCommands.h"
#include "mainwindow/SideLists.h"
#include "model/IncludeDocument.h"
#include "model/ScriptSession.h"
#include "mainwindow/PageTable.h"
#include "model/InnoScript.h"
#include "preferences/InnoPreferences.h"
#include "widgets/MultipleSelection.h"
#include "widgets/Scintilla.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <ctime>

namespace {

constexpr int kCharacters = 1000;
constexpr int kCharactersPerListRebuild = 20;

void TypeCharacter(QsciScintilla* editor)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(editor, &press);
    QApplication::sendEvent(editor, &release);
}

// The line where the typing happens: the middle of [Files], or the middle of [Code].
int TypingLine(QsciScintilla* editor, bool inCode)
{
    const int lines = editor->lines();
    if (!inCode)
        return lines / 4;
    for (int line = lines - 1; line >= 0; --line)
        if (editor->text(line).startsWith(QLatin1String("[Code]")))
            return line + (lines - line) / 2;
    return lines - 2;
}

void Report(benchmark::State& state)
{
    state.counters["per_char"] = benchmark::Counter(double(state.iterations()) * kCharacters,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_TypingIntoTheWindow(benchmark::State& state)
{
    const bool inCode = state.range(1) != 0;
    const bool codePage = state.range(2) != 0;
    TfrmMain window({}, std::make_unique<TInnoPreferences>());
    window.resize(1100, 760);
    window.show();
    window.Files().Load(SyntheticScript(int(state.range(0))));
    if (codePage)
        window.SelectNavigationEntry(window.NavigationEntry(TPageId::pageCode));
    QCoreApplication::processEvents();
    QsciScintilla* editor = codePage ? window.SynEditPascal : window.SynEditInno;
    editor->setFocus();
    const int line = codePage ? editor->lines() / 2 : TypingLine(editor, inCode);
    const int documentLine = codePage ? -1 : line;
    for (auto _ : state) {
        state.PauseTiming();
        editor->setCursorPosition(line, 2);
        editor->setFirstVisibleLine(std::max(0, line - 10));
        QCoreApplication::processEvents();
        state.ResumeTiming();
        for (int i = 1; i <= kCharacters; ++i) {
            TypeCharacter(editor);
            QCoreApplication::processEvents(); // the typed line coloured and painted, queued requests
            if (i % kCharactersPerListRebuild == 0 && !QMetaObject::invokeMethod(window.Timer1, "timeout"))
                state.SkipWithError("the lists' timer cannot be fired");
        }
        state.PauseTiming();
        const QString typed = documentLine >= 0 ? window.SelectedScript()->Script().at(documentLine) : QString();
        if (documentLine >= 0 ? typed.count(QLatin1Char('x')) < kCharacters
                              : !window.SelectedScript()->Text().contains(QString(kCharacters, QLatin1Char('x'))))
            state.SkipWithError("the document did not follow the editor");
        editor->setSelection(line, 2, line, 2 + kCharacters);
        editor->removeSelectedText();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    Report(state);
}

void BM_TypingIntoBareEditor(benchmark::State& state)
{
    TInnoScript script;
    script.LoadFromFile(SyntheticScript(int(state.range(0))));
    QsciScintilla editor;
    editor.setUtf8(true);
    editor.resize(800, 600);
    editor.show();
    const QByteArray text = script.TextUtf8();
    editor.SendScintilla(QsciScintilla::SCI_APPENDTEXT, uintptr_t(text.size()), text.constData());
    const int line = TypingLine(&editor, state.range(1) != 0);
    for (auto _ : state) {
        state.PauseTiming();
        editor.setCursorPosition(line, 2);
        state.ResumeTiming();
        for (int i = 0; i < kCharacters; ++i) {
            TypeCharacter(&editor);
            QCoreApplication::processEvents();
        }
        state.PauseTiming();
        editor.setSelection(line, 2, line, 2 + kCharacters);
        editor.removeSelectedText();
        state.ResumeTiming();
    }
    Report(state);
}

// A word that occurs 10,000 times, on 10,000 [Files] lines of a script of the given size: every
// occurrence selected (Ctrl+Shift+L) and one character typed into all of them, until the document
// holds it everywhere; the selection is undone between runs.
// The completion list that two letters of a word open in the [Code] page's editor, from the key to
// the list on screen: the script's own routines (the synthetic script declares one every five
// [Code] lines, "CheckN") and the support functions that start alike ("Ch") or none ("Qz").
void BM_CompletionListInTheWindow(benchmark::State& state)
{
    const bool matches = state.range(1) != 0;
    TfrmMain window({}, std::make_unique<TInnoPreferences>());
    window.resize(1100, 760);
    window.show();
    window.Files().Load(SyntheticScript(int(state.range(0))));
    window.SelectNavigationEntry(window.NavigationEntry(TPageId::pageCode));
    QCoreApplication::processEvents();
    QsciScintilla* editor = window.SynEditPascal;
    editor->setFocus();
    const int line = editor->lines() / 2;
    const QString word = matches ? QStringLiteral("Ch") : QStringLiteral("Qz");
    for (auto _ : state) {
        state.PauseTiming();
        editor->setCursorPosition(line, 2);
        editor->insert(QStringLiteral(" "));
        editor->setCursorPosition(line, 3);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        for (const QChar c : word) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(editor, &press);
        }
        QCoreApplication::processEvents();
        state.PauseTiming();
        const bool shown = editor->SendScintilla(QsciScintilla::SCI_AUTOCACTIVE) != 0;
        if (shown != matches)
            state.SkipWithError(matches ? "no completion list" : "a completion list with nothing to offer");
        editor->SendScintilla(QsciScintilla::SCI_AUTOCCANCEL);
        editor->setSelection(line, 2, line, 3 + int(word.size()));
        editor->removeSelectedText();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

void BM_TypeIntoAllOccurrences(benchmark::State& state)
{
    constexpr int kOccurrences = 10000;
    const int lines = int(state.range(0));
    QByteArray text = "[Setup]\r\nAppName=Occurrences\r\n[Files]\r\n";
    for (int i = 0; i < kOccurrences; ++i)
        text += "Source: \"file" + QByteArray::number(i) + ".txt\"; DestDir: \"{app}\\Target\"\r\n";
    for (int i = kOccurrences; i < lines; ++i)
        text += "; filler line " + QByteArray::number(i) + "\r\n";
    const QString path = SyntheticScriptFolder() + QStringLiteral("/occurrences.iss");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        state.SkipWithError("cannot write the script");
    file.close();
    TfrmMain window({}, std::make_unique<TInnoPreferences>());
    window.resize(1100, 760);
    window.show();
    window.Files().Load(path);
    QCoreApplication::processEvents();
    QsciScintilla* editor = window.SynEditInno;
    editor->setFocus();
    const QString target = QStringLiteral("Target");
    double undoSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const int column = int(editor->text(3).indexOf(target));
        editor->setSelection(3, column, 3, column + int(target.size()));
        QCoreApplication::processEvents();
        state.ResumeTiming();
        const int selections = multipleselection::SelectAllOccurrences(editor);
        TypeCharacter(editor);
        QCoreApplication::processEvents();
        state.PauseTiming();
        if (selections != kOccurrences)
            state.SkipWithError("not every occurrence was selected");
        if (window.SelectedScript()->Text().count(QStringLiteral("\\x\"")) != kOccurrences)
            state.SkipWithError("the document did not take the character everywhere");
        const std::clock_t undoStart = std::clock();
        editor->undo();
        QCoreApplication::processEvents();
        undoSeconds += double(std::clock() - undoStart) / CLOCKS_PER_SEC;
        state.ResumeTiming();
    }
    // The one undo step that takes the character back from every occurrence, CPU time per run.
    state.counters["undo_ms"] = benchmark::Counter(undoSeconds * 1000, benchmark::Counter::kAvgIterations);
}

} // namespace

// Arguments: script lines, whether the typing happens in [Code] (1) or in [Files] (0), and
// whether into the script editor (0) or the [Code] page's editor (1).
BENCHMARK(BM_TypingIntoTheWindow)
    ->Args({10000, 0, 0})->Args({100000, 0, 0})->Args({10000, 1, 0})->Args({100000, 1, 0})
    ->Args({10000, 1, 1})->Args({100000, 1, 1})
    ->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_TypingIntoBareEditor)
    ->Args({10000, 0})->Args({100000, 0})->Args({10000, 1})->Args({100000, 1})
    ->Unit(benchmark::kMillisecond)->Iterations(2);

BENCHMARK(BM_CompletionListInTheWindow)
    ->Args({10000, 1})->Args({100000, 1})->Args({100000, 0})->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_TypeIntoAllOccurrences)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    return RunWindowBenchmarks(argc, argv);
}
