#pragma once

class QsciScintilla;

// Many carets and selections in one editor: Ctrl+click adds a caret, Alt+drag and Alt+Shift+arrows
// select a column, and typing, deleting and pasting reach every selection at once, as one undo
// step. The text goes through the editor's own modification notices, once per selection, so
// whatever follows the editor (the document link, the lexer) sees each change.
namespace multipleselection {

// Turns the editor's multiple selection on.
void Enable(QsciScintilla* editor);

// With an empty selection: selects the word at the caret. Otherwise adds the next occurrence of
// the main selection's text (letter case counts; a selection that started as a word finds whole
// words only), after it and then from the top, leaving out what is selected already; the new
// selection becomes the main one and is scrolled into view. False when there was none to add.
bool AddNextOccurrence(QsciScintilla* editor);

// Selects every occurrence of the main selection's text (of the word at the caret when nothing is
// selected), the main selection staying the main one. Gives the number of selections.
int SelectAllOccurrences(QsciScintilla* editor);

} // namespace multipleselection
