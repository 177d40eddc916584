#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

class QPoint;
class QsciScintilla;

// A caret or selection end as a line and a column counted in characters, so that it can be put
// back on the same line and column after the line's text changed.
struct TEditorPlace {
    int line = 0;
    int column = 0;
};

// The text commands of the editors. Each works on the editor alone and makes its change as one
// undo step; the script editor's link carries it to the document.
namespace EditorCommands {

TEditorPlace PlaceOf(QsciScintilla* editor, long position);
// The position of a place, limited to the existing lines and to the end of its line.
long PositionOf(QsciScintilla* editor, TEditorPlace place);
TEditorPlace CaretPlace(QsciScintilla* editor);
// A line's text without its line break, as the editor holds it (UTF-8).
QByteArray LineBytes(QsciScintilla* editor, int line);

// The comment marker of each line of [first, last].
using TCommentMarkers = std::function<QList<QByteArray>(int first, int last)>;
// Comments the handled lines (from the selection's first line to its last, without a last line
// the selection only touches at column 1) with each line's marker, or uncomments them when
// every one is commented or blank. Without a selection the caret then moves one line down, so
// repeated use walks down the lines.
void CommentUncomment(QsciScintilla* editor, const TCommentMarkers& markersOf);
// Puts tab-width spaces in front of every line the selection touches (its last line too).
void BlockIndent(QsciScintilla* editor);
// Takes tab-width spaces, or else all leading blanks, from every line the selection touches.
void BlockUnindent(QsciScintilla* editor);
// Puts the caret on a 1-based line (limited to the lines there are), keeping its column.
void GotoLine(QsciScintilla* editor, int line);
// Replaces the selection by the text, as typed: each carriage return starts a new line with the
// indentation of the line the text starts on (a backspace right after it takes one character
// off); line feeds are dropped. The first "<" ... ">" of the text ends up selected, else the
// caret stands after the text.
void InsertGeneratedCode(QsciScintilla* editor, QString text);
// Starts a new line at the caret indented like the line above it.
void NewLineIndented(QsciScintilla* editor);
// The End key: to the line's last non-blank character, or from there to the line's end.
void EndKey(QsciScintilla* editor, bool extendSelection);
// A right click outside the selection moves the caret there (the context menu then acts there).
void MoveCaretToPoint(QsciScintilla* editor, const QPoint& viewportPoint);

} // namespace EditorCommands
