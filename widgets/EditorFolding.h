#pragma once

class QsciScintilla;

// The fold margin and the fold commands of an editor whose lexer sets the fold levels as it
// styles (language/ui/LineStateLexer). Folds live in the editor only: the text never changes.
namespace editorfolding {

constexpr int kFoldMargin = 2;

// Shows the fold margin (boxes that open and close each fold with a click) or hides it and
// opens every fold, so that no line stays hidden without a way to show it.
void ShowFoldMargin(QsciScintilla* editor, bool show);
// Closes every fold, the inner ones too: opening a section shows its routines closed.
void FoldAll(QsciScintilla* editor);
// Opens every fold.
void UnfoldAll(QsciScintilla* editor);

} // namespace editorfolding
