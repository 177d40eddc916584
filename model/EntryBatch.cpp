#include "model/EntryBatch.h"

#include "model/InnoScript.h"

TEntryBatch::~TEntryBatch()
{
    try {
        Flush();
    } catch (...) {
        // Leaving by an exception already; the one in flight is the one to report.
    }
}

void TEntryBatch::Add(const TInnoSectionListItem& entry)
{
    const QString name = entry.SectionName();
    // Entries usually come in runs of one section, so the last one is the likely match.
    for (auto it = FSections.rbegin(); it != FSections.rend(); ++it) {
        if (it->name.compare(name, Qt::CaseInsensitive) == 0) {
            it->lines.append(entry.AsText());
            return;
        }
    }
    FSections.append({name, {entry.AsText()}});
}

void TEntryBatch::Flush()
{
    const QList<Section> sections = std::exchange(FSections, {});
    if (sections.isEmpty())
        return;
    FScript.BeginEdit();
    try {
        for (const Section& section : sections)
            FScript.AddLines(section.name, section.lines);
    } catch (...) {
        FScript.EndEdit();
        throw;
    }
    FScript.EndEdit();
}
