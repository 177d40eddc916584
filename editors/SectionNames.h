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
    // Only the name is read from each line: a script may have thousands of components or tasks.
    const QString nameParameter = ParameterNames(12);
    for (const TCollectedLine& line : lines) {
        if (!Entry::IsEntryLine(line.text))
            continue;
        const QString name = ParameterInLine(line.text, nameParameter);
        if (!name.isEmpty())
            names.append(name);
    }
    return names;
}
