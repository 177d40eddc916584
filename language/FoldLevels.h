#pragma once

#include "language/InnoScanner.h"
#include "language/PascalScanner.h"

#include <QByteArrayView>

// The fold structure of a script, one line at a time, as the lexers meet the lines: sections from
// their header to the next one, [Code] routines from their header to the end of their body,
// begin/case/try/record/repeat blocks, #if..#endif and #sub..#endsub, comments over several lines
// and runs of two or more comment lines. What a line hands the next one fits in the bits of a
// line state above the scanners' own (kFoldShift), so any line can be folded again from the state
// the line before ended in.
namespace folding {

constexpr int kFoldShift = 8; // the scanner's state lives in the bits below

// What the lines before hand a line.
struct TFoldState {
    bool inSection = false;  // below a section header
    bool commentLine = false; // the line before was a whole-line comment
    bool routineOpen = false; // inside a [Code] routine, from its header
    bool routineBody = false; // inside the routine's own begin..end
    int directives = 0;       // open #if and #sub blocks
    int blocks = 0;           // open begin/case/try/record/repeat blocks and an open routine

    int Pack() const;
    static TFoldState Unpack(int packed);
    bool operator==(const TFoldState&) const = default;
};

// One line: fed with the line's tokens in order, gives the line's depth and the state after it.
class TLineFold {
public:
    // commentBefore: the line starts inside a comment (or a directive) that the lines before opened.
    TLineFold(const TFoldState& before, bool commentBefore);

    // The header text of a section, as the script tokeniser marks [Code] and the header ending it.
    void SectionHeader();
    // A token of the script outside [Code].
    void ScriptToken(QByteArrayView line, int start, int length, TInnoTokenKind kind);
    // A token of [Code] text.
    void CodeToken(QByteArrayView line, int start, int length, TPascalTokenKind kind);
    // After the last token: whether a comment runs on over the line's end.
    void Finish(bool commentOpenAfter);

    // The depth the line stands at (0 outside everything); a line that closes something and opens
    // something else stands at the depth between, as the header of what it opens.
    int Depth() const;
    // The depth the next line starts from, before it is seen.
    int DepthAfter() const { return DepthOf(FState, FCommentOpen); }
    TFoldState After() const;

private:
    static int DepthOf(const TFoldState& state, bool commentOpen);
    void Step(); // records the lowest depth reached so far
    void Directive(QByteArrayView text);
    void PascalWord(QByteArrayView word, bool first);
    void CloseComment();

    TFoldState FBefore;
    TFoldState FState;
    bool FCommentBefore;
    bool FCommentOpen;
    bool FFirst = true;        // no token but blanks seen yet
    bool FOnlyComments = true; // every token but blanks was a comment
    bool FAnyComment = false;
    bool FWholeLineComment = false;
    int FLowest;
};

} // namespace folding
