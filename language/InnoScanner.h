#pragma once

#include <QByteArrayView>

// Token kinds of the script outside [Code], in the order the highlighter numbers them.
enum class TInnoTokenKind : quint8 {
    tkComment,
    tkConstant,
    tkIdentifier,
    tkKey,
    tkKeyOrParameter,
    tkNull,
    tkNumber,
    tkParameter,
    tkSection,
    tkSpace,
    tkString,
    tkSymbol,
    tkUnknown,
    tkISPP,
    tkCompilerDirective,
};

struct TInnoToken {
    int start = 0;  // byte offset in the line
    int length = 0; // bytes
    TInnoTokenKind kind = TInnoTokenKind::tkUnknown;
};

// Cuts one script line (UTF-8, its line break may be included) into tokens, left to right. Lines
// are independent: nothing carries over to the next one. The tokens cover every byte once; a
// character outside ASCII is one token of its whole UTF-8 sequence, a damaged byte one of its own.
class TInnoScanner {
public:
    explicit TInnoScanner(QByteArrayView line);

    // The next token; false once the whole line is covered.
    bool Next(TInnoToken& token);

    // The keyword kind of a word (tkKey, tkParameter or tkKeyOrParameter), tkIdentifier when it is
    // none. Letter case does not count.
    static TInnoTokenKind KeywordKind(QByteArrayView word);

private:
    bool AtLineEnd(int pos) const;
    int ScanString(int pos) const;
    int ScanComment(int pos) const;
    int ScanBrace(int pos, TInnoTokenKind& kind) const;
    int ScanWord(int pos, TInnoTokenKind& kind) const;

    const unsigned char* FLine;
    int FLength;
    int FPos = 0;
    int FFirstNonBlank; // the first byte above the space, or FLength
};
