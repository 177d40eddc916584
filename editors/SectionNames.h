#pragma once

#include "model/InnoScript.h"

#include <QStringList>

#include <algorithm>

// The names of a section's entries ([Languages], [Types], [Components], [Tasks]) in section
// order, read from the text: the document's own lists stay as the pages hold them.
template <typename Entry>
QStringList SectionNames(TInnoScript* script)
{
    if (!script)
        return {};
    TCollectedLines lines;
    script->SectionStrings(Entry::Header(), lines);
    // Every entry dialog asks as it opens, and an edit of other entries leaves these sections as
    // they were: the names are read again only when the section's lines differ from those they
    // were last read from (lines the document has not changed share their text, and compare
    // equal at once).
    struct TRead {
        QStringList texts;
        QStringList names;
    };
    thread_local TRead last;
    if (std::equal(lines.cbegin(), lines.cend(), last.texts.cbegin(), last.texts.cend(),
                   [](const TCollectedLine& line, const QString& text) { return line.text == text; }))
        return last.names;
    TRead read;
    read.texts.reserve(lines.size());
    // Only the name is read from each line: a script may have thousands of components or tasks.
    const QString nameParameter = ParameterNames(12);
    for (const TCollectedLine& line : lines) {
        read.texts.append(line.text);
        if (!Entry::IsEntryLine(line.text))
            continue;
        const QString name = ParameterInLine(line.text, nameParameter);
        if (!name.isEmpty())
            read.names.append(name);
    }
    last = std::move(read);
    return last.names;
}
