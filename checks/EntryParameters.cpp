#include "checks/EntryParameters.h"


TEntryLine ParseEntryLine(const QString& line)
{
    TEntryLine entry;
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
        TEntryParameter parameter;
        parameter.nameStart = int(i);
        const qsizetype colon = line.indexOf(QLatin1Char(':'), i);
        const qsizetype semicolon = line.indexOf(QLatin1Char(';'), i);
        if (colon < 0 || (semicolon >= 0 && semicolon < colon)) {
            entry.wellFormed = false;
            break;
        }
        parameter.name = line.sliced(i, colon - i).trimmed();
        i = colon + 1;
        skipBlanks();
        if (i < n && line[i] == QLatin1Char('"')) {
            parameter.quoted = true;
            parameter.valueStart = int(i + 1);
            ++i;
            bool closed = false;
            while (i < n) {
                if (line[i] == QLatin1Char('"')) {
                    if (i + 1 < n && line[i + 1] == QLatin1Char('"')) {
                        parameter.value += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    closed = true;
                    ++i;
                    break;
                }
                parameter.value += line[i];
                ++i;
            }
            if (!closed)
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
        const qsizetype end = line.indexOf(QLatin1Char(';'), i);
        parameter.value = line.sliced(i, (end < 0 ? n : end) - i).trimmed();
        entry.parameters.append(parameter);
        if (end < 0)
            break;
        i = end + 1;
    }
    return entry;
}

QList<QPair<QString, int>> ExpressionNames(const QString& value)
{
    QList<QPair<QString, int>> names;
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
        const QStringView name = QStringView(value).sliced(start, end - start);
        i = end;
        if (name.isEmpty() || name.compare(QLatin1String("and"), Qt::CaseInsensitive) == 0
            || name.compare(QLatin1String("or"), Qt::CaseInsensitive) == 0
            || name.compare(QLatin1String("not"), Qt::CaseInsensitive) == 0)
            continue;
        names.append({name.toString(), int(start)});
    }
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
