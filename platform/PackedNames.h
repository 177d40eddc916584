#pragma once

#include <QChar>
#include <QtGlobal>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace platform {

// Names kept one after another in one buffer and found through a table of their hashes (open
// addressing): thousands of short names in little memory, each found at once. Each name added is
// numbered, from 0, for what the caller keeps beside it. Char is char or QChar; names compare
// unit for unit.
template <typename Char>
class TPackedNames {
public:
    // Adds a name not added before and returns its number.
    int Add(const Char* name, qsizetype size)
    {
        if (FSlots.size() < (FSpans.size() + 1) * 2)
            Grow();
        const quint32 hash = HashOf(name, size);
        size_t at = hash & (FSlots.size() - 1);
        while (FSlots[at].number >= 0)
            at = (at + 1) & (FSlots.size() - 1);
        const int number = int(FSpans.size());
        FSlots[at] = {hash, number};
        FSpans.push_back({qint32(FChars.size()), qint32(size)});
        FChars.insert(FChars.end(), name, name + size);
        return number;
    }

    // The number of the name, or -1.
    int Find(const Char* name, qsizetype size) const
    {
        if (FSlots.empty())
            return -1;
        const quint32 hash = HashOf(name, size);
        for (size_t at = hash & (FSlots.size() - 1); FSlots[at].number >= 0; at = (at + 1) & (FSlots.size() - 1)) {
            const TSlot& slot = FSlots[at];
            const auto [start, length] = FSpans[size_t(slot.number)];
            if (slot.hash == hash && length == size
                && (size == 0 || std::memcmp(FChars.data() + start, name, size_t(size) * sizeof(Char)) == 0))
                return slot.number;
        }
        return -1;
    }

    int Count() const { return int(FSpans.size()); }
    // The name numbered i, and its size.
    const Char* Name(int i, qsizetype& size) const
    {
        size = FSpans[size_t(i)].second;
        return FChars.data() + FSpans[size_t(i)].first;
    }

private:
    struct TSlot {
        quint32 hash = 0;
        qint32 number = -1; // -1: an empty slot
    };

    static quint32 HashOf(const Char* name, qsizetype size)
    {
        quint32 hash = 2166136261u; // FNV-1a
        for (qsizetype i = 0; i < size; ++i)
            hash = (hash ^ Unit(name[i])) * 16777619u;
        return hash;
    }
    static quint32 Unit(char c) { return uchar(c); }
    static quint32 Unit(QChar c) { return c.unicode(); }

    // Twice as many slots: at least twice as many as names, a power of two.
    void Grow()
    {
        std::vector<TSlot> slots(std::max<size_t>(16, FSlots.size() * 2));
        const size_t mask = slots.size() - 1;
        for (const TSlot& slot : FSlots) {
            if (slot.number < 0)
                continue;
            size_t at = slot.hash & mask;
            while (slots[at].number >= 0)
                at = (at + 1) & mask;
            slots[at] = slot;
        }
        FSlots = std::move(slots);
    }

    std::vector<Char> FChars;
    std::vector<std::pair<qint32, qint32>> FSpans; // start and size in FChars, by number
    std::vector<TSlot> FSlots;
};

} // namespace platform
