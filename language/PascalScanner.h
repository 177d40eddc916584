#pragma once

#include <QByteArrayView>

// Token kinds of the [Code] section: Pascal's own, then the three the script adds on top of it.
enum class TPascalTokenKind : quint8 {
    Space,
    Comment,
    Directive, // a compiler directive, {$...} or (*$...*)
    Identifier,
    ReservedWord,
    Number,
    String,
    Symbol,
    Unknown, // a character Pascal has no use for
    // Added by the script's [Code] scheme:
    Constant,      // an inline preprocessor reference {#...}
    Preprocessor,  // "#" and the letters and digits after it
    EventFunction, // the name of one of the installer's event functions
};

// What a line leaves open for the next one: Pascal comments and directives may span lines.
enum class TPascalState : quint8 {
    Normal,
    BraceComment,
    ParenComment,
    BraceDirective,
    ParenDirective,
};
constexpr int kPascalStateCount = 5;

struct TPascalToken {
    int start = 0;  // byte offset in the line
    int length = 0; // bytes
    TPascalTokenKind kind = TPascalTokenKind::Unknown;
};

// Cuts one line of Pascal (UTF-8, its line break may be included) into tokens, starting in the
// state the line before ended in. The tokens cover every byte once. With the script additions the
// scanner first claims "#" words, {#...} references and event function names wherever a token
// starts outside a comment; everything else stays Pascal.
class TPascalScanner {
public:
    TPascalScanner(QByteArrayView line, TPascalState state, bool scriptAdditions);

    bool Next(TPascalToken& token);
    // The state after the tokens given so far; after the last one, the state at the line's end.
    TPascalState State() const { return FState; }

    // Scans a whole line and gives the state at its end.
    static TPascalState EndState(QByteArrayView line, TPascalState state, bool scriptAdditions);

private:
    bool AtLineEnd(int pos) const;
    int ScanUntilClosed(int pos); // inside a comment or directive, up to its closing or the line end
    int ScanNumber(int pos) const;
    int ScanWord(int pos, TPascalTokenKind& kind) const;

    const unsigned char* FLine;
    int FLength;
    int FPos = 0;
    TPascalState FState;
    bool FScriptAdditions;
};
