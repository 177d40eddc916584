#include "mainwindow/CommandKeys.h"

#include <QAction>
#include <QKeyEvent>
#include <QWidget>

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
    if (event->type() != QEvent::ShortcutOverride)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const QKeySequence pressed(key->keyCombination());
    const TCommandContext focused = FWatched.value(watched, TCommandContext::Any);
    for (QAction* action : FWindow->actions()) {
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
