#pragma once

#include "catalogue/LanguageCatalogue.h"
#include "checks/EntryParameters.h"
#include "checks/Problem.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstring>
#include <vector>

// Where the walk over a script stands at the start of a line: the section, what the preprocessor
// makes of the lines (inside "#if" or "#sub"), and the comment state of the [Code] text.
struct TWalkState {
    QString section;
    bool sectionKnown = true; // false after an #include that cannot be read, or a section chosen by "#if"
    bool sectionChangedInCondition = false;
    int conditionDepth = 0;
    int subDepth = 0;
    quint8 pascal = 0; // a TPascalState, carried over the [Code] lines only
    friend bool operator==(const TWalkState&, const TWalkState&) = default;
};

// What a finding's verdict waits on besides its own line: None for a problem of the line alone;
// a name of the script's; a [Files] source on disk; or a [Setup] directive set earlier too.
enum class TCondition : quint8 { None, Component, Task, Type, Language, CustomMessage, Routine, Source, Duplicate };
constexpr int kNameKinds = 6; // Component to Routine: the names a script defines

struct TCheckedLine;

// One problem a line may show: always, or while its condition holds.
struct TFinding {
    // Its fields are ordered so that none leaves a gap: a whole script's findings take much memory.
    TProblem::TSeverity severity = TProblem::TSeverity::Error;
    TCondition condition = TCondition::None;
    quint8 argumentCount = 0;
    bool needsDefinitions = false; // judged only when every definition could be read
    bool shown = true;
    int line = 0; // the logical line's first physical line in the script: counted from it; else 1-based
    int column = 0; // 0-based
    int length = 0;
    int slot = -1; // its place among the findings of its key
    // The message, put together only when the problem is listed: a format and what fills its %1..%3.
    QString format;
    QString arguments[3];
    QString key; // the lower-case name, the source as written, or the directive's lower-case name
    const TCheckedLine* first = nullptr; // Duplicate: the line that set the directive first
    // A source: whether it exists in the folder it was last looked for in.
    QString checkedDir;
    bool exists = true;

    QString Message() const;
};

// Kinds of definitions that could not all be read; a line sets these bits.
enum TIncomplete : quint8 { kDefinitionsIncomplete = 1, kCustomMessagesIncomplete = 2, kRoutinesIncomplete = 4 };

// What one logical line (a line with the ones " \" joins to it) gives the checks.
struct TCheckedLine {
    QString file; // an include file's path; empty for the script's own lines
    void* owner = nullptr; // whoever keeps the line
    std::vector<TFinding> findings;
    std::vector<QPair<TCondition, QString>> defines; // the names it defines, lower case
    QString sourceDir;
    int line = 0;  // an include file's 1-based line; 0 for the script's own lines
    quint8 incomplete = 0;
    bool setsSourceDir = false;
    bool sourceDirUnknown = false; // set to what cannot be evaluated here
};

// What the walk needs of the section its lines are in, found once as the lines enter it.
struct TSectionFacts {
    enum TKind : quint8 { Other, Code, Setup, LangOptions, Messages, CustomMessages, Components, Tasks, Types, Languages, Files };
    // What the checks do with a parameter's value.
    enum TRole : quint8 { Plain, Flags, ComponentNames, TaskNames, LanguageNames, TypeNames, Routines, Source };
    struct TParameter {
        QString name;  // as the catalogue writes it, the walker's own copy: findings keep it
        QString lower; // its name lowered
        const TParameterInfo* info = nullptr;
        TRole role = Plain;
        bool takesConstants = false;
    };

    QString name; // as the header wrote it
    QString lower;
    TKind kind = Other;
    const TSectionInfo* info = nullptr;
    // The catalogue's parameters of the sections of this name, in its order: the last of a name counts.
    std::vector<TParameter> parameters;
    std::vector<QString> flags; // the flags its "Flags" parameters take, lowered
    // The parameters and the flags by the length of their lowered names, the last parameter first.
    std::vector<std::vector<int>> parametersBySize;
    std::vector<std::vector<int>> flagsBySize;

    // The parameter of that name, letter case ignored; null when the section has none.
    const TParameter* Parameter(QStringView name) const;
    bool HasFlag(QStringView flag) const;
};

// What the walk looked up last, kept for the next lines: lines in a row mostly name the same.
// Whether two texts are the same, character for character: the names compared on every line are
// short.
inline bool SameText(QStringView a, QStringView b)
{
    return a.size() == b.size() && (a.isEmpty() || std::memcmp(a.data(), b.data(), size_t(a.size()) * sizeof(QChar)) == 0);
}

// Makes kept a copy of text, in the memory it holds already when it can: the names kept from line
// to line change on every line read after an edit.
inline void KeepText(QString& kept, QStringView text)
{
    kept.resize(text.size());
    std::copy(text.begin(), text.end(), kept.data());
}

// The last N names looked up, as written, with what the lookup answered: lines in a row mostly
// name the same ones.
template <typename Value, int N>
class TRecentNames {
public:
    // What lookUp(name) answers; asked only for a name that is not among the last N.
    template <typename LookUp>
    Value Find(QStringView name, const LookUp& lookUp)
    {
        for (int i = 0; i < N; ++i)
            if (SameText(name, FNames[i]) && !FNames[i].isNull())
                return FValues[i];
        const Value value = lookUp(name);
        const int at = FNext;
        FNext = (at + 1) % N;
        KeepText(FNames[at], name);
        FValues[at] = value;
        return value;
    }
    void Forget()
    {
        for (QString& name : FNames)
            name = QString();
    }

private:
    QString FNames[N];
    Value FValues[N] = {};
    int FNext = 0;
};

struct TRecentLookUps {
    QString name;  // a name a line referred to, as written
    QString lower; // and lowered
    TRecentNames<const TConstantInfo*, 4> constants; // with what the catalogue knows of them
    // The parameters of the entry before, by their place in it, as written and as the section
    // knows them: entries in a row mostly name the same ones in the same order. Forgotten when
    // the walk enters another section.
    static constexpr int kParameters = 8;
    QString parameterNames[kParameters];
    const TSectionFacts::TParameter* parameters[kParameters] = {};
    // The flags the entries before named, and whether the section knows them. Forgotten when the
    // walk enters another section.
    TRecentNames<bool, 4> flags;
};

// Walks the logical lines of a script one at a time, as the compiler reads them, and finds what
// each gives the checks: its problems of its own, the ones that depend on names and files
// elsewhere, and the names it defines. Lines inside or made by preprocessor code it does not
// evaluate ("#if" blocks, "{#...}", "#sub" bodies, what follows an #include it cannot read) are
// left alone. An #include file that can be read is walked whole where it is included.
class TLineWalker {
public:
    // scriptFile: the script's path (empty for an unnamed one); compilerDir: for "compiler:" paths.
    TLineWalker(const TLanguageCatalogue& catalogue, const QString& scriptFile, const QString& compilerDir);

    // The logical line `text` of `file` (empty: the script), starting at its 1-based line
    // `firstLine`; pieces: where each joined physical line starts in text (offset, column).
    // Walks on from `state`; the lines of an #include it follows are added to `included`.
    void Walk(const QString& text, const QList<QPair<int, int>>& pieces, const QString& file, int firstLine,
              TWalkState& state, TCheckedLine& out, std::vector<TCheckedLine>& included);

    // Forgets the files read (include and messages files): they are read again when next named.
    void ForgetFiles() { FMessageNames.clear(); }
    // Makes the strings the findings share its own, so that a copy on another thread counts
    // references to none of the other's.
    void Detach();

    const QString& ScriptDir() const { return FScriptDir; }
    const QString& CompilerDir() const { return FCompilerDir; }

private:
    void WalkFile(const QStringList& lines, const QString& file, TWalkState& state,
                  std::vector<TCheckedLine>& included);
    void Directive(const QString& trimmed, TWalkState& state, TCheckedLine& out, std::vector<TCheckedLine>& included);
    // The names the line defines; entry: its parameters, when it was parsed (`parsed`) for them.
    void Collect(const QString& text, bool suppressed, bool preprocessed, TCheckedLine& out, TEntryViews& entry,
                 bool& parsed);
    // Finds what the checks need of the section, kept while the lines stay in it.
    void LookUpSection(const QString& section);
    void Code(const QString& text, TWalkState& state, TCheckedLine& out);
    QStringList CustomMessagesOf(const QString& messagesFile);

    const TLanguageCatalogue& FCatalogue;
    QString FScriptDir;
    QString FCompilerDir;
    QStringList FIncludeStack;
    QHash<QString, QStringList> FMessageNames; // of the messages files read, by path
    bool FSectionKnown = false;
    TSectionFacts FSection;
    // What the lines before looked up, kept for the lines after: lines in a row mostly name the same.
    TRecentLookUps FRecent;
};
