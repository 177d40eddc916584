/*
 * Holds ASCII words in an open-addressing table with linear probing, keyed by the lower-cased
 * word: Add splits text into words for Insert, and Lookup hashes the caller's bytes with the same
 * case folding and compares them with the stored words in place.
 */
#include "language/WordTable.h"

#include "language/Utf8Char.h"

namespace {

// Folds A to Z only; every other byte stays as it is.
inline unsigned char lower(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? c | 0x20 : c;
}

quint32 hashLower(const char* p, int length)
{
    // FNV-1a over the folded bytes, so "Begin" and "begin" probe from the same slot.
    quint32 h = 2166136261u;
    for (int i = 0; i < length; ++i)
        h = (h ^ lower(static_cast<unsigned char>(p[i]))) * 16777619u;
    return h;
}

} // namespace

void TWordTable::Add(QByteArrayView commaText, int value)
{
    const auto* p = reinterpret_cast<const unsigned char*>(commaText.data());
    const int n = int(commaText.size());
    for (int i = 0; i < n;) {
        if (!language::IsIdentChar(p[i])) {
            ++i;
            continue;
        }
        int end = i;
        while (end < n && language::IsIdentChar(p[end]))
            ++end;
        QByteArray word(reinterpret_cast<const char*>(p + i), end - i);
        Insert(word.toLower(), value);
        i = end;
    }
}

void TWordTable::Insert(const QByteArray& lower, int value)
{
    // Keeps the table at most half full, so each probe loop meets a free slot and ends; the first
    // insert grows the empty list to 16, and doubling keeps the size a power of two for the mask.
    if ((FCount + 1) * 2 > FSlots.size())
        Grow();
    const qsizetype mask = FSlots.size() - 1;
    for (qsizetype i = hashLower(lower.constData(), int(lower.size())) & mask;; i = (i + 1) & mask) {
        Slot& slot = FSlots[i];
        if (slot.word.isEmpty()) {
            slot.word = lower;
            slot.value = value;
            ++FCount;
            FMaxLength = qMax(FMaxLength, int(lower.size()));
            return;
        }
        if (slot.word == lower)
            return;
    }
}

void TWordTable::Grow()
{
    QList<Slot> old = std::move(FSlots);
    FSlots = QList<Slot>(qMax<qsizetype>(16, old.size() * 2));
    FCount = 0;
    for (const Slot& slot : old)
        if (!slot.word.isEmpty())
            Insert(slot.word, slot.value);
}

int TWordTable::Lookup(const char* word, int length, int missing) const
{
    // This also covers the empty table: FMaxLength is 0 there, so no slot of an empty list is ever
    // indexed.
    if (length <= 0 || length > FMaxLength)
        return missing;
    const qsizetype mask = FSlots.size() - 1;
    for (qsizetype i = hashLower(word, length) & mask;; i = (i + 1) & mask) {
        const Slot& slot = FSlots[i];
        if (slot.word.isEmpty())
            return missing;
        if (slot.word.size() == length) {
            int k = 0;
            while (k < length && lower(static_cast<unsigned char>(word[k])) == static_cast<unsigned char>(slot.word[k]))
                ++k;
            if (k == length)
                return slot.value;
        }
    }
}
