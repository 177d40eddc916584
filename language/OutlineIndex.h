#pragma once

#include "language/ScriptTokenizer.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// A function or procedure declared in Pascal code, with the 1-based line of its declaration.
struct TCodeRoutine {
    QString name;
    int line = 0;
    friend bool operator==(const TCodeRoutine&, const TCodeRoutine&) = default;
};

// A section header line: its caption (the trimmed line without one leading "[" and one trailing
// "]") and its 1-based line.
struct TSectionHeader {
    QString caption;
    int line = 0;
    friend bool operator==(const TSectionHeader&, const TSectionHeader&) = default;
};

// What the lists beside an editor show of its text: the section headers and the routine
// declarations, kept per line so that an edit costs the lines it touched, not the whole text.
// A routine is declared on a line whose first token is the reserved word "function" or
// "procedure" followed by a space; a line that starts with a blank or inside a comment opened on
// an earlier line declares nothing. The comment state is carried from line to line, and a change
// rescans its lines and then the following ones only while their starting state differs.
class TOutlineIndex {
public:
    enum class TMode {
        Script, // a whole script: Pascal is read only inside [Code] sections
        Pascal, // Pascal code only, as the [Code] editor holds it
    };
    // Gives the bytes (UTF-8, its line break included or not) of a line; the view must stay valid
    // until the next call.
    using LineSource = std::function<QByteArrayView(int line)>;

    explicit TOutlineIndex(TMode mode);

    // Forgets everything: the text now has `count` lines, all to be read.
    void Reset(int count);
    // Lines [first, first + removed) became `added` lines.
    void LinesChanged(int first, int removed, int added);
    // Reads the lines changed since the last update (and the ones after them whose comment state
    // changed).
    void Update(const LineSource& line);

    int Count() const { return int(FLines.size()); }
    // Changes whenever a section header or a routine declaration may have come, gone, changed or
    // moved to another line since the last update: equal revisions give equal lists.
    quint64 Revision() const { return FRevision; }
    QList<TSectionHeader> Sections() const;
    // The routines wanted, in text order; a name declared again (letter case aside) keeps only
    // its last declaration.
    QList<TCodeRoutine> Routines(bool functions, bool procedures) const;

private:
    enum class TKind : quint8 { None, Header, Function, Procedure };
    static constexpr quint8 kUnread = 0xFF;
    struct TLineFacts {
        QString text; // the header caption or the routine name
        quint8 startState = kUnread;
        quint8 endState = 0;
        TKind kind = TKind::None;
    };
    // Reads one line that starts in the given state; gives the state at its end.
    quint8 ReadLine(QByteArrayView bytes, quint8 state, TLineFacts& facts);
    quint8 StartState() const;

    TMode FMode;
    std::vector<TLineFacts> FLines;
    std::vector<TScriptToken> FTokens; // kept between lines to save allocations
    int FDirtyFirst = -1; // lines [FDirtyFirst, FDirtyLast] must be read; -1 when none
    int FDirtyLast = -1;
    quint64 FRevision = 0;
};

// Reads one line of Pascal code that starts in `state` (a TPascalState) and gives the state at its
// end, what the line declares (its first word the reserved word "function" or "procedure",
// followed by a space) and the name declared (emptied when nothing is).
enum class TPascalDeclaration { None, Function, Procedure };
quint8 ReadPascalLine(QByteArrayView bytes, quint8 state, TPascalDeclaration& declared, QString& routine);

// Fills a list of routines from Pascal lines (the [Code] editor's text).
QList<TCodeRoutine> ScanCodeRoutines(const QStringList& lines, bool functions, bool procedures);
// The functions of the Pascal lines usable as a Check parameter: each declared on one line with no
// parameters (an empty "()" allowed) and the result type Boolean, in text order, every
// declaration of a name included.
// Event functions (Setup calls them itself) are left out.
QList<TCodeRoutine> ScanCheckFunctions(const QStringList& lines);
// The procedures usable as a BeforeInstall or AfterInstall parameter: declared on one line with no
// parameters, event procedures left out; in text order.
QList<TCodeRoutine> ScanInstallProcedures(const QStringList& lines);
// Whether a routine name is one of the event functions or procedures Setup or Uninstall calls.
bool IsEventRoutine(const QString& name);
