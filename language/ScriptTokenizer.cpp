#include "language/ScriptTokenizer.h"

#include "language/Utf8Char.h"

namespace ScriptTokenizer {
namespace {

constexpr int kInCode = 8; // above the Pascal states

int skipBlanks(const unsigned char* p, int n)
{
    int i = 0;
    while (i < n && (p[i] == ' ' || p[i] == '\t'))
        ++i;
    return i;
}

int lineLengthWithoutBreak(QByteArrayView line)
{
    const auto* p = reinterpret_cast<const unsigned char*>(line.data());
    int n = 0;
    while (n < line.size() && !language::IsLineBreak(p[n]))
        ++n;
    return n;
}

int encode(bool inCode, TPascalState pascal)
{
    return (inCode ? kInCode : 0) | int(pascal);
}

int tokenizeScript(QByteArrayView line, int offset, std::vector<TScriptToken>& tokens)
{
    TInnoScanner scanner(line.sliced(offset));
    TInnoToken t;
    while (scanner.Next(t))
        tokens.push_back({offset + t.start, t.length, TScriptScheme::Script, quint8(t.kind)});
    return kStartState;
}

int tokenizeCode(QByteArrayView line, int offset, TPascalState state, std::vector<TScriptToken>& tokens)
{
    TPascalScanner scanner(line.sliced(offset), state, true);
    TPascalToken t;
    while (scanner.Next(t))
        tokens.push_back({offset + t.start, t.length, TScriptScheme::Code, quint8(t.kind)});
    return encode(true, scanner.State());
}

} // namespace

bool InCode(int state)
{
    return (state & kInCode) != 0;
}

TPascalState PascalState(int state)
{
    const int pascal = state & (kInCode - 1);
    return pascal < kPascalStateCount ? TPascalState(pascal) : TPascalState::Normal;
}

int CodeStartMarker(QByteArrayView line)
{
    const auto* p = reinterpret_cast<const unsigned char*>(line.data());
    const int n = lineLengthWithoutBreak(line);
    const int i = skipBlanks(p, n);
    static const char kHeader[] = "[code]";
    if (n - i < 6)
        return -1;
    for (int k = 0; k < 6; ++k) {
        const unsigned char c = p[i + k];
        if ((language::IsAsciiLetter(c) ? c | 0x20 : c) != static_cast<unsigned char>(kHeader[k]))
            return -1;
    }
    return i + 6;
}

int CodeEndMarker(QByteArrayView line)
{
    // Any bracketed header but [Code] itself: "[" then a name that is not "code" and a "]".
    // When the name is a start of "code" closed at once ("[]", "[Co]") the header ends there;
    // otherwise it runs to the last "]" of the line. A name that begins "code" must go on past it
    // with something other than "]".
    const auto* p = reinterpret_cast<const unsigned char*>(line.data());
    const int n = lineLengthWithoutBreak(line);
    const int open = skipBlanks(p, n);
    if (open >= n || p[open] != '[')
        return -1;
    const int name = open + 1;
    static const char kCode[] = "code";
    int matched = 0;
    while (matched < 4) {
        const int at = name + matched;
        if (at >= n)
            return -1;
        if (p[at] == ']')
            return at + 1;
        if ((p[at] | 0x20) != kCode[matched])
            break;
        ++matched;
    }
    // Past the part that agrees with "code": the next character may be anything but a line end
    // (and not "]" after a whole "code"), then the header runs to the last "]".
    const int first = name + matched;
    if (first >= n || (matched == 4 && p[first] == ']'))
        return -1;
    for (int last = n - 1; last > first; --last) {
        if (p[last] == ']')
            return last + 1;
    }
    return -1;
}

int TokenizeLine(QByteArrayView line, int stateBefore, std::vector<TScriptToken>& tokens)
{
    if (!InCode(stateBefore)) {
        const int marker = CodeStartMarker(line);
        if (marker < 0)
            return tokenizeScript(line, 0, tokens);
        tokens.push_back({0, marker, TScriptScheme::Marker, 0});
        return tokenizeCode(line, marker, TPascalState::Normal, tokens);
    }
    const int marker = CodeEndMarker(line);
    if (marker < 0)
        return tokenizeCode(line, 0, PascalState(stateBefore), tokens);
    tokens.push_back({0, marker, TScriptScheme::Marker, 0});
    return tokenizeScript(line, marker, tokens);
}

} // namespace ScriptTokenizer
