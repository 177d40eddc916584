/*
 * Cuts one line of Pascal into tokens and reports the comment state at its end, so the next line
 * can carry on from it. FState starts as the caller passes it. An opening brace or '(*' sets it,
 * and ScanUntilClosed sets it back to Normal at the closing. A comment left open keeps its state,
 * which State and EndState then return. With scriptAdditions, '#' words and '{#...}' constants of
 * the installer's preprocessor become tokens, and event function names get a kind of their own.
 * Words are looked up in two tables built on first use.
 */
#include "language/PascalScanner.h"

#include "language/Utf8Char.h"
#include "language/WordTable.h"

namespace {

const char* const kReservedWords =
    "and, array, as, asm, begin, case, class, const, constructor, destructor, div, do, downto, else, "
    "end, except, exports, external, file, finalization, finally, for, forward, function, goto, if, "
    "implementation, in, inherited, initialization, interface, is, label, library, mod, nil, not, "
    "object, of, or, out, packed, procedure, program, property, raise, record, repeat, "
    "resourcestring, set, shl, shr, string, then, threadvar, to, try, type, unit, until, uses, var, "
    "while, with, xor";

// The functions the installer calls in a script's [Code] section.
const char* const kEventFunctions =
    "InitializeSetup, DeinitializeSetup, CurStepChanged, NextButtonClick, BackButtonClick, "
    "ShouldSkipPage, CurPageChanged, CheckPassword, NeedRestart, UpdateReadyMemo, "
    "RegisterPreviousData, CheckSerial, InitializeWizard, GetCustomSetupExitCode, InitializeUninstall, "
    "DeinitializeUninstall, CurUninstallStepChanged, UninstallNeedRestart, CancelButtonClick, "
    "InitializeUninstallProgressForm, PrepareToInstall";

const TWordTable& reservedWords()
{
    // Each word carries 1, so Lookup with a default of 0 answers only found or not found.
    static const TWordTable table = [] {
        TWordTable t;
        t.Add(kReservedWords, 1);
        return t;
    }();
    return table;
}

const TWordTable& eventFunctions()
{
    static const TWordTable table = [] {
        TWordTable t;
        t.Add(kEventFunctions, 1);
        return t;
    }();
    return table;
}

bool isHexDigit(unsigned char c)
{
    // Example: 'A' | 0x20 is 'a', so upper-case and lower-case hex letters both pass.
    return language::IsDigit(c) || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f');
}

bool isDirectiveState(TPascalState state)
{
    return state == TPascalState::BraceDirective || state == TPascalState::ParenDirective;
}

} // namespace

TPascalScanner::TPascalScanner(QByteArrayView line, TPascalState state, bool scriptAdditions)
    : FLine(reinterpret_cast<const unsigned char*>(line.data()))
    , FLength(int(line.size()))
    , FState(state)
    , FScriptAdditions(scriptAdditions)
{
}

TPascalState TPascalScanner::EndState(QByteArrayView line, TPascalState state, bool scriptAdditions)
{
    // Runs a scanner over the whole line only to get its final state.
    TPascalScanner scanner(line, state, scriptAdditions);
    TPascalToken token;
    while (scanner.Next(token)) {
    }
    return scanner.State();
}

bool TPascalScanner::AtLineEnd(int pos) const
{
    return pos >= FLength || language::IsLineBreak(FLine[pos]);
}

bool TPascalScanner::Next(TPascalToken& token)
{
    using K = TPascalTokenKind;
    const int pos = FPos;
    if (pos >= FLength)
        return false;
    const unsigned char c = FLine[pos];
    int end = pos + 1;
    K kind = K::Symbol;
    // next gives 0 past the end, so lookahead never reads outside the line.
    auto next = [&](int at) { return at < FLength ? FLine[at] : 0; };

    // The break byte is excluded so that, even inside an open comment, the line break still comes
    // out as a space token.
    if (FState != TPascalState::Normal && !language::IsLineBreak(c)) {
        // A comment or directive left open by an earlier line goes on.
        kind = isDirectiveState(FState) ? K::Directive : K::Comment;
        end = ScanUntilClosed(pos);
    } else if (c == '\r') {
        kind = K::Space;
        if (next(end) == '\n')
            ++end;
    } else if (c == '\n') {
        kind = K::Space;
    } else if (c <= ' ') {
        kind = K::Space;
        while (!AtLineEnd(end) && FLine[end] <= ' ')
            ++end;
    } else if (FScriptAdditions && c == '#') {
        kind = K::Preprocessor;
        while (!AtLineEnd(end) && (language::IsAsciiLetter(FLine[end]) || language::IsDigit(FLine[end])))
            ++end;
    } else if (FScriptAdditions && c == '{' && next(end) == '#') {
        kind = K::Constant;
        while (!AtLineEnd(end)) {
            if (FLine[end++] == '}')
                break;
        }
    } else if (c == '{') {
        // The state is set before scanning, so a comment not closed on this line leaves FState
        // open for the next line.
        FState = next(end) == '$' ? TPascalState::BraceDirective : TPascalState::BraceComment;
        kind = isDirectiveState(FState) ? K::Directive : K::Comment;
        end = ScanUntilClosed(end);
    } else if (c == '(' && next(end) == '*') {
        FState = next(end + 1) == '$' ? TPascalState::ParenDirective : TPascalState::ParenComment;
        kind = isDirectiveState(FState) ? K::Directive : K::Comment;
        // The scan starts after the star, so '(*)' does not close itself: at ')' the byte two back
        // lies before the scan start.
        end = ScanUntilClosed(end + 1);
    } else if (c == '/' && next(end) == '/') {
        kind = K::Comment;
        while (!AtLineEnd(end))
            ++end;
    } else if (c == '\'') {
        kind = K::String;
        while (!AtLineEnd(end)) {
            if (FLine[end++] == '\'') {
                // Example: in 'it''s' the quote pair inside is stepped over and the token ends at
                // the final quote.
                if (next(end) != '\'')
                    break;
                ++end; // a doubled quote stands for one
            }
        }
    } else if (c == '#' && (language::IsDigit(next(end)) || (next(end) == '$' && isHexDigit(next(end + 1))))) {
        kind = K::String; // a character code, #13 or #$0D
        if (FLine[end] == '$')
            ++end;
        while (end < FLength && isHexDigit(FLine[end]))
            ++end;
    } else if (c == '$' && isHexDigit(next(end))) {
        // '$' followed by a hex digit starts a hexadecimal number; a bare '$' falls through to a
        // one-byte symbol.
        kind = K::Number;
        while (end < FLength && isHexDigit(FLine[end]))
            ++end;
    } else if (language::IsDigit(c)) {
        kind = K::Number;
        end = ScanNumber(pos);
    } else if (language::IsAsciiLetter(c) || c == '_') {
        end = ScanWord(pos, kind);
    } else if (c >= 0x80) {
        kind = K::Unknown;
        end = pos + language::Utf8CharLength(FLine + pos, FLength - pos);
    }
    token.start = pos;
    token.length = end - pos;
    token.kind = kind;
    FPos = end;
    return true;
}

int TPascalScanner::ScanUntilClosed(int pos)
{
    const bool brace = FState == TPascalState::BraceComment || FState == TPascalState::BraceDirective;
    int end = pos;
    while (!AtLineEnd(end)) {
        const unsigned char c = FLine[end++];
        // For '*)' the star must lie at or after pos, which keeps the opening star out.
        if (brace ? c == '}' : c == ')' && end - 2 >= pos && FLine[end - 2] == '*') {
            FState = TPascalState::Normal;
            return end;
        }
    }
    return end;
}

int TPascalScanner::ScanNumber(int pos) const
{
    int end = pos + 1;
    while (end < FLength && language::IsDigit(FLine[end]))
        ++end;
    // A fraction needs a digit after the point, so "1..5" stays a range.
    if (end + 1 < FLength && FLine[end] == '.' && language::IsDigit(FLine[end + 1])) {
        end += 2;
        while (end < FLength && language::IsDigit(FLine[end]))
            ++end;
    }
    // The exponent is taken only when a digit follows the 'e' and its optional sign. So '2e' ends
    // after '2', while '3.14e-2' is one token.
    if (end < FLength && (FLine[end] | 0x20) == 'e') {
        int exp = end + 1;
        if (exp < FLength && (FLine[exp] == '+' || FLine[exp] == '-'))
            ++exp;
        if (exp < FLength && language::IsDigit(FLine[exp])) {
            end = exp + 1;
            while (end < FLength && language::IsDigit(FLine[end]))
                ++end;
        }
    }
    return end;
}

int TPascalScanner::ScanWord(int pos, TPascalTokenKind& kind) const
{
    int end = pos + 1;
    while (end < FLength && language::IsIdentChar(FLine[end]))
        ++end;
    const char* word = reinterpret_cast<const char*>(FLine + pos);
    // Event names are tried first, so with script additions 'InitializeSetup' gets EventFunction;
    // without them it is an identifier.
    if (FScriptAdditions && eventFunctions().Lookup(word, end - pos, 0))
        kind = TPascalTokenKind::EventFunction;
    else if (reservedWords().Lookup(word, end - pos, 0))
        kind = TPascalTokenKind::ReservedWord;
    else
        kind = TPascalTokenKind::Identifier;
    return end;
}
