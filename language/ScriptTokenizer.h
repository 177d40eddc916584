#pragma once

#include "language/InnoScanner.h"
#include "language/PascalScanner.h"

#include <QByteArrayView>

#include <vector>

// Which highlighter a token of the whole script belongs to.
enum class TScriptScheme : quint8 {
    Script, // outside [Code]: kind is a TInnoTokenKind
    Code,   // inside [Code]: kind is a TPascalTokenKind
    Marker, // the header line text that opens or closes the [Code] scheme
};

struct TScriptToken {
    int start = 0;  // byte offset in the line
    int length = 0; // bytes
    TScriptScheme scheme = TScriptScheme::Script;
    quint8 kind = 0;
};

// Tokenises the whole script one line at a time: the script scanner outside [Code], the Pascal
// scanner with the script additions inside it. The [Code] scheme starts at a line holding a [Code]
// header (any letter case, after optional blanks) and ends at a line holding any other bracketed
// header; the header text itself is a marker token and the rest of its line belongs to the scheme
// that follows it. What one line hands the next is a small state number, so any line can be
// tokenised again from the state the line before it ended in.
namespace ScriptTokenizer {

constexpr int kStartState = 0; // before the first line

// Appends the tokens of the line and gives the state at its end.
int TokenizeLine(QByteArrayView line, int stateBefore, std::vector<TScriptToken>& tokens);

bool InCode(int state);
TPascalState PascalState(int state);

// The length of the [Code] header text that opens the scheme on this line, or -1.
int CodeStartMarker(QByteArrayView line);
// The length of the header text that ends the scheme on this line, or -1.
int CodeEndMarker(QByteArrayView line);

} // namespace ScriptTokenizer
