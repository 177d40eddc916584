#include "widgets/Theme.h"

#include <QApplication>
#include <QEvent>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

#include <optional>

namespace theme {
namespace {

// The desktop's palette and style, as the program found them.
struct TDesktopLook {
    QPalette palette;
    QString style;
};

const TDesktopLook& desktop()
{
    static const TDesktopLook look{QApplication::palette(), QApplication::style()->name()};
    return look;
}

QPalette darkPalette()
{
    QPalette p;
    const QColor window(0x2d, 0x2f, 0x33);
    const QColor base(0x1e, 0x1f, 0x22);
    const QColor text(0xe6, 0xe6, 0xe6);
    const QColor disabled(0x80, 0x84, 0x8a);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, QColor(0x27, 0x29, 0x2d));
    p.setColor(QPalette::ToolTipBase, QColor(0x3a, 0x3d, 0x42));
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, disabled);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, QColor(0x35, 0x38, 0x3d));
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, QColor(0xff, 0x6b, 0x6b));
    p.setColor(QPalette::Light, QColor(0x4a, 0x4d, 0x53));
    p.setColor(QPalette::Midlight, QColor(0x3e, 0x41, 0x46));
    p.setColor(QPalette::Mid, QColor(0x26, 0x28, 0x2b));
    p.setColor(QPalette::Dark, QColor(0x1a, 0x1b, 0x1d));
    p.setColor(QPalette::Shadow, Qt::black);
    p.setColor(QPalette::Highlight, QColor(0x2f, 0x65, 0xca));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, QColor(0x6c, 0xb4, 0xff));
    p.setColor(QPalette::LinkVisited, QColor(0xb0, 0x8c, 0xff));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, disabled);
    p.setColor(QPalette::Disabled, QPalette::Highlight, QColor(0x4a, 0x4d, 0x53));
    return p;
}

void setStyle(const QString& name)
{
    if (QApplication::style()->name().compare(name, Qt::CaseInsensitive) != 0)
        if (QStyle* style = QStyleFactory::create(name))
            QApplication::setStyle(style);
}

} // namespace

TTheme FromName(const QString& name)
{
    if (name.compare(QLatin1String("Light"), Qt::CaseInsensitive) == 0)
        return TTheme::Light;
    if (name.compare(QLatin1String("Dark"), Qt::CaseInsensitive) == 0)
        return TTheme::Dark;
    return TTheme::System;
}

QString NameOf(TTheme theme)
{
    switch (theme) {
    case TTheme::Light: return QStringLiteral("Light");
    case TTheme::Dark: return QStringLiteral("Dark");
    case TTheme::System: break;
    }
    return QStringLiteral("System");
}

void Apply(TTheme theme)
{
    const TDesktopLook& look = desktop();
    static std::optional<TTheme> applied;
    if (applied == theme)
        return;
    applied = theme;
    switch (theme) {
    case TTheme::System:
        setStyle(look.style);
        QApplication::setPalette(look.palette);
        break;
    case TTheme::Light:
        setStyle(look.style);
        // The desktop's palette when it is light, else the style's own light one.
        QApplication::setPalette(look.palette.color(QPalette::Base).lightness() >= 128
                                     ? look.palette
                                     : QApplication::style()->standardPalette());
        break;
    case TTheme::Dark:
        setStyle(QStringLiteral("Fusion"));
        QApplication::setPalette(darkPalette());
        break;
    }
    // Widgets that draw with the theme's own colours take them again; Qt does not tell every
    // widget of every palette change (not before the event loop runs, for one).
    QEvent changed(QEvent::ApplicationPaletteChange);
    for (QWidget* widget : QApplication::allWidgets())
        QCoreApplication::sendEvent(widget, &changed);
}

bool IsDark()
{
    return QApplication::palette().color(QPalette::Base).lightness() < 128;
}

QColor PanelBackground()
{
    return IsDark() ? QApplication::palette().color(QPalette::Base) : QColor(Qt::white);
}

QColor BarBackground()
{
    return IsDark() ? QColor(0x26, 0x2d, 0x3d) : QColor(214, 223, 247);
}

QColor AccentText()
{
    return IsDark() ? QColor(0x8c, 0xb4, 0xff) : QColor(83, 115, 215);
}

} // namespace theme
