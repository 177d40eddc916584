#include "language/FoldLevels.h"

#include "language/Utf8Char.h"

#include <algorithm>

namespace folding {
namespace {

constexpr int kInSection = 1 << 0;
constexpr int kCommentLine = 1 << 1;
constexpr int kRoutineOpen = 1 << 2;
constexpr int kRoutineBody = 1 << 3;
constexpr int kDirectivesShift = 4;
constexpr int kMaxDirectives = 0xFF;
constexpr int kBlocksShift = 12;
constexpr int kMaxBlocks = 0x3FF;

bool sameWord(QByteArrayView word, const char* lower)
{
    qsizetype i = 0;
    for (; i < word.size() && lower[i]; ++i) {
        const auto c = static_cast<unsigned char>(word[i]);
        if ((language::IsAsciiLetter(c) ? (c | 0x20) : c) != static_cast<unsigned char>(lower[i]))
            return false;
    }
    return i == word.size() && !lower[i];
}

bool oneOf(QByteArrayView word, std::initializer_list<const char*> words)
{
    return std::any_of(words.begin(), words.end(), [word](const char* w) { return sameWord(word, w); });
}

} // namespace

int TFoldState::Pack() const
{
    const int flags = (inSection ? kInSection : 0) | (commentLine ? kCommentLine : 0)
                    | (routineOpen ? kRoutineOpen : 0) | (routineBody ? kRoutineBody : 0);
    return (flags | std::clamp(directives, 0, kMaxDirectives) << kDirectivesShift
            | std::clamp(blocks, 0, kMaxBlocks) << kBlocksShift)
        << kFoldShift;
}

TFoldState TFoldState::Unpack(int packed)
{
    const int bits = packed >> kFoldShift;
    TFoldState state;
    state.inSection = bits & kInSection;
    state.commentLine = bits & kCommentLine;
    state.routineOpen = bits & kRoutineOpen;
    state.routineBody = bits & kRoutineBody;
    state.directives = (bits >> kDirectivesShift) & kMaxDirectives;
    state.blocks = (bits >> kBlocksShift) & kMaxBlocks;
    return state;
}

TLineFold::TLineFold(const TFoldState& before, bool commentBefore)
    : FBefore(before)
    , FState(before)
    , FCommentBefore(commentBefore)
    , FCommentOpen(commentBefore)
    , FLowest(DepthOf(before, commentBefore))
{
    FState.commentLine = false;
}

int TLineFold::DepthOf(const TFoldState& state, bool commentOpen)
{
    return (state.inSection ? 1 : 0) + std::min(state.directives, kMaxDirectives) + std::min(state.blocks, kMaxBlocks)
         + (commentOpen ? 1 : 0);
}

void TLineFold::Step()
{
    FLowest = std::min(FLowest, DepthOf(FState, FCommentOpen));
}

void TLineFold::SectionHeader()
{
    // Code never runs on into the next section: what it left open ends with it.
    FState.inSection = false;
    FState.blocks = 0;
    FState.routineOpen = false;
    FState.routineBody = false;
    Step();
    FState.inSection = true;
    FFirst = false;
    FOnlyComments = false;
}

void TLineFold::ScriptToken(QByteArrayView line, int start, int length, TInnoTokenKind kind)
{
    using K = TInnoTokenKind;
    if (kind == K::tkSpace || length <= 0)
        return;
    if (FFirst && line[start] == '[')
        SectionHeader();
    else if (FFirst && kind == K::tkISPP)
        Directive(line.sliced(start));
    if (kind == K::tkComment)
        FAnyComment = true;
    else
        FOnlyComments = false;
    FFirst = false;
}

void TLineFold::CodeToken(QByteArrayView line, int start, int length, TPascalTokenKind kind)
{
    using K = TPascalTokenKind;
    if (kind == K::Space || length <= 0)
        return;
    if (kind == K::Comment) {
        FAnyComment = true;
        FFirst = false;
        return;
    }
    // The comment the line started in ended before this token.
    CloseComment();
    FOnlyComments = false;
    if (FFirst && line[start] == '#')
        Directive(line.sliced(start));
    else if (kind == K::ReservedWord)
        PascalWord(line.sliced(start, length), FFirst);
    FFirst = false;
}

void TLineFold::Finish(bool commentOpenAfter)
{
    if (!commentOpenAfter)
        CloseComment();
    FCommentOpen = commentOpenAfter;
    FWholeLineComment = FAnyComment && FOnlyComments && !FCommentBefore && !commentOpenAfter;
}

void TLineFold::CloseComment()
{
    if (!FCommentOpen)
        return;
    FCommentOpen = false;
    Step();
}

void TLineFold::Directive(QByteArrayView text)
{
    qsizetype i = 1; // past the "#"
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    qsizetype end = i;
    while (end < text.size() && language::IsAsciiLetter(static_cast<unsigned char>(text[end])))
        ++end;
    const QByteArrayView word = text.sliced(i, end - i);
    const auto close = [this] {
        if (FState.directives > 0)
            --FState.directives;
        Step();
    };
    if (oneOf(word, {"if", "ifdef", "ifndef", "ifexist", "ifnexist", "sub"})) {
        ++FState.directives;
    } else if (oneOf(word, {"elif", "else"})) {
        close();
        ++FState.directives;
    } else if (oneOf(word, {"endif", "endsub"})) {
        close();
    }
}

void TLineFold::PascalWord(QByteArrayView word, bool first)
{
    TFoldState& s = FState;
    if (first && oneOf(word, {"procedure", "function"})) {
        // A routine header starts at the outermost level: whatever is still open ends here.
        s.blocks = 0;
        s.routineOpen = false;
        s.routineBody = false;
        Step();
        s.blocks = 1;
        s.routineOpen = true;
    } else if (oneOf(word, {"forward", "external"})) {
        // A declaration without a body.
        if (s.routineOpen && !s.routineBody) {
            s.blocks = 0;
            s.routineOpen = false;
            Step();
        }
    } else if (sameWord(word, "begin")) {
        if (s.routineOpen && !s.routineBody && s.blocks == 1)
            s.routineBody = true;
        ++s.blocks;
    } else if (oneOf(word, {"case", "try", "record", "repeat"})) {
        ++s.blocks;
    } else if (oneOf(word, {"end", "until"})) {
        if (s.blocks > 0)
            --s.blocks;
        // The end of the routine's body ends the routine.
        if (s.routineBody && s.blocks == 1) {
            s.blocks = 0;
            s.routineOpen = false;
            s.routineBody = false;
        }
        Step();
    }
}

int TLineFold::Depth() const
{
    const int before = DepthOf(FBefore, FCommentBefore);
    // A line that closes one thing and opens another ("end else begin", "#else", a section
    // header after a section) heads what it opens.
    int depth = FLowest < before && DepthAfter() > FLowest ? FLowest : before;
    // A comment line after a comment line continues the run the first one heads.
    if (FWholeLineComment && FBefore.commentLine)
        ++depth;
    return depth;
}

TFoldState TLineFold::After() const
{
    TFoldState after = FState;
    after.commentLine = FWholeLineComment;
    return after;
}

} // namespace folding
