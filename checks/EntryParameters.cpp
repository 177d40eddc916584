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
