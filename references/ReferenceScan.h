#pragma once

#include <QString>

#include <vector>

// The kinds of names a script links: entries of the script's sections, [Code] declarations, the
// preprocessor's defines and included files.
enum class TNameKind : quint8 {
    Component,
    Task,
    Type,
    Language,
    CustomMessage,
    Routine,  // a [Code] function or procedure
    Variable, // a global variable of [Code]
    Constant, // a global constant of [Code]
    Define,   // a #define name
    Include,  // an #include argument (uses only)
};

// The kind in a sentence: "component", "function or procedure", ...
QString NameKindWord(TNameKind kind);

// How a name is written where one line of a script stands: the kind, whether it defines the name,
// where (0-based UTF-16 column, length) and, for a custom message, the language it is defined for.
// A [Code] identifier is not yet resolved when a line is read: it comes as a CodeName (what it
// names is known only once all declarations are), a routine's parameter or local declaration as a
// Local, both tied to the routine they stand in.
struct TNameOccurrence {
    enum class TRole : quint8 { Use, Definition, CodeName, Local };
    TNameKind kind = TNameKind::Component; // for CodeName and Local: unused
    TRole role = TRole::Use;
    int column = 0;
    int length = 0;
    QString name;     // as written
    QString language; // a custom message's "en." prefix
    const void* scope = nullptr; // the routine (its declaration's line) a CodeName or Local stands in
};

// What one line hands the next: the section, the Pascal comment left open, and where in the
// [Code] declarations the text stands.
struct TScanState {
    enum class TSection : quint8 {
        None, Setup, LangOptions, Messages, CustomMessages, Components, Tasks, Types, Languages, Code,
        Entries, // any other section: entries with parameters
    };
    enum class TCode : quint8 {
        Top, VarBlock, ConstBlock, TypeBlock,
        Header,     // a routine's name and parameters, up to its ";"
        BeforeBody, // after the header: local declarations, "forward" or the body's "begin"
        LocalVar, LocalConst, Body,
    };
    TSection section = TSection::None;
    quint8 pascal = 0; // TPascalState
    TCode code = TCode::Top;
    bool named = false;      // Header: the routine's name was read
    bool afterColon = false; // a declaration's name(s) read, its type or value follows
    qint16 parens = 0;
    qint16 depth = 0; // begin/case/try/record blocks open
    const void* scope = nullptr; // the routine being declared or defined
    friend bool operator==(const TScanState&, const TScanState&) = default;
};

// Reads the names of one physical line (without its break) that starts in `state`; appends them
// to `found` and leaves in `state` what the next line starts in. `self` identifies the line: a
// routine declared on it is the scope of the names that follow.
void ScanReferenceLine(const QString& line, TScanState& state, const void* self, std::vector<TNameOccurrence>& found);
