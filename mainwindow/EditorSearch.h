#pragma once

#include "editors/InnoBaseForm.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

class QsciScintilla;
class QWidget;

// The search settings, kept for the whole run and shared by every editor.
struct TSearchState {
    QString searchText;
    QString searchTextHistory; // one entry a line, newest first
    QString replaceText;
    QString replaceTextHistory;
    bool backwards = false;
    bool caseSensitive = false;
    bool fromCaret = true;
    bool inSelection = false;
    bool wholeWords = false;
    bool regularExpression = false;
};

// Find and replace in an editor through the editor's own search engine: the search dialogs ask for
// the settings, and Find Next or Previous searches again with them. A search that finds nothing
// beeps and collapses the selection; a search does not wrap around the end of the text.
// Regular expressions are ECMAScript ones; a replacement refers to the match as \0 and to its
// groups as \1 to \9.
class TEditorSearch final : public QObject {
    Q_OBJECT
public:
    // window: the parent of the dialogs and message boxes, and the owner.
    TEditorSearch(QWidget* window, const TFormContext& context);

    // Asks for the search (or search and replace) settings and, on OK, searches once.
    void ShowSearchDialog(QsciScintilla* editor, bool replace);
    // Searches for the next (or previous) occurrence, or replaces every occurrence in the scope at
    // once as one undo step. The scope is the selection when "selected text only" is on (and text
    // is selected), else the text from the caret on (or up to it, backwards), or the whole text
    // for the first search after the dialog when "from caret" is off.
    void SearchAgain(QsciScintilla* editor, bool replace, bool backwards);

    const TSearchState& State() const { return FState; }

private:
    // The text the dialog proposes: the selection within one line, else the word at the caret.
    static QString ProposedText(QsciScintilla* editor);
    // Whether the expression can be used; says why not to the user.
    bool CheckExpression() const;
    int SearchFlags() const;
    bool Find(QsciScintilla* editor, long start, long end, bool backwards) const;
    // A match in [start, end) of the text and what replaces it.
    struct TMatch {
        long start = 0;
        long end = 0;
        QByteArray replacement;
    };
    // Every match in the range, none overlapping, before anything is replaced.
    QList<TMatch> FindAll(QsciScintilla* editor, long start, long end) const;
    // The replacement of the last regular-expression match, its groups filled in.
    static QByteArray Substituted(QsciScintilla* editor, const TMatch& match, const QByteArray& replacement);
    int ReplaceAll(QsciScintilla* editor, long start, long end) const;

    QWidget* FWindow;
    TFormContext FContext;
    TSearchState FState;
    bool FSearchFromCaret = true; // false only for the first search after a dialog asked so
};
