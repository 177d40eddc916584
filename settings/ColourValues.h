#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

// Colours as Inno Setup's colour directives take them: a name of the standard colour table
// ("clBlue", "clBtnFace"...) or a colour code, in decimal or "$"-prefixed hexadecimal. A code
// below $01000000 is $00BBGGRR; the system colours are $FF000000 plus the system colour number.
struct TNamedColour {
    QString name;
    quint32 code;
};

// The standard colour table: the sixteen basic colours, the four extra ones, the system colours,
// clNone and clDefault.
const QList<TNamedColour>& NamedColours();

// The code of a value; none when it is neither a name of the table nor a number.
std::optional<quint32> ParseColourValue(const QString& value);

// The written form of a code: its name in the table, else "$" and eight upper-case hex digits.
QString ColourValueText(quint32 code);

// What the code looks like on this screen: RGB codes as themselves, system colours from the
// application palette where it has one; invalid when there is nothing to show (clNone, clDefault).
QColor ScreenColour(quint32 code);

// The code of a screen colour ($00BBGGRR).
quint32 ColourCode(const QColor& colour);
