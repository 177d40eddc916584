#pragma once

class QsciScintilla;

// The main caret's 0-based line and character index in it, as QsciScintilla::getCursorPosition
// gives them. That counts the characters before the caret one message at a time, which on a long
// line costs more than the keystroke that moved the caret; a line that is plain ASCII up to the
// caret is counted from its bytes.
void CaretPosition(const QsciScintilla* editor, int& line, int& index);

// The main caret's 0-based line alone.
int CaretLine(const QsciScintilla* editor);
