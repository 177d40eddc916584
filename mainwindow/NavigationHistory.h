#pragma once

#include "mainwindow/PageTable.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

class ICommandWindow;
class QsciScintilla;
class TFileTabs;

// Back and forward through the places the caret jumped from (Alt+Left, Alt+Right, the mouse's
// back and forward buttons). A jump is a move of the caret by many lines that no key or edit in
// the editor made (Go to Line, Find, a click far away, a list or Problems row, a bookmark), or a
// change to another editor (a file tab, the [Code] page). Each place is a mark on its line, so
// lines typed or deleted above it move it along; a [Code] place is kept on the script's line
// underneath, as the [Code] editor is the script's lines shown again.
class TNavigationHistory final : public QObject {
    Q_OBJECT
public:
    static constexpr int kMarker = 23;    // invisible: shown in no margin
    static constexpr int kFarLines = 10;  // a move of this many lines or more is a jump
    static constexpr int kMaxPlaces = 100;

    TNavigationHistory(ICommandWindow& window, TFileTabs& tabs, QsciScintilla* scriptEditor, QsciScintilla* codeEditor);
    ~TNavigationHistory() override;

    // Records where the caret of the active editor is, before a command moves it.
    void Jumping();
    bool CanGoBack() const { return !FBack.isEmpty(); }
    bool CanGoForward() const { return !FForward.isEmpty(); }
    void GoBack();
    void GoForward();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TPlace {
        TPageId page = TPageId::pageScript;
        QPointer<QsciScintilla> editor; // the script editor for a [Code] place
        int handle = -1;                // its mark
        int column = 0;
    };
    struct TCaret {
        int line = 0;
        int column = 0;
        bool keyOrEdit = false; // a key or an edit moved it since it was last seen
    };

    void Watch(QsciScintilla* editor);
    void CaretMoved(QsciScintilla* editor, int line, int column);
    void FocusedEditor(QsciScintilla* editor);
    TPlace PlaceAt(QsciScintilla* editor, int line, int column) const;
    TPlace CurrentPlace() const;
    void Push(QList<TPlace>& stack, const TPlace& place);
    void Drop(const TPlace& place) const;
    // The place's line in its editor (shown line for [Code]); -1 when it is gone.
    int LineOf(const TPlace& place) const;
    bool Same(const TPlace& a, const TPlace& b) const;
    void Go(const TPlace& place);
    void Step(QList<TPlace>& from, QList<TPlace>& to);
    void UpdateCommands();

    ICommandWindow& FWindow;
    TFileTabs& FTabs;
    QsciScintilla* FScriptEditor;
    QsciScintilla* FCodeEditor;
    QList<TPlace> FBack;
    QList<TPlace> FForward;
    QHash<QsciScintilla*, TCaret> FCarets;
    QPointer<QsciScintilla> FFocused; // the editor that had the focus last
    bool FGoing = false;              // the history itself moves the caret
};
