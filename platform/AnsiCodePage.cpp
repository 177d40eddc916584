#include "platform/AnsiCodePage.h"

#include <QHash>

namespace platform {
namespace {

// Windows-1252 bytes 0x80..0x9F; all other bytes are their own Unicode code point.
constexpr char16_t kHighTable[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

const QHash<char16_t, char>& reverseTable()
{
    static const QHash<char16_t, char> table = [] {
        QHash<char16_t, char> t;
        for (int i = 0; i < 32; ++i)
            t.insert(kHighTable[i], char(0x80 + i));
        return t;
    }();
    return table;
}

bool encodeChar(char16_t c, char& out)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        out = char(c);
        return true;
    }
    auto it = reverseTable().constFind(c);
    if (it == reverseTable().constEnd())
        return false;
    out = *it;
    return true;
}

} // namespace

QString DecodeAnsi(const QByteArray& bytes)
{
    QString result(bytes.size(), Qt::Uninitialized);
    QChar* out = result.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        out[i] = (b >= 0x80 && b < 0xA0) ? QChar(kHighTable[b - 0x80]) : QChar(char16_t(b));
    }
    return result;
}

QByteArray EncodeAnsi(const QString& text, bool* allMapped)
{
    QByteArray result(text.size(), Qt::Uninitialized);
    bool ok = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char c;
        if (!encodeChar(text[i].unicode(), c)) {
            c = '?';
            ok = false;
        }
        result[i] = c;
    }
    if (allMapped)
        *allMapped = ok;
    return result;
}

bool HasAnsiForm(const QString& text)
{
    char c;
    for (QChar ch : text)
        if (!encodeChar(ch.unicode(), c))
            return false;
    return true;
}

} // namespace platform
