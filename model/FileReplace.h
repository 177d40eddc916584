#pragma once

#include "model/TextMatch.h"

#include <QList>
#include <QString>

class TInnoScript;

// A match and the text that takes its place.
struct TReplacement {
    TTextMatch match;
    QString newText;
};

// What writing replacements into a document did: how many were made, how many were passed over
// because their line no longer holds the text they were found in, and where the new texts stand
// (those without a line break; lines split by one are not listed).
struct TReplaceOutcome {
    int replaced = 0;
    int skipped = 0;
    QList<TTextMatch> placed;
};

// Writes the replacements (of one file, not overlapping) into the document as one change, so its
// editors take them as one undo step. Only the matched characters change: every other character
// of a line and its line break stay; a new text holding line breaks splits its line there, the
// last piece keeping the line's own break.
TReplaceOutcome ApplyReplacements(TInnoScript& document, QList<TReplacement> replacements);
