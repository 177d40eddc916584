#include "language/ui/LineStateLexer.h"

#include "language/ui/ColorCodes.h"
#include "widgets/Scintilla.h"

#include <algorithm>

namespace {
constexpr int kNoLine = std::numeric_limits<int>::max();
constexpr int kScannerMask = (1 << folding::kFoldShift) - 1;
}

TLineStateLexer::TLineStateLexer(QObject* parent)
    : QsciLexerCustom(parent)
{
}

long TLineStateLexer::Send(unsigned int message, unsigned long wParam, long lParam) const
{
    return editor()->SendScintilla(message, wParam, lParam);
}

void TLineStateLexer::setEditor(QsciScintilla* newEditor)
{
    if (editor())
        disconnect(editor(), &QsciScintillaBase::SCN_MODIFIED, this, &TLineStateLexer::EditorModified);
    QsciLexerCustom::setEditor(newEditor);
    FDirtyFirst = kNoLine;
    FDirtyLast = -1;
    FStyledEnd = 0;
    if (newEditor)
        connect(newEditor, &QsciScintillaBase::SCN_MODIFIED, this, &TLineStateLexer::EditorModified);
}

void TLineStateLexer::EditorModified(int position, int type, const char*, int, int linesAdded, int, int, int, int, int)
{
    if (!(type & (QsciScintillaBase::SC_MOD_INSERTTEXT | QsciScintillaBase::SC_MOD_DELETETEXT)))
        return;
    const int line = int(Send(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(position)));
    // Line numbers below the edit move with the lines added or removed.
    auto follow = [&](int& value, int mergedTo) {
        if (linesAdded > 0 && value > line)
            value += linesAdded;
        else if (linesAdded < 0 && value > line - linesAdded)
            value += linesAdded;
        else if (linesAdded < 0 && value > line)
            value = mergedTo;
    };
    follow(FDirtyLast, line);
    follow(FStyledEnd, line + 1);
    FDirtyFirst = qMin(FDirtyFirst, line);
    // Lines merged by a deletion keep the state of the first of them, not of the one whose end the
    // merged line now has: the line after it must be styled again before styling may stop.
    FDirtyLast = qMax(FDirtyLast, line + (linesAdded < 0 ? 1 : linesAdded));
}

void TLineStateLexer::styleText(int start, int end)
{
    if (!editor())
        return;
    using B = QsciScintillaBase;
    const int lineCount = int(Send(B::SCI_GETLINECOUNT));
    const int length = int(Send(B::SCI_GETLENGTH));
    int line = int(Send(B::SCI_LINEFROMPOSITION, static_cast<unsigned long>(start)));
    // Asked for lines no edit touched: the styles were cleared from outside (a new lexer, a
    // recolouring), so nothing from there on can be trusted.
    if (line < FDirtyFirst && line < FStyledEnd)
        FStyledEnd = line;
    auto lineStart = [&](int l) { return l >= lineCount ? length : int(Send(B::SCI_POSITIONFROMLINE, static_cast<unsigned long>(l))); };

    FLastStyledLines = 0;
    int state = line > 0 ? int(Send(B::SCI_GETLINESTATE, static_cast<unsigned long>(line - 1))) : 0;
    int previousLevel = line > 0 ? int(Send(B::SCI_GETFOLDLEVEL, static_cast<unsigned long>(line - 1))) : 0;
    int position = lineStart(line);
    Send(B::SCI_STARTSTYLING, static_cast<unsigned long>(position));
    while (line < lineCount) {
        const int next = lineStart(line + 1);
        const int size = next - position;
        // A copy of the line: it leaves the editor's gap where it is, which a pointer into the
        // text would move.
        FText.resize(size_t(size) + 1);
        editor()->SendScintilla(B::SCI_GETTEXTRANGE, long(position), long(next), FText.data());
        FStyles.resize(size_t(size) + 1);
        const QByteArrayView text(FText.data(), size);
        const int scannerBefore = state & kScannerMask;
        const int scannerAfter = StyleLine(text, scannerBefore, FStyles.data());
        const folding::TLineFold fold = FoldLine(text, scannerBefore, scannerAfter, folding::TFoldState::Unpack(state));
        const int endState = scannerAfter | fold.After().Pack();
        if (size > 0)
            editor()->SendScintilla(B::SCI_SETSTYLINGEX, uintptr_t(size), FStyles.data());
        SetFoldLevel(line, fold.Depth(), fold.DepthAfter(), previousLevel);
        const int before = int(Send(B::SCI_GETLINESTATE, static_cast<unsigned long>(line)));
        if (before != endState)
            Send(B::SCI_SETLINESTATE, static_cast<unsigned long>(line), endState);
        ++FLastStyledLines;
        const bool pastEdits = line >= FDirtyLast;
        const bool unchanged = pastEdits && before == endState && line < FStyledEnd;
        ++line;
        state = endState;
        position = next;
        if (unchanged && line < FStyledEnd) {
            // The lines after this one are styled as they were: skip to the end of what was styled.
            line = FStyledEnd;
            position = lineStart(line);
            state = int(Send(B::SCI_GETLINESTATE, static_cast<unsigned long>(line - 1)));
            previousLevel = int(Send(B::SCI_GETFOLDLEVEL, static_cast<unsigned long>(line - 1)));
            Send(B::SCI_STARTSTYLING, static_cast<unsigned long>(position));
        }
        // Done once the range asked for is styled; an empty last line still takes its state.
        if (position >= end && position < length) {
            if (!unchanged)
                FStyledEnd = line; // what follows was styled from another state, if at all
            break;
        }
    }
    if (line > FDirtyLast) {
        FDirtyFirst = kNoLine;
        FDirtyLast = -1;
    } else {
        FDirtyFirst = line;
    }
    FStyledEnd = qMax(FStyledEnd, line);
}

void TLineStateLexer::SetFoldLevel(int line, int depth, int depthAfter, int& previousLevel)
{
    using B = QsciScintillaBase;
    const int number = std::min(B::SC_FOLDLEVELBASE + depth, int(B::SC_FOLDLEVELNUMBERMASK));
    // A line heads a fold when the line after it stands deeper. Whether it does is known for sure
    // only once that line is seen: here, for the line before.
    if (line > 0) {
        const bool heads = number > (previousLevel & B::SC_FOLDLEVELNUMBERMASK);
        if (heads != bool(previousLevel & B::SC_FOLDLEVELHEADERFLAG)) {
            previousLevel ^= B::SC_FOLDLEVELHEADERFLAG;
            Send(B::SCI_SETFOLDLEVEL, static_cast<unsigned long>(line - 1), previousLevel);
        }
    }
    const int level = number | (depthAfter > depth ? int(B::SC_FOLDLEVELHEADERFLAG) : 0);
    if (int(Send(B::SCI_GETFOLDLEVEL, static_cast<unsigned long>(line))) != level)
        Send(B::SCI_SETFOLDLEVEL, static_cast<unsigned long>(line), level);
    previousLevel = level;
}

void TLineStateLexer::SetBaseLook(const QFont& font, const QColor& color, const QColor& paper)
{
    FBaseFont = font;
    FBaseColor = color;
    FBasePaper = paper;
    setDefaultFont(font);
    setDefaultColor(color);
    setDefaultPaper(paper);
    // Styles without an attribute (style 0 and Scintilla's default style) take the plain look.
    setFont(font, 0);
    setColor(color, 0);
    setPaper(paper, 0);
    ApplyLook();
}

void TLineStateLexer::ApplyAttributes(int firstStyle, const THighlightAttributes& attributes)
{
    for (int i = 0; i < attributes.size(); ++i) {
        const THighlightAttribute& a = attributes[i];
        const int style = firstStyle + i;
        QFont font = FBaseFont;
        font.setBold(a.Style & fsBold);
        font.setItalic(a.Style & fsItalic);
        font.setUnderline(a.Style & fsUnderline);
        font.setStrikeOut(a.Style & fsStrikeOut);
        setFont(font, style);
        const QColor foreground = ColorFromCode(a.Foreground);
        const QColor background = ColorFromCode(a.Background);
        setColor(foreground.isValid() ? foreground : FBaseColor, style);
        setPaper(background.isValid() ? background : FBasePaper, style);
    }
}
