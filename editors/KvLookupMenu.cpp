#include "editors/KvLookupMenu.h"

#include "editors/MessageBoxes.h"

#include <QAction>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>

namespace {

const QLatin1String kRedPrefix("RED|");
constexpr int kTextLeft = 4;
constexpr int kTextTop = 2;
constexpr int kSeparatorHeight = 7;
constexpr int kColumnGap = 16;

QString shownCaption(const QString& caption)
{
    return caption.startsWith(kRedPrefix) ? caption.mid(kRedPrefix.size()) : caption;
}

} // namespace

TKvLookupMenu::TKvLookupMenu(QWidget* parent)
    : QWidget(parent, Qt::Popup)
{
    setObjectName(QStringLiteral("Menu"));
    setMouseTracking(true);
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFocusPolicy(Qt::StrongFocus);
}

void TKvLookupMenu::Clear()
{
    for (const TItem& item : FItems)
        delete item.action;
    FItems.clear();
    FHighlighted = -1;
    Layout();
}

QAction* TKvLookupMenu::AddItem(const QString& caption, bool newColumn)
{
    auto* action = new QAction(caption, this);
    connect(action, &QAction::changed, this, [this] { update(); });
    FItems.append({action, newColumn});
    Layout();
    return action;
}

QAction* TKvLookupMenu::AddSeparator()
{
    QAction* action = AddItem(QStringLiteral("-"));
    action->setSeparator(true);
    return action;
}

QList<QAction*> TKvLookupMenu::Items() const
{
    QList<QAction*> actions;
    for (const TItem& item : FItems)
        actions.append(item.action);
    return actions;
}

QRect TKvLookupMenu::ItemRect(int index) const
{
    return FRects.value(index);
}

void TKvLookupMenu::Popup(const QPoint& globalPos)
{
    Layout();
    FHighlighted = -1;
    resize(FSize.expandedTo(minimumSize()));
    move(globalPos);
    show();
    setFocus(Qt::PopupFocusReason);
}

QSize TKvLookupMenu::sizeHint() const
{
    return FSize;
}

// Columns side by side; an item flagged newColumn starts the next one. Every item of a column
// is as wide as the column's widest caption.
void TKvLookupMenu::Layout()
{
    const QFontMetrics metrics(font());
    const int rowHeight = metrics.height() + 2 * kTextTop;
    FRects.clear();
    int x = 1;
    int y = 1;
    int height = 0;
    int columnStart = 0;
    int columnWidth = 0;
    auto closeColumn = [&](int end) {
        for (int i = columnStart; i < end; ++i)
            FRects[i].setWidth(columnWidth);
        x += columnWidth;
    };
    for (int i = 0; i < FItems.size(); ++i) {
        const TItem& item = FItems[i];
        if (item.newColumn && i > 0) {
            closeColumn(i);
            columnStart = i;
            columnWidth = 0;
            y = 1;
        }
        const bool separator = item.action->isSeparator();
        const int h = separator ? kSeparatorHeight : rowHeight;
        const int w = separator ? 0 : metrics.horizontalAdvance(shownCaption(item.action->text())) + kTextLeft + kColumnGap;
        columnWidth = std::max(columnWidth, w);
        FRects.append(QRect(x, y, 0, h));
        y += h;
        height = std::max(height, y);
    }
    closeColumn(int(FItems.size()));
    FSize = QSize(std::max(x + 1, 40), std::max(height + 1, rowHeight + 2));
    if (isVisible())
        resize(FSize.expandedTo(minimumSize()));
    update();
}

void TKvLookupMenu::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPalette& pal = palette();
    painter.fillRect(rect(), pal.color(QPalette::Base));
    painter.setPen(pal.color(QPalette::Mid));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    for (int i = 0; i < FItems.size(); ++i) {
        const QAction* action = FItems[i].action;
        QRect r = FRects[i];
        if (i == FItems.size() - 1 || FItems[i + 1].newColumn)
            r.setRight(width() - 2); // the last column reaches the frame
        if (action->isSeparator()) {
            painter.setPen(QColor(Qt::lightGray)); // silver
            painter.drawLine(r.left(), r.top() + 3, r.right(), r.top() + 3);
            continue;
        }
        const bool highlighted = i == FHighlighted;
        QColor color = pal.color(action->isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text);
        if (highlighted) {
            painter.fillRect(r, pal.color(QPalette::Highlight));
            color = pal.color(QPalette::HighlightedText);
        } else if (action->text().startsWith(kRedPrefix)) {
            color = Qt::red;
        }
        painter.setPen(color);
        const QRect text = r.adjusted(kTextLeft, kTextTop, 0, 0);
        painter.drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, shownCaption(action->text()));
    }
}

int TKvLookupMenu::ItemAt(const QPoint& pos) const
{
    for (int i = 0; i < FRects.size(); ++i) {
        if (FRects[i].contains(pos))
            return i;
    }
    return -1;
}

bool TKvLookupMenu::Selectable(int index) const
{
    if (index < 0 || index >= FItems.size())
        return false;
    const QAction* action = FItems[index].action;
    return !action->isSeparator() && action->isEnabled();
}

void TKvLookupMenu::mouseMoveEvent(QMouseEvent* event)
{
    const int index = ItemAt(event->position().toPoint());
    const int highlighted = Selectable(index) ? index : -1;
    if (highlighted != FHighlighted) {
        FHighlighted = highlighted;
        update();
    }
}

void TKvLookupMenu::mouseReleaseEvent(QMouseEvent* event)
{
    if (!rect().contains(event->position().toPoint())) {
        hide();
        return;
    }
    const int index = ItemAt(event->position().toPoint());
    if (Selectable(index))
        Activate(index);
}

void TKvLookupMenu::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Down: MoveHighlight(1); break;
    case Qt::Key_Up: MoveHighlight(-1); break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (Selectable(FHighlighted))
            Activate(FHighlighted);
        break;
    case Qt::Key_Escape: hide(); break;
    default: QWidget::keyPressEvent(event);
    }
}

void TKvLookupMenu::leaveEvent(QEvent*)
{
    FHighlighted = -1;
    update();
}

void TKvLookupMenu::MoveHighlight(int step)
{
    const int count = int(FItems.size());
    for (int n = 1; n <= count; ++n) {
        const int index = ((FHighlighted < 0 && step < 0 ? count : FHighlighted) + step * n + 2 * count) % count;
        if (Selectable(index)) {
            FHighlighted = index;
            update();
            return;
        }
    }
}

void TKvLookupMenu::Activate(int index)
{
    // A handler may rebuild the menu, deleting the action.
    QPointer<QAction> action = FItems[index].action;
    hide();
    RunGuarded(parentWidget(), [&] {
        Q_EMIT triggered(action);
        if (action)
            action->trigger();
    });
}
