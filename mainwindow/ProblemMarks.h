#pragma once

#include "checks/Problem.h"

#include <vector>

class QsciScintilla;
class QString;

// The squiggles under the problems in an editor: red for errors, orange for warnings and hints.
// Scintilla moves them with the text, so after an edit most of them stand where they belong:
// Apply reads the ones the editor holds and fills and clears only where they differ from the
// wanted ones, which ends exactly as clearing all and marking every problem again would.
namespace problemmarks {

// Scintilla's indicators for the squiggles, above the ones the lexers and searches use.
constexpr int kErrorIndicator = 28;
constexpr int kWarningIndicator = 29;

// A byte range of the editor's text, [start, end).
struct TSpan {
    long start;
    long end;
    friend bool operator==(const TSpan&, const TSpan&) = default;
};

// The squiggles wanted in one editor, by indicator.
struct TWanted {
    std::vector<TSpan> errors;
    std::vector<TSpan> warnings;
};

void PrepareIndicators(QsciScintilla* editor);
// Adds the problem's columns (1-based, end exclusive; the whole line when none) of the editor's
// line, whose text is `text`, to what is wanted; nothing for a line the editor lacks.
void Want(TWanted& wanted, QsciScintilla* editor, int line, const QString& text, const TProblem& problem);
// Marks exactly what is wanted, touching only the ranges that differ from the marks held.
void Apply(QsciScintilla* editor, TWanted wanted);
// The squiggles of an indicator the editor holds, in order, touching ones joined.
std::vector<TSpan> Held(QsciScintilla* editor, int indicator);
// The spans of a set of ranges, sorted and with overlapping or touching ones joined.
std::vector<TSpan> Joined(std::vector<TSpan> spans);
// What of `from` lies outside `taken`; both sorted and joined.
std::vector<TSpan> Minus(const std::vector<TSpan>& from, const std::vector<TSpan>& taken);

} // namespace problemmarks
