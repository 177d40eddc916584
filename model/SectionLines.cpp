#include "model/SectionLines.h"

#include "model/ScriptLines.h"

int ForEachSectionLine(const QString& section, const TScriptLines& lines,
                       const std::function<void(int, const QString&)>& visit)
{
    // The walk of a plain list, jumping from header to header.
    const std::vector<int>& headers = lines.headerIndexes();
    int result = -1;
    for (size_t h = 0; h < headers.size(); ++h) {
        const int header = headers[h];
        if (!TrimLeftView(lines.at(header)).startsWith(section, Qt::CaseInsensitive))
            continue;
        if (result == -1)
            result = header;
        const int end = h + 1 < headers.size() ? headers[h + 1] : lines.count();
        for (int i = header + 1; i < end; ++i)
            visit(i, lines.at(i));
    }
    return result;
}

int CollectSection(const QString& section, const TScriptLines& lines, TCollectedLines& target)
{
    return ForEachSectionLine(section, lines, [&target](int i, const QString& line) { target.append({line, i + 1}); });
}
