#include "mainwindow/ProblemMarks.h"

#include "widgets/QuietNotices.h"
#include "widgets/Scintilla.h"

#include <QString>

#include <algorithm>

namespace problemmarks {

namespace {

using Sci = QsciScintillaBase;

unsigned long u(long value)
{
    return static_cast<unsigned long>(value);
}

// Fills (or clears) the spans of one indicator, without a notice per span.
void Set(QsciScintilla* editor, int indicator, const std::vector<TSpan>& spans, bool fill)
{
    if (spans.empty())
        return;
    TQuietNotices quiet(editor, Sci::SC_MOD_CHANGEINDICATOR);
    editor->SendScintilla(Sci::SCI_SETINDICATORCURRENT, u(indicator));
    for (const TSpan& span : spans)
        editor->SendScintilla(fill ? Sci::SCI_INDICATORFILLRANGE : Sci::SCI_INDICATORCLEARRANGE, u(span.start),
                              span.end - span.start);
}

void ApplyOne(QsciScintilla* editor, int indicator, std::vector<TSpan> wanted)
{
    const std::vector<TSpan> want = Joined(std::move(wanted));
    const std::vector<TSpan> held = Held(editor, indicator);
    if (want == held)
        return;
    Set(editor, indicator, Minus(held, want), false);
    Set(editor, indicator, Minus(want, held), true);
}

} // namespace

void PrepareIndicators(QsciScintilla* editor)
{
    editor->SendScintilla(Sci::SCI_INDICSETSTYLE, kErrorIndicator, static_cast<long>(Sci::INDIC_SQUIGGLE));
    editor->SendScintilla(Sci::SCI_INDICSETFORE, kErrorIndicator, static_cast<long>(0x0000D0)); // BGR: red
    editor->SendScintilla(Sci::SCI_INDICSETSTYLE, kWarningIndicator, static_cast<long>(Sci::INDIC_SQUIGGLE));
    editor->SendScintilla(Sci::SCI_INDICSETFORE, kWarningIndicator, static_cast<long>(0x0090E0)); // orange
}

void Want(TWanted& wanted, QsciScintilla* editor, int line, const QString& text, const TProblem& problem)
{
    if (line < 0 || line >= editor->lines())
        return;
    const long start = editor->SendScintilla(Sci::SCI_POSITIONFROMLINE, u(line));
    int first = std::clamp(problem.column - 1, 0, int(text.size()));
    int end = problem.endColumn > problem.column ? std::clamp(problem.endColumn - 1, first, int(text.size())) : int(text.size());
    if (end <= first) { // an empty line or a column past its end: mark what there is
        first = 0;
        end = int(text.size());
    }
    // A line the editor shows in part ends before the document's.
    const long lineEnd = editor->SendScintilla(Sci::SCI_GETLINEENDPOSITION, u(line));
    const long from = std::min(lineEnd, start + long(QStringView(text).left(first).toUtf8().size()));
    const long length = std::min(lineEnd - from, long(QStringView(text).mid(first, end - first).toUtf8().size()));
    if (length <= 0)
        return;
    (problem.IsError() ? wanted.errors : wanted.warnings).push_back({from, from + length});
}

void Apply(QsciScintilla* editor, TWanted wanted)
{
    ApplyOne(editor, kErrorIndicator, std::move(wanted.errors));
    ApplyOne(editor, kWarningIndicator, std::move(wanted.warnings));
}

std::vector<TSpan> Held(QsciScintilla* editor, int indicator)
{
    std::vector<TSpan> held;
    const long length = editor->SendScintilla(Sci::SCI_GETLENGTH);
    for (long at = 0; at < length;) {
        // The end of the run at `at`; 0 when the indicator marks nothing at all.
        const long end = editor->SendScintilla(Sci::SCI_INDICATOREND, u(indicator), at);
        if (end <= at)
            break;
        if (editor->SendScintilla(Sci::SCI_INDICATORVALUEAT, u(indicator), at) != 0) {
            if (!held.empty() && held.back().end == at)
                held.back().end = end;
            else
                held.push_back({at, end});
        }
        at = end;
    }
    return held;
}

std::vector<TSpan> Joined(std::vector<TSpan> spans)
{
    std::sort(spans.begin(), spans.end(), [](const TSpan& a, const TSpan& b) { return a.start < b.start; });
    std::vector<TSpan> joined;
    for (const TSpan& span : spans) {
        if (span.end <= span.start)
            continue;
        if (!joined.empty() && span.start <= joined.back().end)
            joined.back().end = std::max(joined.back().end, span.end);
        else
            joined.push_back(span);
    }
    return joined;
}

std::vector<TSpan> Minus(const std::vector<TSpan>& from, const std::vector<TSpan>& taken)
{
    std::vector<TSpan> rest;
    size_t first = 0;
    for (const TSpan& span : from) {
        while (first < taken.size() && taken[first].end <= span.start)
            ++first;
        long at = span.start;
        for (size_t k = first; k < taken.size() && taken[k].start < span.end; ++k) {
            if (taken[k].start > at)
                rest.push_back({at, taken[k].start});
            at = std::max(at, taken[k].end);
        }
        if (at < span.end)
            rest.push_back({at, span.end});
    }
    return rest;
}

} // namespace problemmarks
