#include "platform/WineRegistryFile.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringList>

namespace {

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// Reads an escaped string from pos up to the unescaped end character, leaving pos after it.
// False when the line ends first (a damaged or truncated line).
bool parseEscaped(const QString& line, qsizetype& pos, QChar end, QString& out)
{
    static const QString simple = QStringLiteral("abefnrtv");
    static const QString simpleChars = QStringLiteral("\a\b\x1b\f\n\r\t\v");
    while (pos < line.size()) {
        const QChar c = line[pos++];
        if (c == end)
            return true;
        if (c != QLatin1Char('\\')) {
            out += c;
            continue;
        }
        if (pos >= line.size())
            return false;
        const QChar e = line[pos++];
        if (simple.contains(e)) {
            out += simpleChars[simple.indexOf(e)];
        } else if (e == QLatin1Char('x')) {
            int value = 0, digits = 0;
            for (; digits < 4 && pos < line.size() && hexValue(line[pos]) >= 0; ++digits)
                value = value * 16 + hexValue(line[pos++]);
            out += digits ? QChar(value) : QChar(u'x');
        } else if (e >= QLatin1Char('0') && e <= QLatin1Char('7')) {
            int value = e.unicode() - '0';
            for (int n = 0; n < 2 && pos < line.size() && line[pos] >= QLatin1Char('0') && line[pos] <= QLatin1Char('7'); ++n)
                value = value * 8 + (line[pos++].unicode() - '0');
            out += QChar(value);
        } else {
            out += e; // \\, \", \[, \] and any other escaped character stand for themselves
        }
    }
    return false;
}

bool parseHexBytes(QStringView text, QByteArray& bytes)
{
    for (QStringView piece : text.split(QLatin1Char(','))) {
        piece = piece.trimmed();
        if (piece.isEmpty())
            continue;
        bool ok = false;
        const uint b = piece.toUInt(&ok, 16);
        if (!ok || b > 0xFF)
            return false;
        bytes.append(static_cast<char>(b));
    }
    return true;
}

// The data after "=": true with its text when it is a string or a DWORD; false otherwise.
bool parseData(const QString& line, qsizetype pos, QString& text)
{
    const QStringView data = QStringView(line).mid(pos);
    if (data.startsWith(QLatin1Char('"')))
        return parseEscaped(line, ++pos, QLatin1Char('"'), text);
    if (data.startsWith(QLatin1String("str(2):\"")) || data.startsWith(QLatin1String("str(1):\""))) {
        pos += 8;
        return parseEscaped(line, pos, QLatin1Char('"'), text);
    }
    if (data.startsWith(QLatin1String("dword:"))) {
        bool ok = false;
        const uint value = data.mid(6).trimmed().toUInt(&ok, 16);
        text = QString::number(value);
        return ok;
    }
    if (data.startsWith(QLatin1String("hex(1):")) || data.startsWith(QLatin1String("hex(2):"))) {
        QByteArray bytes;
        if (!parseHexBytes(data.mid(7), bytes))
            return false;
        QStringDecoder utf16(QStringDecoder::Utf16LE);
        text = utf16.decode(bytes);
        text.truncate(text.indexOf(QChar(0)) >= 0 ? text.indexOf(QChar(0)) : text.size());
        return true;
    }
    return false;
}

QString normalizedKey(QString key)
{
    while (key.startsWith(QLatin1Char('\\')))
        key.remove(0, 1);
    while (key.endsWith(QLatin1Char('\\')))
        key.chop(1);
    return key;
}

QString readFileText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

} // namespace

TWineRegistryKey TWineRegistryKey::FromFile(const QString& regFile, const QString& keyPath)
{
    return FromText(readFileText(regFile), keyPath);
}

TWineRegistryKey TWineRegistryKey::FromText(const QString& text, const QString& keyPath)
{
    TWineRegistryKey key;
    const QString wanted = normalizedKey(keyPath);
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (!line.startsWith(QLatin1Char('[')))
            continue;
        if (key.FExists)
            break; // the next key begins
        qsizetype pos = 1;
        QString name;
        key.FExists = parseEscaped(line, pos, QLatin1Char(']'), name)
            && normalizedKey(name).compare(wanted, Qt::CaseInsensitive) == 0;
        if (!key.FExists)
            continue;
        for (qsizetype j = i + 1; j < lines.size() && !lines[j].startsWith(QLatin1Char('[')); ++j) {
            QString valueLine = lines[j].trimmed();
            // Hex data continues on the next line after a trailing backslash. Each line is
            // appended in place: building a new text per line is quadratic on long values.
            if (valueLine.contains(QLatin1String("=hex"))) {
                while (valueLine.endsWith(QLatin1Char('\\')) && j + 1 < lines.size()) {
                    valueLine.chop(1);
                    valueLine += QStringView(lines[++j]).trimmed();
                }
            }
            Value value;
            qsizetype p = 0;
            if (valueLine.startsWith(QLatin1Char('@')))
                p = 1;
            else if (!valueLine.startsWith(QLatin1Char('"')) || !parseEscaped(valueLine, ++p, QLatin1Char('"'), value.name))
                continue;
            if (p < valueLine.size() && valueLine[p] == QLatin1Char('=') && parseData(valueLine, p + 1, value.text))
                key.FValues.append(value);
        }
    }
    return key;
}

TWineRegistryKey TWineRegistryKey::FromValues(const QList<std::pair<QString, QString>>& values)
{
    TWineRegistryKey key;
    key.FExists = !values.isEmpty();
    for (const auto& [name, text] : values)
        key.FValues.append({name, text});
    return key;
}

bool TWineRegistryKey::SameValues(const TWineRegistryKey& other) const
{
    if (FExists != other.FExists || FValues.size() != other.FValues.size())
        return false;
    for (const Value& v : FValues) {
        const Value* match = other.Find(v.name);
        if (!match || match->text != v.text)
            return false;
    }
    return true;
}

const TWineRegistryKey::Value* TWineRegistryKey::Find(const QString& name) const
{
    for (const Value& v : FValues)
        if (v.name.compare(name, Qt::CaseInsensitive) == 0)
            return &v;
    return nullptr;
}

bool TWineRegistryKey::HasValue(const QString& name) const
{
    return Find(name) != nullptr;
}

QString TWineRegistryKey::StringValue(const QString& name) const
{
    const Value* v = Find(name);
    return v ? v->text : QString();
}

bool IsWin64RegistryFile(const QString& regFile)
{
    QFile file(regFile);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The header ends where the first key begins.
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.startsWith('['))
            break;
        if (line == "#arch=win64")
            return true;
    }
    return false;
}
