#pragma once

#include <QStringList>

class TInnoScript;

// Writes the dialog's result into the document as one change (one undo step): the [Setup] and
// [Corvane_Settings] sections get the given lines. Blank lines are left out of the comparison:
// the document keeps its own where they stand. Only lines that differ are touched, so every
// other line keeps its place, its bytes and its line break; lines added at the end of a section
// go after its last line that is not blank. A missing section is added at the end of the text.
void WriteSettingsSections(TInnoScript& script, const QStringList& setup, const QStringList& corvaneSettings);

// The same for one section (header such as "[Setup]").
void WriteSectionLines(TInnoScript& script, const QString& header, QStringList lines);
