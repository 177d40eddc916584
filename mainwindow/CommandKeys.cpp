#include "mainwindow/CommandKeys.h"

#include <QAction>
#include <QKeyEvent>
#include <QWidget>

TCommandKeysFirst::TCommandKeysFirst(QWidget* window)
    : QObject(window)
    , FWindow(window)
{
}

void TCommandKeysFirst::Watch(QWidget* editor)
{
    editor->installEventFilter(this);
}

bool TCommandKeysFirst::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ShortcutOverride)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const QKeySequence pressed(key->keyCombination());
    for (const QAction* action : FWindow->actions()) {
        if (action->isEnabled() && !action->shortcut().isEmpty() && action->shortcut() == pressed) {
            // Not claimed: the window's shortcut runs.
            event->ignore();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
