#pragma once

#include <QObject>
#include <functional>

class QWidget;
class QsciScintilla;

// The keys and mouse gestures every editor of a window handles before the editor's own
// bindings: Ctrl+"/" of the main keyboard comments or uncomments, Ctrl+Enter opens the
// #include file, Enter indents like the line above where the window says so, End toggles
// between the last non-blank character and the line end, a right click moves the caret, and
// Ctrl with the mouse wheel changes the font size (instead of the editor's own zoom); losing
// the focus is reported. It
// watches the whole application, so editors that come later (include files) are served too.
class TEditorInput final : public QObject {
    Q_OBJECT
public:
    struct THandlers {
        std::function<void(QsciScintilla*)> commentUncomment;
        std::function<void(QsciScintilla*)> openInclude;
        // Whether Enter at the caret of the editor indents the new line like the line above.
        std::function<bool(QsciScintilla*)> enterIndents;
        // One step of the wheel with Ctrl over an editor: +1 away from the user, -1 towards.
        std::function<void(int step)> fontStep;
    };
    // window: the editors served are those inside it.
    TEditorInput(QWidget* window, THandlers handlers);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QsciScintilla* EditorOf(QObject* watched) const;
    bool KeyPressed(QsciScintilla* editor, QEvent* event);

    QWidget* FWindow;
    THandlers FHandlers;
    int FWheelRest = 0; // the part of a wheel step that fine-grained wheels sent so far
};
