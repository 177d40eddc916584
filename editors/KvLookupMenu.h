#pragma once

#include <QList>
#include <QWidget>

class QAction;

// The drop-down menu of a lookup combo: a pop-up of items laid out in columns, where an item
// may start a new column. A caption starting with "RED|" is drawn in red (unless highlighted)
// without that prefix. Items are actions; choosing one hides the menu, then triggers the action.
class TKvLookupMenu final : public QWidget {
    Q_OBJECT
public:
    explicit TKvLookupMenu(QWidget* parent = nullptr);

    void Clear();
    QAction* AddItem(const QString& caption, bool newColumn = false);
    QAction* AddSeparator();
    QList<QAction*> Items() const;
    // Where an item is drawn, in the menu's coordinates.
    QRect ItemRect(int index) const;
    int Highlighted() const { return FHighlighted; }

    // Shows the menu with its top left corner at a global position.
    void Popup(const QPoint& globalPos);

    QSize sizeHint() const override;

Q_SIGNALS:
    void triggered(QAction* item);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    struct TItem {
        QAction* action;
        bool newColumn;
    };
    void Layout();
    int ItemAt(const QPoint& pos) const;
    bool Selectable(int index) const;
    void MoveHighlight(int step);
    void Activate(int index);

    QList<TItem> FItems;
    QList<QRect> FRects;
    QSize FSize;
    int FHighlighted = -1;
};
