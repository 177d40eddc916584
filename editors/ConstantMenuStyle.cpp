/*
 * A proxy style that draws each plain menu item as two columns: the constant on the left and its
 * description at a shared offset. splitCaption cuts a caption at its first space. drawControl has
 * the base style paint the item with its text cleared, then draws both parts itself.
 * sizeFromContents widens each item so the description fits after that offset. Both use
 * DescriptionOffset, which measures the widest constant among the menu's actions, so painting and
 * sizing always agree on where the second column starts.
 */
#include "editors/ConstantMenuStyle.h"

#include <QMenu>
#include <QPainter>
#include <QStyleOptionMenuItem>

namespace {

// Indent of the constant from the item's left edge, in pixels.
constexpr int kTextLeft = 6;
// Minimum space between the widest constant and the description column, and the margin kept after
// the description.
constexpr int kGap = 12;

// A caption's two parts; "&&" stands for one "&".
std::pair<QString, QString> splitCaption(QString caption)
{
    // Captions reach the menu with "&" doubled so Qt makes no mnemonic of it; undoing that here
    // makes the measured and drawn text show a single "&".
    caption.replace(QLatin1String("&&"), QLatin1String("&"));
    // "{app} The application directory" splits into "{app}" and "The application directory"; a
    // caption with no space is all constant, with an empty description.
    const qsizetype space = caption.indexOf(QLatin1Char(' '));
    if (space < 0)
        return {caption, QString()};
    return {caption.left(space), caption.mid(space + 1)};
}

// Only normal items get two columns; separators, sub-menu items and any option that is not a menu
// item fall through to the base style.
bool isPlainItem(const QStyleOption* option)
{
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    return item && item->menuItemType == QStyleOptionMenuItem::Normal;
}

} // namespace

TConstantMenuStyle::TConstantMenuStyle(int descriptionColumn)
    : FDescriptionColumn(descriptionColumn)
{
}

void TConstantMenuStyle::Install(QMenu* menu, int descriptionColumn)
{
    // The menu becomes the parent, so the style is deleted with it; each menu gets its own
    // instance because the description column differs per group.
    auto* style = new TConstantMenuStyle(descriptionColumn);
    style->setParent(menu);
    menu->setStyle(style);
}

int TConstantMenuStyle::DescriptionOffset(const QWidget* menu) const
{
    const QFontMetrics metrics(menu->font());
    int widest = 0;
    for (const QAction* action : menu->actions())
        widest = std::max(widest, metrics.horizontalAdvance(splitCaption(action->text()).first));
    // With descriptionColumn 100 and a widest constant of 120 pixels, the offset is max(100, 6 +
    // 120 + 12) = 138.
    return std::max(FDescriptionColumn, kTextLeft + widest + kGap);
}

void TConstantMenuStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                     const QWidget* widget) const
{
    if (element != CE_MenuItem || !widget || !isPlainItem(option)) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    const auto* item = static_cast<const QStyleOptionMenuItem*>(option);
    // The style draws the background and the highlight; the two texts are ours.
    QStyleOptionMenuItem background = *item;
    background.text.clear();
    QProxyStyle::drawControl(element, &background, painter, widget);

    const auto [constant, description] = splitCaption(item->text);
    const bool selected = item->state & State_Selected;
    const bool enabled = item->state & State_Enabled;
    QColor color = item->palette.color(enabled ? QPalette::Active : QPalette::Disabled,
                                       selected ? QPalette::HighlightedText : QPalette::Text);
    painter->save();
    painter->setPen(color);
    painter->setFont(item->font);
    const QRect r = item->rect;
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    painter->drawText(QRect(r.left() + kTextLeft, r.top() + 1, r.width(), r.height() - 1), flags, constant);
    // Recomputed on every item paint, which walks all of the menu's actions each time.
    const int offset = DescriptionOffset(widget);
    painter->drawText(QRect(r.left() + offset, r.top() + 1, r.width() - offset, r.height() - 1), flags, description);
    painter->restore();
}

QSize TConstantMenuStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                           const QWidget* widget) const
{
    QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
    if (type == CT_MenuItem && widget && isPlainItem(option)) {
        const auto* item = static_cast<const QStyleOptionMenuItem*>(option);
        const QFontMetrics metrics(item->font);
        // With an offset of 138 and a description 200 pixels wide, the item needs 138 + 200 + 12 =
        // 350 pixels; the base size wins if it is larger.
        const int needed = DescriptionOffset(widget) + metrics.horizontalAdvance(splitCaption(item->text).second) + kGap;
        result.setWidth(std::max(result.width(), needed));
    }
    return result;
}
