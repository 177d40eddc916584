#include "platform/IniDocument.h"

#include "platform/TextFileCodec.h"

#include <QRegularExpression>

TIniDocument TIniDocument::FromText(const QString& text)
{
    TIniDocument doc;
    Section* current = nullptr;
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            doc.FSections.append({line.mid(1, line.size() - 2).trimmed(), {}});
            current = &doc.FSections.last();
            continue;
        }
        if (!current)
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        current->entries.append({line.left(eq).trimmed(), line.mid(eq + 1).trimmed()});
    }
    return doc;
}

TIniDocument TIniDocument::FromFile(const QString& path)
{
    return FromText(platform::ReadTextFile(path));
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

bool TIniDocument::HasSection(const QString& section) const
{
    return FindSection(section) != nullptr;
}

bool TIniDocument::HasKey(const QString& section, const QString& key) const
{
    const Section* s = FindSection(section);
    if (!s)
        return false;
    for (const Entry& e : s->entries)
        if (e.key.compare(key, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString TIniDocument::Value(const QString& section, const QString& key, const QString& defaultValue) const
{
    const Section* s = FindSection(section);
    if (!s)
        return defaultValue;
    for (const Entry& e : s->entries)
        if (e.key.compare(key, Qt::CaseInsensitive) == 0)
            return e.value;
    return defaultValue;
}
