// Highlighting figures: tokenising every line of a synthetic script against the model's own load
// and refresh of it, colouring it whole in the script editor, and restyling after one keystroke
// in [Files] and in [Code] (with the number of lines the keystroke restyled).
#include "BenchMain.h"
#include "ModelBaseline.h"
#include "ScriptGenerator.h"

#include "language/ScriptTokenizer.h"
#include "language/ui/EditorHighlighting.h"
#include "language/ui/ScriptLexer.h"
#include "model/InnoScript.h"
#include "widgets/Scintilla.h"

#include <QElapsedTimer>
#include <QFile>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using B = QsciScintillaBase;

QByteArray scriptBytes(int lines)
{
    QFile f(SyntheticScript(lines));
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// The lines with their breaks, as the editor hands them to the lexer.
std::vector<QByteArrayView> splitLines(const QByteArray& text)
{
    std::vector<QByteArrayView> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            lines.emplace_back(text.constData() + start, i + 1 - start);
            start = i + 1;
        }
    }
    if (start < text.size())
        lines.emplace_back(text.constData() + start, text.size() - start);
    return lines;
}

void BM_TokenizeScript(benchmark::State& state)
{
    const QByteArray text = scriptBytes(int(state.range(0)));
    const std::vector<QByteArrayView> lines = splitLines(text);
    std::vector<TScriptToken> tokens;
    size_t count = 0;
    for (auto _ : state) {
        int lineState = ScriptTokenizer::kStartState;
        count = 0;
        for (QByteArrayView line : lines) {
            tokens.clear();
            lineState = ScriptTokenizer::TokenizeLine(line, lineState, tokens);
            count += tokens.size();
        }
        benchmark::DoNotOptimize(count);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
    state.counters["tokens"] = double(count);
}

std::unique_ptr<QsciScintilla> styledEditor(int lines)
{
    auto editor = std::make_unique<QsciScintilla>();
    editor->setUtf8(true);
    AttachScriptLexer(editor.get());
    const QByteArray text = scriptBytes(lines);
    editor->SendScintilla(B::SCI_SETTEXT, 0UL, text.constData());
    editor->SendScintilla(B::SCI_COLOURISE, 0UL, -1L);
    return editor;
}

// Colours what is not coloured yet, as painting does.
void styleRest(QsciScintilla* editor)
{
    const long styled = editor->SendScintilla(B::SCI_GETENDSTYLED);
    editor->SendScintilla(B::SCI_COLOURISE, static_cast<unsigned long>(styled), -1L);
}

// The whole script coloured again from its first line (a newly opened script).
void BM_StyleWholeScript(benchmark::State& state)
{
    auto editor = styledEditor(int(state.range(0)));
    for (auto _ : state)
        editor->SendScintilla(B::SCI_COLOURISE, 0UL, -1L);
    const auto* lexer = static_cast<TScriptLexer*>(editor->lexer());
    state.counters["lines"] = lexer->LastStyledLines();
    state.SetBytesProcessed(int64_t(state.iterations()) * editor->SendScintilla(B::SCI_GETLENGTH));
}

// The first and the last line of the section under the header.
std::pair<int, int> sectionLines(QsciScintilla* editor, const QByteArray& header)
{
    const QByteArray all = editor->text().toUtf8();
    const qsizetype at = all.indexOf("\n" + header) + 1;
    const qsizetype end = all.indexOf("\n[", at);
    auto lineOf = [&](qsizetype position) {
        return int(editor->SendScintilla(B::SCI_LINEFROMPOSITION, static_cast<unsigned long>(position)));
    };
    return {lineOf(at) + 1, end < 0 ? lineOf(all.size()) : lineOf(end)};
}

// One character typed and taken back in turn; the time is that of the restyling each causes.
// The edit itself is counted apart: QScintilla's own handling of a change grows with the
// position in the text and is no part of the lexer.
void keystroke(benchmark::State& state, const char* sectionHeader, const char* typed)
{
    auto editor = styledEditor(int(state.range(0)));
    const auto [first, last] = sectionLines(editor.get(), sectionHeader);
    const int line = (first + last) / 2;
    const long position = editor->SendScintilla(B::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line)) + 2;
    const auto* lexer = static_cast<TScriptLexer*>(editor->lexer());
    const int length = int(qstrlen(typed));
    bool inserted = false;
    int restyled = 0;
    qint64 editNanoseconds = 0;
    QElapsedTimer timer;
    for (auto _ : state) {
        timer.start();
        if (!inserted)
            editor->SendScintilla(B::SCI_INSERTTEXT, static_cast<unsigned long>(position), typed);
        else
            editor->SendScintilla(B::SCI_DELETERANGE, static_cast<unsigned long>(position), long(length));
        editNanoseconds += timer.nsecsElapsed();
        inserted = !inserted;
        timer.start();
        styleRest(editor.get());
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        restyled = qMax(restyled, lexer->LastStyledLines());
    }
    state.counters["lines_restyled"] = restyled;
    state.counters["edit_us"] = double(editNanoseconds) / 1e3 / double(qMax<int64_t>(1, state.iterations()));
}

void BM_KeystrokeInFiles(benchmark::State& state)
{
    keystroke(state, "[Files]", "x");
}

void BM_KeystrokeInCode(benchmark::State& state)
{
    keystroke(state, "[Code]", "x");
}

// An opening brace turns the rest of [Code] into a comment: every line to the next header.
void BM_OpenCommentInCode(benchmark::State& state)
{
    keystroke(state, "[Code]", "{");
}

BENCHMARK(BM_TokenizeScript)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModelLoadAndRefresh)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StyleWholeScript)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeystrokeInFiles)->Arg(100000)->UseManualTime()->Iterations(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeystrokeInCode)->Arg(100000)->UseManualTime()->Iterations(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenCommentInCode)->Arg(100000)->UseManualTime()->Iterations(100)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return RunWindowBenchmarks(argc, argv);
}
