#pragma once

#include <QProxyStyle>

class QMenu;

// Draws the items of a constant menu as two columns: the constant (the caption up to its first
// space) at the item's left edge and the description (the rest) at a fixed offset, so the
// descriptions line up. The offset moves right only as far as the widest constant needs, for
// fonts wider than the one the offsets were chosen for.
class TConstantMenuStyle final : public QProxyStyle {
public:
    // Makes a style for menu, owned by it.
    static void Install(QMenu* menu, int descriptionColumn);

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;

    // Where the description starts, from the item's left edge.
    int DescriptionOffset(const QWidget* menu) const;

private:
    explicit TConstantMenuStyle(int descriptionColumn);
    int FDescriptionColumn;
};
