#include "model/ScriptText.h"

namespace {

bool isTrimmable(QChar c)
{
    return c.unicode() <= 0x20;
}

QStringView trimLeftView(QStringView s)
{
    qsizetype b = 0;
    while (b < s.size() && isTrimmable(s[b]))
        ++b;
    return s.sliced(b);
}

QStringView trimView(QStringView s)
{
    s = trimLeftView(s);
    qsizetype e = s.size();
    while (e > 0 && isTrimmable(s[e - 1]))
        --e;
    return s.first(e);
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

QString TrimRightText(const QString& s)
{
    qsizetype e = s.size();
    while (e > 0 && isTrimmable(s[e - 1]))
        --e;
    return e == s.size() ? s : s.left(e);
}

bool IsSectionHeader(const QString& line)
{
    return trimLeftView(line).startsWith(QLatin1Char('['));
}

bool IsCommentLine(const QString& line)
{
    return trimLeftView(line).startsWith(QLatin1Char(';'));
}

bool IsSpanningLine(QStringView line)
{
    const qsizetype n = line.size();
    return n >= 2 && line[n - 1] == QLatin1Char('\\') && (line[n - 2] == QLatin1Char(' ') || line[n - 2] == QLatin1Char('\t'));
}

QStringView TrimView(QStringView s)
{
    return trimView(s);
}

QStringView TrimLeftView(QStringView s)
{
    return trimLeftView(s);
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
    // Bit i set: key i begins some piece. Keys are ASCII, so a case-insensitive prefix test is
    // the same as lower-casing the piece.
    const unsigned all = (1u << keys.size()) - 1;
    unsigned found = 0;
    for (QStringView piece : QStringView(line).tokenize(QLatin1Char(';'))) {
        const QStringView t = trimView(piece);
        if (t.isEmpty())
            continue;
        unsigned bit = 1;
        for (const char* key : keys) {
            if (!(found & bit) && t.startsWith(QLatin1String(key), Qt::CaseInsensitive))
                found |= bit;
            bit <<= 1;
        }
        if (found == all)
            return true;
    }
    return found == all;
}
