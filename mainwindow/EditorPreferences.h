#pragma once

class QsciScintilla;
class TInnoPreferences;

// Which highlighter an editor gets: the [Code] editor's Pascal one, or the script's (the script
// editor and the include editors).
enum class TEditorKind { Script, Code };

// The editor font size that Ctrl and the mouse wheel can reach.
constexpr int kMinEditorFontSize = 6;
constexpr int kMaxEditorFontSize = 20;

// Gives an editor the preferences' look and its fixed behaviour: column selection with Alt, drag
// and drop, no automatic indentation of its own, scrolling past the last line, Backspace in the
// leading blanks going back one indentation step, Tab and Shift+Tab indenting the selected lines
// (typing spaces when the preferences ask for them), the background and active-line colours,
// the font and the tab width.
void ApplyEditorPreferences(QsciScintilla* editor, const TInnoPreferences& preferences, TEditorKind kind);
