#pragma once

#include <QList>

class QsciScintilla;

// Bookmarks of an editor: a mark in the symbol margin on each bookmarked line. Scintilla keeps a
// mark on its line while lines are typed or deleted above it, so the bookmarks follow the edits;
// the text itself never holds them.
namespace editorbookmarks {

constexpr int kMarker = 20;
constexpr int kMargin = 1;

// Defines the mark and shows it in the symbol margin, where a click toggles it unless
// marginToggles is false (the caller then answers the editor's marginClicked itself).
void Enable(QsciScintilla* editor, bool marginToggles = true);
bool Has(QsciScintilla* editor, int line);
// Sets the bookmark on the line, or takes it off when there is one.
void Toggle(QsciScintilla* editor, int line);
// The bookmarked lines (0-based), in order.
QList<int> Lines(QsciScintilla* editor);
// Replaces the bookmarks by those lines; lines past the text are left out.
void SetLines(QsciScintilla* editor, const QList<int>& lines);
void Clear(QsciScintilla* editor);
// The next bookmarked line after the line (from the first one again after the last), the one
// before it (from the last one again); -1 when there is none.
int Next(QsciScintilla* editor, int line);
int Previous(QsciScintilla* editor, int line);
// Puts the caret at the start of the line and shows it (opening a fold that hides it).
void GoToLine(QsciScintilla* editor, int line);

} // namespace editorbookmarks
