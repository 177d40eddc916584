#include "mainwindow/CommandKeys.h"

#include <QAction>
#include <QKeyEvent>
#include <QWidget>

#include <utility>

TCommandKeys::TCommandKeys(QWidget* window, const TMainActions& actions)
    : QObject(window)
    , FWindow(window)
    , FActions(actions)
{
}

void TCommandKeys::Watch(QWidget* widget, TCommandContext context)
{
    FWatched.insert(widget, context);
    widget->installEventFilter(this);
}

bool TCommandKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && FClaimed) {
        // The key claimed below for an editor's own command: it runs instead of reaching the editor.
        const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
        QAction* claimed = std::exchange(FClaimed, nullptr);
        if (claimed->shortcut() == pressed && claimed->isEnabled()) {
            claimed->trigger();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
    if (event->type() != QEvent::ShortcutOverride)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const QKeySequence pressed(key->keyCombination());
    const TCommandContext focused = FWatched.value(watched, TCommandContext::Any);
    FClaimed = nullptr;
    // A command whose shortcut is its widget's alone shares its key with a window command (Ctrl+F2
    // toggles a bookmark in an editor and opens the preprocessor's help elsewhere): in a widget it
    // fits, it takes the key first, through the key press, so Qt never sees two shortcuts.
    for (QAction* action : FWindow->actions()) {
        if (action->shortcutContext() == Qt::WidgetShortcut && action->isEnabled() && action->shortcut() == pressed
            && FActions.FitsFocus(action, focused) && focused != TCommandContext::Any) {
            FClaimed = action;
            event->accept();
            return true;
        }
    }
    for (QAction* action : FWindow->actions()) {
        if (action->shortcutContext() == Qt::WidgetShortcut)
            continue;
        if (!action->isEnabled() || action->shortcut().isEmpty() || action->shortcut() != pressed)
            continue;
        if (FActions.FitsFocus(action, focused)) {
            // Not claimed by the widget: the window's shortcut runs.
            event->ignore();
            return true;
        }
        // Claimed by the widget: it gets the key as a key press, the command does not run.
        event->accept();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
