#pragma once

#include <QList>
#include <QStringList>

#include "model/ScriptLines.h"

#include <vector>

class TInnoScript;
class TScriptLines;

// What the [Code] page shows: the body lines of every [Code] section of the script, wherever
// they stand, without the blank lines before the first and after the last line of code. Each
// shown line remembers the document line it is. The view follows the document's ranged changes
// (FollowChange says which shown lines they replaced) and turns an edit of shown lines into
// ranged changes of exactly the document lines they are (Write), so every other line keeps its
// bytes and its entry.
class TCodeSectionView {
public:
    // Shown lines [first, first + removed) became lines.
    struct TChange {
        int first = 0;
        int removed = 0;
        QStringList lines;
        bool reloaded = false; // the sections were read again (a header came or went)
        bool IsEmpty() const { return removed == 0 && lines.isEmpty(); }
    };

    // The change that turns before into after, without their equal ends.
    static TChange Difference(const QStringList& before, const QStringList& after);

    void Load(const TScriptLines& lines);
    void Load(const TInnoScript& script);
    const QStringList& Lines() const { return FLines; }
    int Count() const { return int(FLines.size()); }
    // The document line the shown line is.
    int DocumentLine(int shown) const { return FIndexes[size_t(FHiddenBefore + shown)]; }
    // The shown line that is the document line; -1 when the view does not show it.
    int ShownLine(int documentLine) const;

    // Follows the document's change of lines [first, first + removed) into added lines; returns
    // the change of the shown lines, without the lines that came out as they were.
    TChange FollowChange(const TScriptLines& lines, int first, int removed, int added);

    // Writes shown lines [first, first + removed) as the given lines: a line that is unchanged
    // keeps its bytes, a changed one its line break, new lines go beside their neighbours (into
    // a [Code] section made for them when there is none), all as one edit. The document's change
    // notifications must reach FollowChange meanwhile.
    void Write(TInnoScript& script, int first, int removed, const QStringList& lines);

private:
    // The view's lines in document order: every body line of a [Code] section, the blank ones
    // at both ends included, and how many of those are hidden.
    int AllCount() const { return int(FIndexes.size()); }
    TChange Reload(const TScriptLines& lines);
    void WriteHunk(TInnoScript& script, const QStringList& edited, int oldFirst, int oldCount, int newFirst,
                   int newCount) const;
    // A [Code] section this view added at the end of the text for the first lines typed.
    struct TMadeSection {
        bool made = false;
        bool blankLine = false;                   // with a blank line before its header
        TLineBreak lastBreak = TLineBreak::None;  // the break the text's last line had before
    };
    TMadeSection WriteNewSection(TInnoScript& script, const QStringList& edited) const;
    void RemoveMadeSection(TInnoScript& script);

    std::vector<int> FIndexes; // the document line of each body line
    QStringList FLines;        // the shown lines, as the editor shows them
    std::vector<int> FHeaders; // the document's header lines as they stood after the last change
    int FHiddenBefore = 0;
    int FHiddenAfter = 0;
    int FFirstHeader = -1; // the first [Code] header; -1 when there is none
    TMadeSection FMadeSection;
};
