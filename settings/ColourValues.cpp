#include "settings/ColourValues.h"

#include "model/ScriptText.h"

#include <QGuiApplication>
#include <QPalette>

namespace {

constexpr quint32 kSystem = 0xFF000000;

QList<TNamedColour> BuildTable()
{
    const struct {
        const char* name;
        quint32 code;
    } rows[] = {
        {"clBlack", 0x000000}, {"clMaroon", 0x000080}, {"clGreen", 0x008000}, {"clOlive", 0x008080},
        {"clNavy", 0x800000}, {"clPurple", 0x800080}, {"clTeal", 0x808000}, {"clGray", 0x808080},
        {"clSilver", 0xC0C0C0}, {"clRed", 0x0000FF}, {"clLime", 0x00FF00}, {"clYellow", 0x00FFFF},
        {"clBlue", 0xFF0000}, {"clFuchsia", 0xFF00FF}, {"clAqua", 0xFFFF00}, {"clWhite", 0xFFFFFF},
        {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6}, {"clCream", 0xF0FBFF}, {"clMedGray", 0xA4A0A0},
        {"clScrollBar", kSystem | 0}, {"clBackground", kSystem | 1}, {"clActiveCaption", kSystem | 2},
        {"clInactiveCaption", kSystem | 3}, {"clMenu", kSystem | 4}, {"clWindow", kSystem | 5},
        {"clWindowFrame", kSystem | 6}, {"clMenuText", kSystem | 7}, {"clWindowText", kSystem | 8},
        {"clCaptionText", kSystem | 9}, {"clActiveBorder", kSystem | 10}, {"clInactiveBorder", kSystem | 11},
        {"clAppWorkSpace", kSystem | 12}, {"clHighlight", kSystem | 13}, {"clHighlightText", kSystem | 14},
        {"clBtnFace", kSystem | 15}, {"clBtnShadow", kSystem | 16}, {"clGrayText", kSystem | 17},
        {"clBtnText", kSystem | 18}, {"clInactiveCaptionText", kSystem | 19}, {"clBtnHighlight", kSystem | 20},
        {"cl3DDkShadow", kSystem | 21}, {"cl3DLight", kSystem | 22}, {"clInfoText", kSystem | 23},
        {"clInfoBk", kSystem | 24}, {"clHotLight", kSystem | 26}, {"clGradientActiveCaption", kSystem | 27},
        {"clGradientInactiveCaption", kSystem | 28}, {"clMenuHighlight", kSystem | 29}, {"clMenuBar", kSystem | 30},
        {"clNone", 0x1FFFFFFF}, {"clDefault", 0x20000000},
    };
    QList<TNamedColour> table;
    for (const auto& row : rows)
        table.append({QString::fromLatin1(row.name), row.code});
    return table;
}

} // namespace

const QList<TNamedColour>& NamedColours()
{
    static const QList<TNamedColour> table = BuildTable();
    return table;
}

std::optional<quint32> ParseColourValue(const QString& value)
{
    const QString text = TrimText(value);
    for (const TNamedColour& colour : NamedColours())
        if (colour.name.compare(text, Qt::CaseInsensitive) == 0)
            return colour.code;
    bool ok = false;
    qint64 number = 0;
    if (text.startsWith(QLatin1Char('$')))
        number = text.mid(1).toLongLong(&ok, 16);
    else
        number = text.toLongLong(&ok, 10);
    if (!ok || number < -0x80000000LL || number > 0xFFFFFFFFLL)
        return std::nullopt;
    return quint32(number);
}

QString ColourValueText(quint32 code)
{
    for (const TNamedColour& colour : NamedColours())
        if (colour.code == code)
            return colour.name;
    return QLatin1Char('$') + QStringLiteral("%1").arg(code, 8, 16, QLatin1Char('0')).toUpper();
}

QColor ScreenColour(quint32 code)
{
    if (code < 0x01000000)
        return QColor(int(code & 0xFF), int((code >> 8) & 0xFF), int((code >> 16) & 0xFF));
    if ((code & kSystem) != kSystem)
        return {};
    const QPalette palette = QGuiApplication::palette();
    switch (code & 0xFF) {
    case 5: return palette.color(QPalette::Base);
    case 8: return palette.color(QPalette::Text);
    case 13: return palette.color(QPalette::Highlight);
    case 14: return palette.color(QPalette::HighlightedText);
    case 15: return palette.color(QPalette::Button);
    case 16: return palette.color(QPalette::Dark);
    case 17: return palette.color(QPalette::Disabled, QPalette::Text);
    case 18: return palette.color(QPalette::ButtonText);
    case 20: return palette.color(QPalette::Light);
    case 23: return palette.color(QPalette::ToolTipText);
    case 24: return palette.color(QPalette::ToolTipBase);
    default: return palette.color(QPalette::Window);
    }
}

quint32 ColourCode(const QColor& colour)
{
    return quint32(colour.red()) | (quint32(colour.green()) << 8) | (quint32(colour.blue()) << 16);
}
