#pragma once

#include "model/ScriptLines.h"

#include <functional>
#include <utility>

class QsciScintilla;

// The editor's text as lines, by byte positions: what both editor links read and write.
namespace editorlines {

long Send(QsciScintilla* editor, unsigned int message, unsigned long wParam = 0, long lParam = 0);
long LineCount(QsciScintilla* editor);
// The byte position where the line starts; the end of the text for the line after the last.
long LineStart(QsciScintilla* editor, long line);
// The editor's line with its break. Its final empty line (after a final break, or of an empty
// text) is no line of the text: false.
bool ReadLine(QsciScintilla* editor, long line, TScriptLine& result);
// The lines of the text: every editor line but a final empty one.
long TextLineCount(QsciScintilla* editor);
// Puts the caret on the line at the column, or at the line's end when it is shorter.
void MoveCaret(QsciScintilla* editor, long line, long column);
// The first and the last editor line a change at position of length bytes touches. A change at
// the start of a line touches the line above too: its CR may join an LF, or part from one.
std::pair<long, long> TouchedLines(QsciScintilla* editor, int position, int length);
// Passes Scintilla's notice of a modification on: willChange(position, deletedLength) before a
// change, changed(position, insertedLength) after it; other notices are dropped.
void DispatchModification(int type, int position, int length, const std::function<void(int, int)>& willChange,
                          const std::function<void(int, int)>& changed);
void SetEolMode(QsciScintilla* editor, TLineBreak brk);
// Laying out a line takes an editor time in proportion to the whole line, seconds for one of
// megabytes, at its first paint and at each change: a line longer than this many characters is
// shown in part, and an editor showing one is read-only.
constexpr int kLongestShownLine = 64 * 1024;

// The bytes an editor holds for count lines of the document from first, each with its break. A
// line longer than `longest` characters is shown in part: its first `longest` characters and a
// note of how many more the document holds.
QByteArray LinesUtf8(const TScriptLines& lines, int first, int count, qsizetype longest = -1);
// The part of a line an editor shows, `longest` characters at most (a pair of surrogates is never
// parted), and the note that follows it when that is not all of it.
QStringView ShownPart(const QString& line, qsizetype longest);
QString CutLineNote(qsizetype hidden);
// The line as an editor shows it: whole, or its first kLongestShownLine characters and the note.
QString ShownLine(const QString& line);
// Replaces the bytes [start, end) as one undo step, touching only the bytes that differ.
void ReplaceRange(QsciScintilla* editor, long start, long end, const QByteArray& bytes);

// Lets the program change an editor the user may not; afterwards the editor is read-only as
// locked then says (the change may have brought or taken away the reason).
class TWritable {
public:
    TWritable(QsciScintilla* editor, const bool& locked);
    ~TWritable();
    TWritable(const TWritable&) = delete;
    TWritable& operator=(const TWritable&) = delete;

private:
    QsciScintilla* FEditor;
    const bool& FLocked;
};

} // namespace editorlines
