#pragma once

#include <QObject>
#include <QString>

class QListWidget;
class QsciScintilla;

// Ctrl and the mouse over the [Code] editor: a word naming a routine of the list beside the editor
// becomes a link (underlined, with the hand pointer), and releasing the left button on it puts
// the routine's declaration at the top, the caret at its start.
class TCodeLink final : public QObject {
    Q_OBJECT
public:
    TCodeLink(QsciScintilla* editor, QListWidget* routines);

    // The routine name under the mouse while Ctrl is held; empty when there is none.
    QString Link() const { return FCodeLink; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MouseMoved(const QPoint& position, bool ctrl);
    void Released();
    void ShowLink(long start, long end);

    QsciScintilla* FEditor;
    QListWidget* FRoutines;
    QString FCodeLink;
};
