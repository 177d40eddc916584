#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <vector>

// What an outline shows of a script.
enum class TOutlineKind : quint8 {
    Section,   // a section header: its entries and the rest below it
    Entry,     // an entry line, named by its key parameter ([Files] Source, [Dirs] Name ...)
    Setting,   // a name=value line: a [Setup] directive, a message, a language option
    Define,    // #define
    Include,   // #include
    Function,  // [Code]
    Procedure,
    Variable,  // a [Code] global variable
    Constant,  // a [Code] global constant
};

// One symbol: lines are 0-based and inclusive, the name's column and length count UTF-16 units of
// its line (where a click puts the caret and what a rename would select).
struct TOutlineSymbol {
    TOutlineKind kind = TOutlineKind::Entry;
    QString name;
    int line = 0;
    int endLine = 0;
    int nameColumn = 0;
    int nameLength = 0;
    QList<TOutlineSymbol> children;
};

// The outline of a script: sections with their entries, [Code] routines, global variables and
// constants, #defines and #includes. It is kept per line, as the side lists' index is: what a line
// hands the next one (the [Code] tokenizer's state, the section's kind, where the Pascal stands:
// between routines, in a var block, inside a routine's body) is a small state, and a change reads
// its lines and then the following ones only while their starting state differs, so a keystroke
// costs its line. Symbols() builds the tree from the per-line facts in one pass over the lines.
class TScriptOutline {
public:
    // Gives the 0-based line's text, without its break.
    using LineSource = std::function<QString(int line)>;

    TScriptOutline();
    ~TScriptOutline();

    // Forgets everything: the text now has `count` lines, all to be read.
    void Reset(int count);
    // Lines [first, first + removed) became `added` lines.
    void LinesChanged(int first, int removed, int added);
    // Reads the lines changed since the last update (and the ones after them whose state changed).
    void Update(const LineSource& line);

    int Count() const { return int(FLines.size()); }
    // The tree: sections at the top (with what stands before the first section beside them),
    // everything else below its section, in text order.
    QList<TOutlineSymbol> Symbols() const;

    // What a line hands the next one (public for the reader in the source file).
    struct TState {
        int tokenizer = 0;     // the script tokenizer's state
        quint8 section = 0;    // the kind of section the line stands in
        quint8 pascal = 0;     // where the [Code] text stands
        quint8 depth = 0;      // open begin/case/try/record blocks
        quint8 parens = 0;     // open brackets of a routine header
        bool expectName = false; // the next identifier of a var or const block declares a name
        bool namesOpen = false;  // a "," before the ":" of a var declaration separates its names
        bool continued = false;  // the line before ended with " \": this one continues its entry
        bool operator==(const TState&) const = default;
    };
    struct TFound {
        TOutlineKind kind;
        QString name;
        int column = 0;
        int length = 0;
    };

private:
    struct TLineFacts {
        TState start;
        TState end;
        bool read = false;
        bool closesRoutine = false; // a routine's body (or a declaration without one) ends here
        QList<TFound> found;
    };

    std::vector<TLineFacts> FLines;
    int FDirtyFirst = -1; // lines [FDirtyFirst, FDirtyLast] must be read; -1 when none
    int FDirtyLast = -1;
};
