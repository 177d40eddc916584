#include "mainwindow/EditorInput.h"

#include "mainwindow/EditorCommands.h"
#include "widgets/Scintilla.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

TEditorInput::TEditorInput(QWidget* window, THandlers handlers)
    : QObject(window)
    , FWindow(window)
    , FHandlers(std::move(handlers))
{
    qApp->installEventFilter(this);
}

QsciScintilla* TEditorInput::EditorOf(QObject* watched) const
{
    auto* editor = qobject_cast<QsciScintilla*>(watched);
    if (!editor)
        editor = watched ? qobject_cast<QsciScintilla*>(watched->parent()) : nullptr; // its viewport
    return editor && editor->window() == FWindow ? editor : nullptr;
}

bool TEditorInput::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        if (QsciScintilla* editor = qobject_cast<QsciScintilla*>(watched); editor && EditorOf(editor))
            return KeyPressed(editor, event);
        break;
    case QEvent::Wheel: {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (!(wheel->modifiers() & Qt::ControlModifier) || !EditorOf(watched))
            break;
        // Whole steps only: a fine-grained wheel sends parts of one.
        FWheelRest += wheel->angleDelta().y();
        while (std::abs(FWheelRest) >= QWheelEvent::DefaultDeltasPerStep) {
            const int step = FWheelRest > 0 ? 1 : -1;
            FWheelRest -= step * QWheelEvent::DefaultDeltasPerStep;
            FHandlers.fontStep(step);
        }
        return true;
    }
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        QsciScintilla* editor = mouse->button() == Qt::RightButton ? EditorOf(watched) : nullptr;
        if (editor && watched == editor->viewport())
            EditorCommands::MoveCaretToPoint(editor, mouse->position().toPoint());
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

bool TEditorInput::KeyPressed(QsciScintilla* editor, QEvent* event)
{
    auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    const bool keypad = key->modifiers() & Qt::KeypadModifier;
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool alt = modifiers & Qt::AltModifier;
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;

    // The "/" key of the main keyboard, which also carries "?", and the keypad's. The keypad's
    // has its window-wide shortcut too, but on X11 that one never sees the key while an editor
    // has the focus: the editor claims Ctrl+"/" for itself (a caret move).
    if (ctrl && !alt && (key->key() == Qt::Key_Slash || (key->key() == Qt::Key_Question && !keypad))) {
        FHandlers.commentUncomment(editor);
        return true;
    }
    if (ctrl && !alt && enter) {
        FHandlers.openInclude(editor);
        return true;
    }
    // A Ctrl chord runs its command or does nothing; it never types. The editor inserts the text of
    // any key it has no binding for, and Ctrl+0 or Ctrl+"," carry "0" and ",": the key goes on to
    // the editor without its text. Ctrl+Alt is left alone: Windows keyboards type with AltGr.
    if (ctrl && !alt && !key->text().isEmpty()) {
        QKeyEvent bare(key->type(), key->key(), key->modifiers(), key->nativeScanCode(), key->nativeVirtualKey(),
                       key->nativeModifiers(), QString(), key->isAutoRepeat(), key->count());
        QCoreApplication::sendEvent(editor, &bare);
        return true;
    }
    if (editor->isReadOnly())
        return false;
    // An open completion list takes Return (its item goes in) and End (its last item) itself.
    if (editor->SendScintilla(QsciScintillaBase::SCI_AUTOCACTIVE) != 0)
        return false;
    if (enter && !ctrl && !alt && FHandlers.enterIndents(editor)) {
        EditorCommands::NewLineIndented(editor);
        return true;
    }
    if (key->key() == Qt::Key_End && (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier)) {
        EditorCommands::EndKey(editor, modifiers == Qt::ShiftModifier);
        return true;
    }
    return false;
}
