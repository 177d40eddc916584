#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class TInnoScript;
class TInnoSectionListItem;

// New entries gathered so that each section takes them in one insertion: adding thousands of
// entries one at a time would look for the section's end and move the lines after it each time.
// What was gathered goes into the script on Flush, and also when the batch is left by an
// exception, so the entries read before an error stay.
class TEntryBatch {
public:
    explicit TEntryBatch(TInnoScript& script)
        : FScript(script)
    {
    }
    ~TEntryBatch();
    TEntryBatch(const TEntryBatch&) = delete;
    TEntryBatch& operator=(const TEntryBatch&) = delete;

    // Copies the entry's text; the entry itself stays the caller's.
    void Add(const TInnoSectionListItem& entry);
    // Adds what was gathered, in the order it came, each section's entries after its last entry.
    void Flush();
    bool IsEmpty() const { return FSections.isEmpty(); }

private:
    struct Section {
        QString name;
        QStringList lines;
    };
    TInnoScript& FScript;
    QList<Section> FSections;
};
