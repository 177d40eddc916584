#pragma once

#include <algorithm>

// The lines a run of ranged changes touched, gathered into one change: lines [first, end) now
// stand where lines [first, end - delta) stood before the first of them.
struct TChangedLines {
    int first = -1; // -1: nothing changed
    int end = 0;
    int delta = 0;

    bool IsEmpty() const { return first < 0; }
    int Removed() const { return end - first - delta; }
    int Added() const { return end - first; }
    // Lines [at, at + removed) became added lines.
    void Add(int at, int removed, int added)
    {
        if (first < 0) {
            first = at;
            end = at + added;
            delta = added - removed;
            return;
        }
        // Both ends in the lines before this change, then the end moved by it.
        const int oldEnd = std::max(end, at + removed);
        first = std::min(first, at);
        end = oldEnd + added - removed;
        delta += added - removed;
    }
};
