#pragma once

#include <QByteArrayView>
#include <QList>
#include <QByteArray>

// A fixed set of ASCII words, each with a small value, looked up without regard to letter case.
// The scanners ask it once per word, so it hashes the bytes in place and never allocates.
class TWordTable {
public:
    // Cuts each text into words at every character that is not a letter, digit or "_"; every
    // word gets the value given with its text. A word named twice keeps its first value.
    void Add(QByteArrayView commaText, int value);

    // The value of the word, or `missing`.
    int Lookup(const char* word, int length, int missing = -1) const;
    int Lookup(QByteArrayView word, int missing = -1) const { return Lookup(word.data(), int(word.size()), missing); }
    int Count() const { return FCount; }

private:
    struct Slot {
        QByteArray word; // lower case; empty when free
        int value = 0;
    };
    void Insert(const QByteArray& lower, int value);
    void Grow();

    QList<Slot> FSlots;
    int FCount = 0;
    int FMaxLength = 0;
};
