#include "checks/EntryParameters.h"

namespace {

// As QStringView::trimmed trims, where the parser calls it for every name and value.
inline QStringView Trimmed(QStringView text)
{
    // Mostly there is nothing to trim: plain ASCII at both ends that is no blank.
    const auto plain = [](QChar c) { return c.unicode() > ' ' && c.unicode() < 0x7f; };
    if (text.isEmpty() || (plain(text.front()) && plain(text.back())))
        return text;
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].isSpace())
        ++begin;
    while (end > begin && text[end - 1].isSpace())
        --end;
    return text.sliced(begin, end - begin);
}

} // namespace

void ParseEntryLine(QStringView line, TEntryViews& entry)
{
    entry.parameters.clear();
    entry.unquoted.clear();
    entry.wellFormed = true;
    const qsizetype n = line.size();
    qsizetype i = 0;
    const auto skipBlanks = [&] {
        while (i < n && line[i].unicode() <= ' ')
            ++i;
    };
    while (true) {
        skipBlanks();
        if (i >= n)
            break;
        TEntryView parameter;
        parameter.nameStart = int(i);
        // A name ends at ":"; a ";" before it, or none, leaves the piece without one.
        qsizetype colon = i;
        while (colon < n && line[colon] != QLatin1Char(':') && line[colon] != QLatin1Char(';'))
            ++colon;
        if (colon == n || line[colon] == QLatin1Char(';')) {
            entry.wellFormed = false;
            break;
        }
        parameter.name = Trimmed(line.sliced(i, colon - i));
        i = colon + 1;
        skipBlanks();
        if (i < n && line[i] == QLatin1Char('"')) {
            parameter.quoted = true;
            parameter.valueStart = int(i + 1);
            ++i;
            const qsizetype start = i;
            bool doubled = false; // a "" inside: the value is not a piece of the line
            bool closed = false;
            while (i < n) {
                if (line[i] == QLatin1Char('"')) {
                    if (i + 1 < n && line[i + 1] == QLatin1Char('"')) {
                        doubled = true;
                        i += 2;
                        continue;
                    }
                    closed = true;
                    break;
                }
                ++i;
            }
            const QStringView written = line.sliced(start, i - start);
            if (doubled) {
                entry.unquoted.append(written.toString().replace(QLatin1String("\"\""), QLatin1String("\"")));
                parameter.value = entry.unquoted.constLast();
            } else {
                parameter.value = written;
            }
            if (closed)
                ++i;
            else
                entry.wellFormed = false;
            skipBlanks();
            entry.parameters.append(parameter);
            if (i < n && line[i] == QLatin1Char(';')) {
                ++i;
                continue;
            }
            if (i < n)
                entry.wellFormed = false;
            break;
        }
        parameter.valueStart = int(i);
        qsizetype end = i;
        while (end < n && line[end] != QLatin1Char(';'))
            ++end;
        parameter.value = Trimmed(line.sliced(i, end - i));
        entry.parameters.append(parameter);
        if (end == n)
            break;
        i = end + 1;
    }
}

TEntryLine ParseEntryLine(const QString& line)
{
    TEntryViews views;
    ParseEntryLine(QStringView(line), views);
    TEntryLine entry;
    entry.wellFormed = views.wellFormed;
    entry.parameters.reserve(views.parameters.size());
    for (const TEntryView& view : views.parameters)
        entry.parameters.append(
            {view.name.toString(), view.nameStart, view.value.toString(), view.valueStart, view.quoted});
    return entry;
}

QVarLengthArray<QPair<QStringView, int>, 4> ExpressionNames(QStringView value)
{
    QVarLengthArray<QPair<QStringView, int>, 4> names;
    const auto separates = [](QChar c) { return c.isSpace() || c == QLatin1Char('(') || c == QLatin1Char(')'); };
    const qsizetype n = value.size();
    for (qsizetype i = 0; i < n;) {
        if (separates(value[i])) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < n && !separates(value[end]))
            ++end;
        qsizetype start = i;
        while (start < end && (value[start] == QLatin1Char('!') || value[start] == QLatin1Char('*')))
            ++start;
        const QStringView name = value.sliced(start, end - start);
        i = end;
        if (name.isEmpty() || IsWordIgnoringCase(name, QLatin1String("and"))
            || IsWordIgnoringCase(name, QLatin1String("or")) || IsWordIgnoringCase(name, QLatin1String("not")))
            continue;
        names.append({name, int(start)});
    }
    return names;
}

QList<QPair<QString, int>> ExpressionNames(const QString& value)
{
    QList<QPair<QString, int>> names;
    for (const auto& [name, offset] : ExpressionNames(QStringView(value)))
        names.append({name.toString(), offset});
    return names;
}

QList<QPair<QString, int>> CalledRoutines(const QString& value)
{
    QList<QPair<QString, int>> names;
    int depth = 0;
    bool quoted = false;
    for (int i = 0; i < value.size();) {
        const QChar c = value[i];
        if (quoted) {
            quoted = c != QLatin1Char('\'');
            ++i;
        } else if (c == QLatin1Char('\'')) {
            quoted = true;
            ++i;
        } else if (c == QLatin1Char('(')) {
            ++depth;
            ++i;
        } else if (c == QLatin1Char(')')) {
            depth = qMax(0, depth - 1);
            ++i;
        } else if (depth == 0 && (c.isLetter() || c == QLatin1Char('_'))) {
            int end = i;
            while (end < value.size() && (value[end].isLetterOrNumber() || value[end] == QLatin1Char('_')))
                ++end;
            const QString name = value.mid(i, end - i);
            const QString lower = name.toLower();
            if (lower != QLatin1String("and") && lower != QLatin1String("or") && lower != QLatin1String("not"))
                names.append({name, i});
            i = end;
        } else {
            ++i;
        }
    }
    return names;
}
