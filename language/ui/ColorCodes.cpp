#include "language/ui/ColorCodes.h"

#include "language/HighlightAttributes.h"

#include <QGuiApplication>
#include <QPalette>

namespace {

// Indexes of the system colours that have a palette role.
QColor systemColor(int index)
{
    const QPalette palette = QGuiApplication::palette();
    switch (index) {
    case 5: return palette.color(QPalette::Base);             // window background
    case 8: return palette.color(QPalette::Text);             // window text
    case 13: return palette.color(QPalette::Highlight);       // selection
    case 14: return palette.color(QPalette::HighlightedText); // selected text
    case 15: return palette.color(QPalette::Button);          // button face
    case 18: return palette.color(QPalette::ButtonText);      // button text
    case 24: return palette.color(QPalette::ToolTipBase);     // tooltip background
    default: return {};
    }
}

} // namespace

QColor ColorFromCode(int code)
{
    const auto bits = static_cast<quint32>(code);
    if ((bits & 0xFF000000u) == 0xFF000000u)
        return systemColor(int(bits & 0xFFu));
    if (bits & 0xFF000000u || code == kColorNone)
        return {}; // "none", "default" and other special codes
    return QColor(int(bits & 0xFF), int((bits >> 8) & 0xFF), int((bits >> 16) & 0xFF));
}
