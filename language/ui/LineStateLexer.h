#pragma once

#include "language/FoldLevels.h"
#include "language/HighlightAttributes.h"

#include <QColor>
#include <QFont>
#include <QByteArrayView>
// QScintilla's headers use the Qt keywords, which this project switches off.
#define signals Q_SIGNALS
#define slots Q_SLOTS
#include <Qsci/qscilexercustom.h>
#undef signals
#undef slots

#include <limits>
#include <vector>

// A QScintilla lexer over a line scanner that hands each line a state number from the line
// before. Each line's end state is kept as Scintilla's line state. Styling is incremental: it
// starts at the first line an edit touched and, once past the edited lines, stops at the first
// line that ends in the state it ended in before; the lines after it keep their styles.
// The fold level of each line styled is set in the same pass: the line state holds the fold state
// above the scanner's, so a line whose fold state changed is not taken as unchanged.
class TLineStateLexer : public QsciLexerCustom {
    Q_OBJECT
public:
    explicit TLineStateLexer(QObject* parent = nullptr);

    void setEditor(QsciScintilla* editor) override;
    void styleText(int start, int end) override;

    // The font, text colour and background of the editor, on which the attributes draw.
    void SetBaseLook(const QFont& font, const QColor& color, const QColor& paper);

    // How many lines the last styling pass styled.
    int LastStyledLines() const { return FLastStyledLines; }

protected:
    // Writes one style number per byte of the line into styles and gives the state at its end
    // (below 1 << folding::kFoldShift).
    virtual int StyleLine(QByteArrayView line, int stateBefore, char* styles) = 0;
    // The fold points of the line StyleLine has just styled, between the scanner's states.
    virtual folding::TLineFold FoldLine(QByteArrayView line, int stateBefore, int stateAfter,
                                        const folding::TFoldState& before) = 0;
    // Gives every style its look again (after the attributes or the base look changed).
    virtual void ApplyLook() = 0;

    // Gives the styles from firstStyle on the look of the attributes, in order.
    void ApplyAttributes(int firstStyle, const THighlightAttributes& attributes);

private:
    void EditorModified(int position, int type, const char*, int, int linesAdded, int, int, int, int, int);
    long Send(unsigned int message, unsigned long wParam = 0, long lParam = 0) const;
    // Sets the line's fold level and gives the line before the header mark the level asks for;
    // previousLevel is that line's level, and becomes this one's.
    void SetFoldLevel(int line, int depth, int depthAfter, int& previousLevel);

    QFont FBaseFont;
    QColor FBaseColor = Qt::black;
    QColor FBasePaper = Qt::white;
    // Lines [FDirtyFirst, FDirtyLast] were edited since they were styled; lines below FStyledEnd
    // were styled and, outside the edited ones, still hold valid styles and states.
    int FDirtyFirst = std::numeric_limits<int>::max();
    int FDirtyLast = -1;
    int FStyledEnd = 0;
    int FLastStyledLines = 0;
    std::vector<char> FText;
    std::vector<char> FStyles;
};
