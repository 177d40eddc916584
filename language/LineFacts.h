#pragma once

#include <algorithm>
#include <vector>

// Lines [first, first + removed) of a text (within it) became `added` lines: the range of lines
// still to be read, [dirtyFirst, dirtyLast] (-1 when none), grows to take them in.
inline void MarkLinesDirty(int first, int removed, int added, int& dirtyFirst, int& dirtyLast)
{
    const int lastAdded = first + added - 1;
    if (dirtyFirst < 0) {
        dirtyFirst = first;
        dirtyLast = lastAdded;
        return;
    }
    if (dirtyLast >= first + removed)
        dirtyLast += added - removed;
    else if (dirtyLast >= first)
        dirtyLast = lastAdded;
    dirtyFirst = std::min(dirtyFirst, first);
    dirtyLast = std::max(dirtyLast, lastAdded);
}

// For an index that keeps facts per line of a text: lines [first, first + removed) became `added`
// lines. Their facts are reset (those replaced one for one in place, so a keystroke moves none of
// the lines after it), and the range of lines still to be read grows to take them in.
template <typename Facts>
void ReplaceLineFacts(std::vector<Facts>& lines, int first, int removed, int added, int& dirtyFirst, int& dirtyLast)
{
    const int count = int(lines.size());
    first = std::clamp(first, 0, count);
    removed = std::clamp(removed, 0, count - first);
    added = std::max(0, added);
    const int kept = std::min(removed, added);
    std::fill(lines.begin() + first, lines.begin() + first + kept, Facts{});
    const auto at = lines.begin() + first + kept;
    if (removed > kept)
        lines.erase(at, at + (removed - kept));
    else
        lines.insert(at, size_t(added - kept), Facts{});
    MarkLinesDirty(first, removed, added, dirtyFirst, dirtyLast);
}
