#pragma once

#include "model/InnoScript.h"

#include <QStringList>

// The names of a section's entries ([Languages], [Types], [Components], [Tasks]) in section
// order, read from the text: the document's own lists stay as the pages hold them.
template <typename Entry>
QStringList SectionNames(TInnoScript* script)
{
    QStringList names;
    if (!script)
        return names;
    TCollectedLines lines;
    script->SectionStrings(Entry::Header(), lines);
    for (const TCollectedLine& line : lines) {
        if (!Entry::IsEntryLine(line.text))
            continue;
        Entry entry;
        entry.SetAsText(line.text);
        if (!entry.Name().isEmpty())
            names.append(entry.Name());
    }
    return names;
}
