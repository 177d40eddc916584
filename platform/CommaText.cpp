#include "platform/CommaText.h"

namespace platform {
namespace {

bool isBlank(QChar c)
{
    return c.unicode() >= 1 && c.unicode() <= 32;
}

bool needsQuotes(const QString& s)
{
    for (QChar c : s)
        if (c.unicode() <= 32 || c == QLatin1Char('"') || c == QLatin1Char(','))
            return true;
    return false;
}

// From the opening quote at pos to the closing one (or the end); doubled quotes become single.
QString takeQuoted(const QString& text, qsizetype& pos)
{
    QString result;
    ++pos;
    while (pos < text.size()) {
        if (text[pos] == QLatin1Char('"')) {
            if (pos + 1 < text.size() && text[pos + 1] == QLatin1Char('"')) {
                result += QLatin1Char('"');
                pos += 2;
                continue;
            }
            ++pos;
            break;
        }
        result += text[pos++];
    }
    return result;
}

} // namespace

QString ToCommaText(const QStringList& list)
{
    QStringList parts;
    for (const QString& s : list) {
        if (needsQuotes(s))
            parts.append(QLatin1Char('"') + QString(s).replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"'));
        else
            parts.append(s);
    }
    return parts.join(QLatin1Char(','));
}

QStringList FromCommaText(const QString& input)
{
    // A NUL character ends the text, as it ends the stored string.
    const QString text = input.left(input.indexOf(QChar(0)) >= 0 ? input.indexOf(QChar(0)) : input.size());
    QStringList list;
    qsizetype pos = 0;
    auto skipBlanks = [&] {
        while (pos < text.size() && isBlank(text[pos]))
            ++pos;
    };
    skipBlanks();
    while (pos < text.size()) {
        if (text[pos] == QLatin1Char('"')) {
            list.append(takeQuoted(text, pos));
        } else {
            const qsizetype start = pos;
            while (pos < text.size() && !isBlank(text[pos]) && text[pos] != QLatin1Char(','))
                ++pos;
            list.append(text.mid(start, pos - start));
        }
        skipBlanks();
        if (pos < text.size() && text[pos] == QLatin1Char(',')) {
            if (pos + 1 == text.size())
                list.append(QString()); // a trailing comma ends with an empty entry
            ++pos;
            skipBlanks();
        }
    }
    return list;
}

} // namespace platform
