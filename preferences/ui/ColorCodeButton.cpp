#include "preferences/ui/ColorCodeButton.h"

#include "language/ui/ColorCodes.h"

#include <QColorDialog>
#include <QPainter>
#include <QPixmap>

TColorCodeButton::TColorCodeButton(QWidget* parent)
    : QPushButton(parent)
{
    setMinimumWidth(120);
    connect(this, &QPushButton::clicked, this, &TColorCodeButton::Pick);
    SetCode(0);
}

void TColorCodeButton::SetCode(int code)
{
    FCode = code;
    const QColor color = ColorFromCode(code);
    QPixmap swatch(28, 14);
    swatch.fill(color.isValid() ? color : Qt::transparent);
    QPainter(&swatch).drawRect(0, 0, swatch.width() - 1, swatch.height() - 1);
    setIcon(QIcon(swatch));
    setIconSize(swatch.size());
    if (!color.isValid())
        setText(QStringLiteral("Default"));
    else if (code < 0)
        setText(QStringLiteral("System"));
    else
        setText(color.name(QColor::HexRgb).toUpper());
}

void TColorCodeButton::Pick()
{
    const QColor current = ColorFromCode(FCode);
    const QColor chosen = QColorDialog::getColor(current.isValid() ? current : Qt::black, this);
    if (!chosen.isValid())
        return;
    const int code = chosen.red() + chosen.green() * 256 + chosen.blue() * 65536;
    SetCode(code);
    Q_EMIT Changed(code);
}
