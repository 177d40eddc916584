#pragma once

#include <QByteArray>
#include <QString>

// Token lists written as text for the scanner tables: "kind:text|kind:text", with line breaks,
// NUL and bytes above ASCII written as escapes, so that a failing row shows what went wrong.
inline QString EscapedBytes(QByteArrayView bytes)
{
    QString out;
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '\r')
            out += QLatin1String("\\r");
        else if (c == '\n')
            out += QLatin1String("\\n");
        else if (c == 0)
            out += QLatin1String("\\0");
        else if (c >= 0x80)
            out += QStringLiteral("\\x%1").arg(c, 2, 16, QLatin1Char('0'));
        else
            out += QLatin1Char(ch);
    }
    return out;
}

inline void AppendToken(QString& out, const char* kind, QByteArrayView text)
{
    if (!out.isEmpty())
        out += QLatin1Char('|');
    out += QLatin1String(kind) + QLatin1Char(':') + EscapedBytes(text);
}
