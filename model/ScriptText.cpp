#include "model/ScriptText.h"

#include "model/ScriptLines.h"

namespace {

bool isTrimmable(QChar c)
{
    return c.unicode() <= 0x20;
}

template <typename Lines>
int collect(const QString& section, const Lines& lines, int count, TCollectedLines& target)
{
    const QString header = section.toLower();
    bool inside = false;
    int result = -1;
    for (int i = 0; i < count; ++i) {
        const QString& line = lines.at(i);
        const QString t = TrimText(line);
        if (t.startsWith(QLatin1Char('['))) {
            inside = t.toLower().startsWith(header);
            if (inside && result == -1)
                result = i;
        } else if (inside) {
            target.append({line, i + 1});
        }
    }
    return result;
}

} // namespace

QString TrimText(const QString& s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && isTrimmable(s[b]))
        ++b;
    while (e > b && isTrimmable(s[e - 1]))
        --e;
    return (b == 0 && e == s.size()) ? s : s.mid(b, e - b);
}

QString TrimLeftText(const QString& s)
{
    qsizetype b = 0;
    while (b < s.size() && isTrimmable(s[b]))
        ++b;
    return b == 0 ? s : s.mid(b);
}

QString TrimRightText(const QString& s)
{
    qsizetype e = s.size();
    while (e > 0 && isTrimmable(s[e - 1]))
        --e;
    return e == s.size() ? s : s.left(e);
}

bool IsSectionHeader(const QString& line)
{
    return TrimLeftText(line).startsWith(QLatin1Char('['));
}

bool IsCommentLine(const QString& line)
{
    return TrimLeftText(line).startsWith(QLatin1Char(';'));
}

int CollectSection(const QString& section, const TScriptLines& lines, TCollectedLines& target)
{
    return collect(section, lines, lines.count(), target);
}

int CollectSection(const QString& section, const QStringList& lines, TCollectedLines& target)
{
    return collect(section, lines, int(lines.size()), target);
}

void RemoveBlankLines(QStringList& lines, bool leadingOnly)
{
    if (leadingOnly) {
        qsizetype n = 0;
        while (n < lines.size() && TrimText(lines[n]).isEmpty())
            ++n;
        lines.remove(0, n);
    } else {
        lines.removeIf([](const QString& l) { return TrimText(l).isEmpty(); });
    }
}

QStringList TrimmedLines(const QStringList& lines)
{
    return TScriptLines::splitText(TrimText(lines.join(QLatin1String("\r\n"))));
}

int IndexOfName(const QStringList& lines, const QString& name)
{
    for (int i = 0; i < lines.size(); ++i) {
        const QString& l = lines[i];
        const qsizetype eq = l.indexOf(QLatin1Char('='));
        if (eq >= 0 && QStringView(l).left(eq).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString ValueOfName(const QStringList& lines, const QString& name)
{
    const int i = IndexOfName(lines, name);
    if (i < 0)
        return {};
    const QString& l = lines[i];
    return l.mid(l.indexOf(QLatin1Char('=')) + 1);
}

void SetNameValue(QStringList& lines, const QString& name, const QString& value)
{
    const int i = IndexOfName(lines, name);
    if (value.isEmpty()) {
        if (i >= 0)
            lines.removeAt(i);
        return;
    }
    const QString line = name + QLatin1Char('=') + value;
    if (i >= 0)
        lines[i] = line;
    else
        lines.append(line);
}

bool HasParameterKeys(const QString& line, std::initializer_list<const char*> keys)
{
    if (IsCommentLine(line))
        return false;
    QStringList pieces;
    for (const QString& piece : line.split(QLatin1Char(';'))) {
        const QString t = TrimText(piece);
        if (!t.isEmpty())
            pieces.append(t.toLower());
    }
    for (const char* key : keys) {
        const QLatin1String k(key);
        bool found = false;
        for (const QString& p : pieces)
            if (p.startsWith(k)) {
                found = true;
                break;
            }
        if (!found)
            return false;
    }
    return true;
}
