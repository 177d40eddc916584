#include "model/LineDiff.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace {

// Beyond this many changed lines the edit script is not searched for: its trace would need the
// square of it in memory.
constexpr int kMaxEdits = 2000;

// The lines as numbers, equal lines equal numbers, so that comparing costs nothing.
void NumberLines(const QStringList& a, const QStringList& b, std::vector<int>& na, std::vector<int>& nb)
{
    QHash<QString, int> numbers;
    auto number = [&numbers](const QString& line) {
        auto it = numbers.constFind(line);
        if (it == numbers.constEnd())
            it = numbers.insert(line, int(numbers.size()));
        return it.value();
    };
    na.reserve(size_t(a.size()));
    nb.reserve(size_t(b.size()));
    for (const QString& line : a)
        na.push_back(number(line));
    for (const QString& line : b)
        nb.push_back(number(line));
}

// One step of the edit script: an old line deleted or a new line inserted.
struct TEdit {
    int oldIndex;
    int newIndex;
    bool insert;
};

// Myers' greedy search for a shortest edit script of a against b. Returns false when it needs more
// than kMaxEdits steps.
bool ShortestEdits(const std::vector<int>& a, const std::vector<int>& b, std::vector<TEdit>& edits)
{
    const int n = int(a.size());
    const int m = int(b.size());
    const int max = std::min(n + m, kMaxEdits);
    const int offset = max + 1;
    std::vector<int> v(size_t(2 * max + 3), 0);
    // trace[d] holds v[-d..d] after step d.
    std::vector<std::vector<int>> trace;
    int found = -1;
    for (int d = 0; d <= max && found < 0; ++d) {
        for (int k = -d; k <= d; k += 2) {
            int x = (k == -d || (k != d && v[size_t(offset + k - 1)] < v[size_t(offset + k + 1)]))
                ? v[size_t(offset + k + 1)] : v[size_t(offset + k - 1)] + 1;
            int y = x - k;
            while (x < n && y < m && a[size_t(x)] == b[size_t(y)]) {
                ++x;
                ++y;
            }
            v[size_t(offset + k)] = x;
            if (x >= n && y >= m)
                found = d;
        }
        trace.emplace_back(v.begin() + offset - d, v.begin() + offset + d + 1);
    }
    if (found < 0)
        return false;

    int x = n;
    int y = m;
    for (int d = found; d > 0; --d) {
        const std::vector<int>& before = trace[size_t(d - 1)];
        auto at = [&before, d](int k) { return before[size_t(k + d - 1)]; };
        const int k = x - y;
        const bool down = k == -d || (k != d && at(k - 1) < at(k + 1));
        const int previousK = down ? k + 1 : k - 1;
        const int previousX = at(previousK);
        const int previousY = previousX - previousK;
        x = previousX;
        y = previousY;
        edits.push_back(down ? TEdit{x, y, true} : TEdit{x, y, false});
    }
    std::reverse(edits.begin(), edits.end());
    return true;
}

} // namespace

QList<TLineHunk> DiffLines(const QStringList& oldLines, const QStringList& newLines)
{
    std::vector<int> a;
    std::vector<int> b;
    NumberLines(oldLines, newLines, a, b);

    // The equal ends are taken off first: most edits touch a few lines in the middle.
    int prefix = 0;
    while (prefix < int(a.size()) && prefix < int(b.size()) && a[size_t(prefix)] == b[size_t(prefix)])
        ++prefix;
    int suffix = 0;
    while (suffix < int(a.size()) - prefix && suffix < int(b.size()) - prefix
           && a[a.size() - 1 - size_t(suffix)] == b[b.size() - 1 - size_t(suffix)])
        ++suffix;
    const std::vector<int> middleA(a.begin() + prefix, a.end() - suffix);
    const std::vector<int> middleB(b.begin() + prefix, b.end() - suffix);
    if (middleA.empty() && middleB.empty())
        return {};

    std::vector<TEdit> edits;
    if (!ShortestEdits(middleA, middleB, edits))
        return {TLineHunk{prefix, int(middleA.size()), prefix, int(middleB.size())}};

    // Edits next to each other (no equal line between them) make one hunk.
    QList<TLineHunk> hunks;
    for (const TEdit& edit : edits) {
        const int oldIndex = prefix + edit.oldIndex;
        const int newIndex = prefix + edit.newIndex;
        TLineHunk* last = hunks.isEmpty() ? nullptr : &hunks.last();
        if (!last || last->oldFirst + last->oldCount != oldIndex || last->newFirst + last->newCount != newIndex)
            hunks.append(TLineHunk{oldIndex, 0, newIndex, 0});
        if (edit.insert)
            ++hunks.last().newCount;
        else
            ++hunks.last().oldCount;
    }
    return hunks;
}
