/*
 * Builds the per-line outline of an editor's text and keeps it up to date: which lines are section
 * headers and which declare a function or procedure, with the caption or name of each.
 * LinesChanged reshapes the per-line vector and widens the dirty range. Update then reads the
 * dirty lines through the caller's LineSource, carrying the tokenizer state from each line's end
 * to the next line's start. Past the dirty range it stops at the first line that starts in its old
 * state. ReadLine does the per-line work in either mode, and the revision moves whenever the lists
 * may differ. The free functions at the end scan whole line lists for the routine pickers and the
 * Check and install parameters.
 */
#include "language/OutlineIndex.h"

#include "language/LineFacts.h"
#include "language/PascalScanner.h"
#include "language/Utf8Char.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <algorithm>

namespace {

// The line without its break.
QByteArrayView withoutBreak(QByteArrayView line)
{
    qsizetype n = line.size();
    // Strips every trailing break byte, so LF and CR LF endings are both removed.
    while (n > 0 && language::IsLineBreak(static_cast<unsigned char>(line[n - 1])))
        --n;
    return line.first(n);
}

bool startsWithWord(QByteArrayView line, QByteArrayView word)
{
    // A space must follow the word right away, so 'functional' and 'function\tFoo' do not match.
    // Only the line's bytes are lower-cased with 0x20, so the word must be given in lower case.
    // Example: 'Procedure Go;' matches 'procedure'.
    if (line.size() <= word.size() || line[word.size()] != ' ')
        return false;
    for (qsizetype i = 0; i < word.size(); ++i) {
        if ((line[i] | 0x20) != word[i])
            return false;
    }
    return true;
}

// A header line: the first character above the space is "[".
bool isHeader(QByteArrayView line)
{
    // An empty or all-blank line is no header.
    for (char c : line) {
        if (static_cast<unsigned char>(c) > ' ')
            return c == '[';
    }
    return false;
}

QString headerCaption(QByteArrayView line)
{
    // Example: '  [Setup]  ' gives 'Setup' and '[Code' gives 'Code'; at most one bracket is
    // removed at each end.
    QString caption = QString::fromUtf8(line).trimmed();
    if (caption.startsWith(QLatin1Char('[')))
        caption.remove(0, 1);
    if (caption.endsWith(QLatin1Char(']')))
        caption.chop(1);
    return caption;
}

// The declared name: the line cut before its first ";", then "(", then ":", and taken after its
// first space. "function Foo : Boolean;" keeps the space after Foo.
QString routineName(QByteArrayView line)
{
    QString text = QString::fromUtf8(line);
    // Each cut applies to what the previous one left. Example: 'function Foo(A: Integer):
    // Boolean;' becomes 'function Foo(A: Integer): Boolean', then 'function Foo', and the name
    // after the space is 'Foo'. A line with no space gives an empty name.
    for (QChar stop : {QLatin1Char(';'), QLatin1Char('('), QLatin1Char(':')}) {
        const qsizetype at = text.indexOf(stop);
        if (at >= 0)
            text.truncate(at);
    }
    const qsizetype space = text.indexOf(QLatin1Char(' '));
    return space < 0 ? QString() : text.mid(space + 1);
}

} // namespace

TOutlineIndex::TOutlineIndex(TMode mode)
    : FMode(mode)
{
}

quint8 TOutlineIndex::StartState() const
{
    // The first line starts in this state. The two modes number their states differently: Script
    // mode uses the ScriptTokenizer's states and Pascal mode uses TPascalState.
    return FMode == TMode::Script ? quint8(ScriptTokenizer::kStartState) : quint8(TPascalState::Normal);
}

void TOutlineIndex::Reset(int count)
{
    ++FRevision;
    FLines.assign(size_t(std::max(0, count)), TLineFacts{});
    // Every line becomes dirty; with no lines, both ends of the range are -1.
    FDirtyFirst = count > 0 ? 0 : -1;
    FDirtyLast = count - 1;
}

void TOutlineIndex::LinesChanged(int first, int removed, int added)
{
    // Lines added or removed move the ones after them; a header or declaration replaced goes.
    const int from = std::clamp(first, 0, Count());
    const int to = std::clamp(first + removed, from, Count());
    // A changed line count moves later headers and routines to new line numbers, and replacing a
    // line that held one removes it, so either case bumps the revision at once. Plain lines
    // replaced one for one wait for Update to decide.
    if (removed != added
        || std::any_of(FLines.begin() + from, FLines.begin() + to, [](const TLineFacts& facts) { return facts.kind != TKind::None; }))
        ++FRevision;
    ReplaceLineFacts(FLines, first, removed, added, FDirtyFirst, FDirtyLast);
}

void TOutlineIndex::Update(const LineSource& line)
{
    if (FDirtyFirst < 0)
        return;
    const int count = Count();
    // Starts from the state the line above ended in. That state is still valid because lines above
    // the dirty range have not changed.
    quint8 state = FDirtyFirst > 0 ? FLines[size_t(FDirtyFirst - 1)].endState : StartState();
    for (int i = FDirtyFirst; i < count; ++i) {
        TLineFacts& facts = FLines[size_t(i)];
        // Past the changed lines, a line that starts as it did before ends as it did before, and
        // so do all after it.
        if (i > FDirtyLast && facts.startState == state)
            break;
        // Lines inserted by LinesChanged or Reset carry startState kUnread. Example: opening a '{'
        // comment on an edited line changes its end state, so the lines after it are reread until
        // one starts as it did before.
        facts.startState = state;
        const TKind kindBefore = facts.kind;
        const QString textBefore = facts.text;
        state = ReadLine(line(i), state, facts);
        facts.endState = state;
        // A line that stays plain text never bumps the revision. A header or routine bumps it when
        // it appears, goes, or changes its text.
        if (facts.kind != kindBefore || (facts.kind != TKind::None && facts.text != textBefore))
            ++FRevision;
    }
    // The whole range has been handled, whether the loop stopped early or ran to the last line.
    FDirtyFirst = FDirtyLast = -1;
}

quint8 TOutlineIndex::ReadLine(QByteArrayView bytes, quint8 state, TLineFacts& facts)
{
    if (FMode == TMode::Pascal) {
        TPascalDeclaration declared = TPascalDeclaration::None;
        // In Pascal mode facts.text first gets the routine name. It is replaced by the caption
        // only when no declaration was found and the line is a header.
        const quint8 end = ReadPascalLine(bytes, state, declared, facts.text);
        facts.kind = declared == TPascalDeclaration::Function    ? TKind::Function
                     : declared == TPascalDeclaration::Procedure ? TKind::Procedure
                     : isHeader(withoutBreak(bytes))             ? TKind::Header
                                                                 : TKind::None;
        if (facts.kind == TKind::Header)
            facts.text = headerCaption(withoutBreak(bytes));
        return end;
    }
    bool keywordFirst = false;
    quint8 end = state;
    // Outside code, a line without the [Code] marker keeps the state unchanged and is only checked
    // for a header, so only code lines and marker lines are tokenized.
    if (ScriptTokenizer::InCode(state) || ScriptTokenizer::CodeStartMarker(bytes) >= 0) {
        // Outside [Code] only a [Code] header changes the state; the rest need no tokens.
        FTokens.clear();
        end = quint8(ScriptTokenizer::TokenizeLine(bytes, state, FTokens));
        // A declaration counts only when the line starts in code and its first token is a reserved
        // word of the Code scheme, so a leading blank or a comment carried in from above rules the
        // line out.
        keywordFirst = ScriptTokenizer::InCode(state) && !FTokens.empty()
            && FTokens.front().scheme == TScriptScheme::Code
            && FTokens.front().kind == quint8(TPascalTokenKind::ReservedWord);
    }

    const QByteArrayView line = withoutBreak(bytes);
    facts.kind = TKind::None;
    facts.text.clear();
    if (keywordFirst && startsWithWord(line, "function"))
        facts.kind = TKind::Function;
    else if (keywordFirst && startsWithWord(line, "procedure"))
        facts.kind = TKind::Procedure;
    else if (isHeader(line))
        facts.kind = TKind::Header;
    // Other lines keep an empty text, so the text comparison in Update only matters for headers
    // and routines.
    if (facts.kind == TKind::Header)
        facts.text = headerCaption(line);
    else if (facts.kind != TKind::None)
        facts.text = routineName(line);
    return end;
}

quint8 ReadPascalLine(QByteArrayView bytes, quint8 state, TPascalDeclaration& declared, QString& routine)
{
    // With scriptAdditions off the scanner reads plain Pascal, with no preprocessor, constant or
    // event tokens.
    TPascalScanner scanner(bytes, TPascalState(state), false);
    TPascalToken token;
    bool keywordFirst = false;
    if (scanner.Next(token)) {
        keywordFirst = token.kind == TPascalTokenKind::ReservedWord;
        // The remaining tokens are read only to bring the scanner to the line's end state.
        while (scanner.Next(token)) {
        }
    }
    routine.clear();
    const QByteArrayView line = withoutBreak(bytes);
    declared = !keywordFirst                       ? TPascalDeclaration::None
               : startsWithWord(line, "function")  ? TPascalDeclaration::Function
               : startsWithWord(line, "procedure") ? TPascalDeclaration::Procedure
                                                   : TPascalDeclaration::None;
    if (declared != TPascalDeclaration::None)
        routine = routineName(line);
    return quint8(scanner.State());
}

QList<TSectionHeader> TOutlineIndex::Sections() const
{
    QList<TSectionHeader> sections;
    for (size_t i = 0; i < FLines.size(); ++i) {
        if (FLines[i].kind == TKind::Header)
            sections.append({FLines[i].text, int(i) + 1});
    }
    return sections;
}

QList<TCodeRoutine> TOutlineIndex::Routines(bool functions, bool procedures) const
{
    QList<TCodeRoutine> found;
    QHash<QString, qsizetype> last; // by lower-cased name: the index of its last declaration
    for (size_t i = 0; i < FLines.size(); ++i) {
        const TLineFacts& facts = FLines[i];
        if ((facts.kind == TKind::Function && functions) || (facts.kind == TKind::Procedure && procedures)) {
            // Keys are lower-cased names, so each later declaration of a name overwrites the index
            // of an earlier one.
            last.insert(facts.text.toLower(), found.size());
            found.append({facts.text, int(i) + 1});
        }
    }
    if (last.size() == found.size())
        return found;
    QList<TCodeRoutine> routines;
    for (qsizetype i = 0; i < found.size(); ++i) {
        if (last.value(found[i].name.toLower()) == i)
            routines.append(found[i]);
    }
    return routines;
}

QList<TCodeRoutine> ScanCodeRoutines(const QStringList& lines, bool functions, bool procedures)
{
    TOutlineIndex index(TOutlineIndex::TMode::Pascal);
    index.Reset(int(lines.size()));
    // One buffer is reused for every line; each view stays valid until the next call, as
    // LineSource requires.
    QByteArray bytes;
    index.Update([&](int line) {
        bytes = lines[line].toUtf8();
        return QByteArrayView(bytes);
    });
    return index.Routines(functions, procedures);
}

bool IsEventRoutine(const QString& name)
{
    // The event functions and procedures Setup and Uninstall call themselves.
    static const QSet<QString> events{
        QStringLiteral("initializesetup"), QStringLiteral("initializewizard"), QStringLiteral("deinitializesetup"),
        QStringLiteral("curstepchanged"), QStringLiteral("curinstallprogresschanged"),
        QStringLiteral("nextbuttonclick"), QStringLiteral("backbuttonclick"), QStringLiteral("cancelbuttonclick"),
        QStringLiteral("shouldskippage"), QStringLiteral("curpagechanged"), QStringLiteral("checkpassword"),
        QStringLiteral("needrestart"), QStringLiteral("updatereadymemo"), QStringLiteral("registerpreviousdata"),
        QStringLiteral("checkserial"), QStringLiteral("getcustomsetupexitcode"), QStringLiteral("preparetoinstall"),
        QStringLiteral("registerextracloseapplicationsresources"), QStringLiteral("initializeuninstall"),
        QStringLiteral("initializeuninstallprogressform"), QStringLiteral("deinitializeuninstall"),
        QStringLiteral("curuninstallstepchanged"), QStringLiteral("uninstallneedrestart"),
    };
    // The set holds lower-case names, so the test ignores letter case.
    return events.contains(name.toLower());
}

QList<TCodeRoutine> ScanCheckFunctions(const QStringList& lines)
{
    QList<TCodeRoutine> functions;
    TPascalState state = TPascalState::Normal;
    bool armed = false; // a one-line Boolean function without parameters was declared
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray bytes = lines[i].toUtf8();
        // The comment state is carried from line to line, so a 'function' inside a multi-line
        // comment never arrives as a ReservedWord token.
        TPascalScanner scanner(bytes, state, false);
        TPascalToken token;
        while (scanner.Next(token)) {
            const QByteArrayView text = QByteArrayView(bytes).sliced(token.start, token.length);
            if (token.kind == TPascalTokenKind::ReservedWord && text.size() == 8
                && qstrnicmp(text.data(), "function", 8) == 0) {
                // The whole line is normalized: blanks removed, lower-cased, '()' dropped.
                // Example: 'function IsAdmin(): Boolean;' becomes 'functionisadmin:boolean;',
                // which has the Boolean result and no '(' left, so it arms.
                QString declaration = lines[i];
                declaration.remove(QLatin1Char(' ')).remove(QLatin1Char('\t'));
                declaration = declaration.toLower().remove(QLatin1String("()"));
                if (declaration.contains(QLatin1String(":boolean;")) && !declaration.contains(QLatin1Char('(')))
                    armed = true;
            } else if (armed && token.kind == TPascalTokenKind::Identifier) {
                // The first identifier after arming is taken and disarms the search, even when it
                // is an event name and left out of the list.
                if (!IsEventRoutine(QString::fromUtf8(text)))
                    functions.append({QString::fromUtf8(text), int(i) + 1});
                armed = false;
            }
        }
        state = scanner.State();
    }
    return functions;
}

QList<TCodeRoutine> ScanInstallProcedures(const QStringList& lines)
{
    // The procedures the routine list shows, less those with parameters or called by Setup.
    QList<TCodeRoutine> procedures = ScanCodeRoutines(lines, false, true);
    // Starts from ScanCodeRoutines, so a repeated name already keeps only its last declaration.
    procedures.removeIf([&lines](const TCodeRoutine& routine) {
        // value gives an empty string for a line out of range, and such a routine is kept unless
        // its name is an event.
        QString declaration = lines.value(routine.line - 1);
        declaration.remove(QLatin1Char(' ')).remove(QLatin1Char('\t'));
        // Example: 'procedure Go(A: Integer);' still holds '(' after blanks and '()' are removed,
        // so it is dropped; 'procedure Go();' has none left and stays.
        return IsEventRoutine(routine.name) || declaration.remove(QLatin1String("()")).contains(QLatin1Char('('));
    });
    return procedures;
}
