#pragma once

#include "model/CompilerRules.h"

#include <QList>
#include <QString>
#include <QStringList>

class TInnoScript;

// Renaming a type, component, task or language, and the entries that name it: the Types list of
// [Components]; Components, Tasks and Languages (boolean expressions: names with and, or, not
// and parentheses) of every parameter section; a component's or task's children ("main\help"
// below "main", in their Name and wherever they are named); the "en." of [Messages],
// [CustomMessages] and [LangOptions] lines. Only whole names are replaced, and every other
// character of a line stays as it was.
struct TNameRename {
    // New text of lines [first, first + lines.size()), one entry's run of lines.
    struct Run {
        int first = 0;
        QStringList lines;
    };
    QList<Run> runs;
    // Places that may name it and that are not rewritten, for the user to look at ("line 12: ...").
    QStringList leftAlone;
};

// The word for an entry of the kind in a sentence ("component").
QString NameKindWord(compiler_rules::TNameKind kind);

// An entry of a kind and the first line of its run.
struct TNamedEntry {
    QString name;
    int line = -1;
};

// Every entry of the kind, in the order of the text.
QList<TNamedEntry> NamedEntries(TInnoScript& script, compiler_rules::TNameKind kind);

// What renaming `from` to `to` changes in the entries other than the renamed one, whose run starts
// at ownLine (its dialog writes its own line).
TNameRename PlanNameRename(TInnoScript& script, compiler_rules::TNameKind kind, const QString& from,
                           const QString& to, int ownLine);

// Writes the planned lines (each run keeps its lines' breaks and stays bound to its entry, which
// reads its new text). Call inside the change that writes the renamed entry.
void ApplyNameRename(TInnoScript& script, const TNameRename& plan);
