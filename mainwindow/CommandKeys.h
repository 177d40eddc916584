#pragma once

#include <QObject>

class QWidget;

// Gives the window's enabled commands their keys before a text editor's own key bindings: an
// editor claims every key it has a binding for (Ctrl+L, Ctrl+D, Ctrl+Up...), which would keep a
// window shortcut from running. A disabled command leaves the key to the editor.
class TCommandKeysFirst final : public QObject {
    Q_OBJECT
public:
    // window: the widget whose actions carry the shortcuts.
    explicit TCommandKeysFirst(QWidget* window);
    // Installs the filter on an editor.
    void Watch(QWidget* editor);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* FWindow;
};
