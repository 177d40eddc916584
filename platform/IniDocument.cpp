#include "platform/IniDocument.h"

#include "platform/CorvaneError.h"
#include "platform/FileWriting.h"
#include "platform/TextFileCodec.h"

#include <QFileInfo>

namespace {

// Removes leading and trailing characters up to the space (control characters included).
QString trimLow(const QString& s)
{
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && s[begin].unicode() <= 32)
        ++begin;
    while (end > begin && s[end - 1].unicode() <= 32)
        --end;
    return s.mid(begin, end - begin);
}

bool isHexDigits(QStringView s)
{
    for (QChar c : s) {
        const char16_t u = c.unicode();
        if (!((u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F')))
            return false;
    }
    return !s.isEmpty();
}

// Line breaks in names and values. Written as they are, a recent file named "a\n[proxy]\n..."
// (Linux allows that) would read back as sections and keys of its own. They are written as %0D
// and %0A instead, "%" as %25 so that the escape reads back, and the file opens with this
// comment to say so: every line stays one section or key for any INI reader, and the value reads
// back whole here. A file without it is read as it stands, so a "%0A" written by another
// program keeps its meaning.
const QLatin1String kEscapesComment("; CR, LF and % in this file's names and values are written as %0D, %0A and %25");

bool hasLineBreak(const QString& s)
{
    return s.contains(QLatin1Char('\r')) || s.contains(QLatin1Char('\n'));
}

QString escaped(const QString& s)
{
    QString result;
    result.reserve(s.size());
    for (QChar c : s) {
        if (c == QLatin1Char('%'))
            result += QLatin1String("%25");
        else if (c == QLatin1Char('\r'))
            result += QLatin1String("%0D");
        else if (c == QLatin1Char('\n'))
            result += QLatin1String("%0A");
        else
            result += c;
    }
    return result;
}

// Any other "%" (from a hand edit) stands for itself.
QString unescaped(const QString& s)
{
    if (!s.contains(QLatin1Char('%')))
        return s;
    QString result;
    result.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QStringView rest = QStringView(s).sliced(i);
        if (rest.startsWith(u"%25")) {
            result += QLatin1Char('%');
            i += 2;
        } else if (rest.startsWith(u"%0D")) {
            result += QLatin1Char('\r');
            i += 2;
        } else if (rest.startsWith(u"%0A")) {
            result += QLatin1Char('\n');
            i += 2;
        } else {
            result += s[i];
        }
    }
    return result;
}

} // namespace

bool ParseIniInteger(const QString& text, int& value)
{
    bool ok = false;
    if (text.size() > 2 && text[0] == QLatin1Char('0') && (text[1] == QLatin1Char('x') || text[1] == QLatin1Char('X'))) {
        const QStringView digits = QStringView(text).mid(2);
        if (!isHexDigits(digits))
            return false;
        const uint u = digits.toUInt(&ok, 16);
        if (ok)
            value = static_cast<int>(u); // 0xFF000005 is the negative code of a system colour
        return ok;
    }
    const int v = text.toInt(&ok, 10);
    if (ok)
        value = v;
    return ok;
}

TIniDocument TIniDocument::FromText(const QString& text)
{
    TIniDocument doc;
    Section* current = nullptr;
    bool hasEscapes = false;
    const auto read = [&hasEscapes](const QString& s) { return hasEscapes ? unescaped(s) : s; };
    qsizetype pos = 0;
    while (pos <= text.size()) {
        qsizetype eol = pos;
        while (eol < text.size() && text[eol] != QLatin1Char('\r') && text[eol] != QLatin1Char('\n'))
            ++eol;
        const QString line = trimLow(text.mid(pos, eol - pos));
        if (pos == 0 && line == kEscapesComment)
            hasEscapes = true;
        pos = eol + ((eol + 1 < text.size() && text[eol] == QLatin1Char('\r') && text[eol + 1] == QLatin1Char('\n')) ? 2 : 1);
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            doc.FSections.append({read(trimLow(line.mid(1, line.size() - 2))), {}, {}});
            current = &doc.FSections.last();
            continue;
        }
        if (!current)
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0) {
            current->plainLines.append({current->entries.size(), line});
            continue;
        }
        current->entries.append({read(trimLow(line.left(eq))), read(trimLow(line.mid(eq + 1)))});
    }
    return doc;
}

TIniDocument TIniDocument::FromFile(const QString& path)
{
    TTextFormat format;
    TIniDocument doc = FromText(platform::ReadTextFile(path, &format));
    doc.FEncoding = format.encoding;
    return doc;
}

TIniDocument TIniDocument::FromFileIfExists(const QString& path)
{
    if (!QFileInfo::exists(path))
        return {};
    return FromFile(path);
}

QStringList TIniDocument::SectionNames() const
{
    QStringList names;
    for (const Section& s : FSections)
        names.append(s.name);
    return names;
}

const TIniDocument::Section* TIniDocument::FindSection(const QString& name) const
{
    for (const Section& s : FSections)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

const TIniDocument::Entry* TIniDocument::FindEntry(const QString& section, const QString& key) const
{
    const Section* s = FindSection(section);
    if (!s)
        return nullptr;
    for (const Entry& e : s->entries)
        if (e.key.compare(key, Qt::CaseInsensitive) == 0)
            return &e;
    return nullptr;
}

bool TIniDocument::HasSection(const QString& section) const
{
    return FindSection(section) != nullptr;
}

bool TIniDocument::HasKey(const QString& section, const QString& key) const
{
    return FindEntry(section, key) != nullptr;
}

QString TIniDocument::Value(const QString& section, const QString& key, const QString& defaultValue) const
{
    const Entry* e = FindEntry(section, key);
    return e ? e->value : defaultValue;
}

int TIniDocument::ReadInteger(const QString& section, const QString& key, int defaultValue) const
{
    int value = defaultValue;
    const Entry* e = FindEntry(section, key);
    if (e && ParseIniInteger(e->value, value))
        return value;
    return defaultValue;
}

bool TIniDocument::ReadBool(const QString& section, const QString& key, bool defaultValue) const
{
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void TIniDocument::SetValue(const QString& section, const QString& key, const QString& value)
{
    auto* s = const_cast<Section*>(FindSection(section));
    if (!s) {
        FSections.append({section, {}, {}});
        s = &FSections.last();
    }
    auto* e = const_cast<Entry*>(FindEntry(section, key));
    if (e)
        e->value = value;
    else
        s->entries.append({key, value});
}

void TIniDocument::WriteInteger(const QString& section, const QString& key, int value)
{
    SetValue(section, key, QString::number(value));
}

void TIniDocument::WriteBool(const QString& section, const QString& key, bool value)
{
    SetValue(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TIniDocument::HasLineBreaks() const
{
    for (const Section& s : FSections) {
        if (hasLineBreak(s.name))
            return true;
        for (const Entry& e : s.entries)
            if (hasLineBreak(e.key) || hasLineBreak(e.value))
                return true;
    }
    return false;
}

QString TIniDocument::ToText() const
{
    QString text;
    const bool withEscapes = HasLineBreaks();
    const auto written = [withEscapes](const QString& s) { return withEscapes ? escaped(s) : s; };
    if (withEscapes)
        text += kEscapesComment + QLatin1Char('\n');
    for (const Section& s : FSections) {
        text += QLatin1Char('[') + written(s.name) + QLatin1String("]\n");
        qsizetype plain = 0;
        for (qsizetype i = 0; i <= s.entries.size(); ++i) {
            for (; plain < s.plainLines.size() && s.plainLines[plain].before <= i; ++plain)
                text += s.plainLines[plain].text + QLatin1Char('\n');
            if (i < s.entries.size())
                text += written(s.entries[i].key) + QLatin1Char('=') + written(s.entries[i].value) + QLatin1Char('\n');
        }
        text += QLatin1Char('\n');
    }
    return text;
}

void TIniDocument::SaveToFile(const QString& path) const
{
    const QString text = ToText();
    bool lossless = true;
    QByteArray bytes = platform::EncodeTextFile(text, FEncoding, &lossless);
    // Never '?': UTF-8 without a mark holds every character and reads back as UTF-8.
    if (!lossless && FEncoding == TTextFormat::Ansi)
        bytes = platform::EncodeTextFile(text, TTextFormat::Utf8);
    if (const QString error = platform::WriteWholeFile(path, bytes); !error.isEmpty())
        throw ECorvaneError(QStringLiteral("Cannot write file \"%1\". %2").arg(path, error));
}
