#pragma once

#include <QColor>

class QsciScintilla;

// How an editor shows its text, as the preferences choose it.
struct TEditorView {
    bool folding = true;
    bool wordWrap = false;
    bool whitespace = false; // blanks shown as dots and arrows
    bool lineEnds = false;   // line breaks shown as CR, LF
    bool indentationGuides = true;
    bool occurrences = true; // the other occurrences of the selected word marked
    bool braceMatching = true;
    bool changeHistory = true; // the changed lines marked in a margin
};

// The colours of what an editor draws besides the text, for a light or a dark window.
struct TEditorColors {
    QColor margin, marginText, foldMargin, foldMarks, caret, selection, whitespace, guide, braceMatch, braceBad,
        occurrence, caretLine;
    static TEditorColors ForTheme(bool dark);
};

// Gives the editor the view, the colours and the behaviour every editor shares: many carets and
// selections, move and duplicate line keys, Home to the first non-blank character of the line (of
// the wrapped part with word wrap on).
void ApplyEditorView(QsciScintilla* editor, const TEditorView& view, const TEditorColors& colors);
