#pragma once

#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

// One line of a script as the compiler reads it: a line continued with " \" joined with the next
// ones, with the section it stands in, and whether the checks must leave it alone.
struct TLogicalLine {
    enum class TKind { SectionHeader, Body };
    TKind kind = TKind::Body;
    QString file;
    int line = 0;     // 1-based, of its first physical line
    QString text;     // the joined text
    QString section;  // the section it belongs to (the header's own name for a header)
    bool suppressed = false; // inside or made by preprocessor code, or in a section of unknown name
    // Where each joined physical line starts in text: (offset, column of that offset in its line).
    QList<QPair<int, int>> pieces;

    // The 1-based physical line and 0-based column of an offset into text.
    QPair<int, int> Position(int offset) const;
};

// What a walk over a script and the include files it can read found: its lines, and the names
// the script defines, with whether each kind of name could be read completely.
struct TScriptFacts {
    QList<TLogicalLine> lines;
    QSet<QString> components; // lower case, as all names here
    QSet<QString> tasks;
    QSet<QString> types;
    QSet<QString> languages;
    QSet<QString> customMessages; // of [CustomMessages] and of the languages' messages files
    QSet<QString> routines;       // functions and procedures of [Code]
    // Every definition could be read: no #include that cannot be read, no text made by the
    // preprocessor (#emit and the like), no name written with "{#...}".
    bool definitionsComplete = true;
    bool customMessagesComplete = true; // every messages file could be read too
    bool routinesComplete = true;
    QString scriptDir;        // host folder of the script (empty for an unnamed one)
    QString sourceDir;        // where [Files] sources are looked for (SourceDir, else scriptDir)
    bool sourceDirKnown = true; // false when SourceDir holds what cannot be evaluated here
};

TScriptFacts WalkScript(const QStringList& lines, const QString& fileName, const QString& compilerDir);
