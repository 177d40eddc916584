#pragma once

#include <QList>
#include <QStringList>

class TInnoScript;

// What the [Code] page shows: the body lines of every [Code] section of the script, wherever
// they stand, without the blank lines before the first and after the last line of code. Each
// shown line remembers the document line it is, so that an edit goes back in place, into the
// section it came from, and every other line keeps its bytes.
class TCodeSectionView {
public:
    void Load(const TInnoScript& script);
    const QStringList& Lines() const { return FLines; }
    // Whether the lines, without blank lines at either end, are the ones shown.
    bool Shows(const QStringList& lines) const;

    // Writes the difference between the shown lines and the edited ones into the script, as one
    // edit, and loads the view again. Writes nothing when they are equal. A script changed since
    // Load is loaded first, so the edit is compared with its current lines. Returns whether the
    // script changed.
    bool Commit(TInnoScript& script, QStringList editedLines);

private:
    void WriteHunk(TInnoScript& script, const QStringList& editedLines, int oldFirst, int oldCount,
                   int newFirst, int newCount) const;
    void WriteNewSection(TInnoScript& script, const QStringList& editedLines) const;

    QStringList FLines;
    QList<int> FIndexes; // the document index of each shown line
    int FFirstHeader = -1;
    quint64 FRevision = 0;
    bool FLoaded = false;
};
