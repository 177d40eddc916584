#pragma once

#include "mainwindow/MainActions.h"

#include <QHash>
#include <QObject>

class QAction;
class QWidget;

// Routes a key pressed in a list or a text editor: the window's enabled command with that
// shortcut runs when its context fits the widget (an editor would otherwise claim every key it
// has a binding for, such as Ctrl+L); when the context does not fit (Ctrl+Up is Move Up in a
// list, a scroll in an editor), the widget keeps the key. A disabled command leaves the key to
// the widget too.
class TCommandKeys final : public QObject {
    Q_OBJECT
public:
    // window: the widget whose actions carry the shortcuts; actions: their contexts.
    TCommandKeys(QWidget* window, const TMainActions& actions);
    // Routes the keys of a widget of the given context.
    void Watch(QWidget* widget, TCommandContext context);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* FWindow;
    const TMainActions& FActions;
    QHash<QObject*, TCommandContext> FWatched;
    QAction* FClaimed = nullptr; // the command the next key press runs
};
