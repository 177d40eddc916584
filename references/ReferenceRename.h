#pragma once

#include "references/ReferenceIndex.h"

#include <QList>
#include <QMap>
#include <QString>

class TInnoScript;

// Renaming a name everywhere the index knows it: every definition and use in the script and its
// include files. A component's or task's children ("main\help" below "main") follow their
// parent. Only the name's own characters change; every other byte of a line stays.
struct TRenamePlan {
    QString problem;         // why the rename is refused; empty when it may go on
    QList<TReference> places; // what to rewrite, in file and text order (only the old name's length)
};

TRenamePlan PlanRename(const TReferenceIndex& index, TNameKind kind, const QString& from, const QString& to);

// The new texts of the file's lines that the places change, by 0-based line.
QMap<int, QString> RenamedLines(const QList<TReference>& places, const QString& file, const QString& to,
                                const TReferenceIndex::LineSource& line);

// Writes the lines into the document as one edit (one undo step of its editor); the entries
// whose lines changed read their new text.
void WriteRenamedLines(TInnoScript& document, const QMap<int, QString>& lines);
