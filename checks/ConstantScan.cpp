/*
 * Finds the {...} constants in a script value, with each one's position, name and argument. It
 * descends into arguments to find constants nested there. The view overload scans without copying,
 * and the QString overload turns each found view into owned strings at the same positions.
 */
#include "checks/ConstantScan.h"

namespace {

void Scan(QStringView value, int from, int to, QVarLengthArray<TConstantView, 4>& uses)
{
    for (int i = from; i < to; ++i) {
        if (value[i] != QLatin1Char('{'))
            continue;
        // A doubled "{{" is skipped whole and reported as nothing.
        if (i + 1 < to && value[i + 1] == QLatin1Char('{')) {
            ++i;
            continue;
        }
        // The matching "}", nested constants counted.
        int depth = 1;
        int j = i + 1;
        for (; j < to && depth > 0; ++j) {
            if (value[j] == QLatin1Char('{'))
                ++depth;
            else if (value[j] == QLatin1Char('}'))
                --depth;
        }
        // An unclosed "{" ends the scan, so nothing after it is reported.
        if (depth > 0)
            return;
        const int bodyStart = i + 1;
        const int bodyEnd = j - 1; // the "}"
        // A "{#...}" body is skipped whole, and nothing inside it is reported.
        if (bodyStart < bodyEnd && value[bodyStart] == QLatin1Char('#')) {
            i = j - 1;
            continue;
        }
        TConstantView use;
        use.start = i;
        use.length = j - i;
        int nameEnd = bodyStart;
        // For "{%PATH|x}" the name is "%" and the argument "PATH|x" starts at 2. For "{app}" the
        // name is "app", the length 5, and the argument is empty at 4.
        if (nameEnd < bodyEnd && value[nameEnd] == QLatin1Char('%')) {
            nameEnd = bodyStart + 1;
            use.name = value.sliced(bodyStart, 1);
            use.argumentStart = nameEnd;
        } else {
            while (nameEnd < bodyEnd && value[nameEnd] != QLatin1Char(':') && value[nameEnd] != QLatin1Char('|'))
                ++nameEnd;
            use.name = value.sliced(bodyStart, nameEnd - bodyStart);
            use.argumentStart = nameEnd < bodyEnd ? nameEnd + 1 : bodyEnd;
        }
        use.argument = value.sliced(use.argumentStart, bodyEnd - use.argumentStart);
        uses.append(use);
        // Constants nested in the argument are appended after the outer one.
        Scan(value, use.argumentStart, bodyEnd, uses);
        i = j - 1;
    }
}

} // namespace

QVarLengthArray<TConstantView, 4> ScanConstants(QStringView value)
{
    QVarLengthArray<TConstantView, 4> uses;
    Scan(value, 0, int(value.size()), uses);
    return uses;
}

QList<TConstantUse> ScanConstants(const QString& value)
{
    QList<TConstantUse> uses;
    for (const TConstantView& use : ScanConstants(QStringView(value)))
        uses.append({use.name.toString(), use.start, use.length, use.argument.toString(), use.argumentStart});
    return uses;
}
