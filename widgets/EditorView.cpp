#include "widgets/EditorView.h"

#include "widgets/ChangeHistory.h"
#include "widgets/EditorFolding.h"
#include "widgets/MultipleSelection.h"
#include "widgets/OccurrenceMarks.h"
#include "widgets/Scintilla.h"

namespace {

using Sci = QsciScintillaBase;

void bindKey(QsciScintilla* editor, int key, int modifiers, int command)
{
    editor->SendScintilla(Sci::SCI_ASSIGNCMDKEY, static_cast<unsigned long>(key + (modifiers << 16)), long(command));
}

} // namespace

TEditorColors TEditorColors::ForTheme(bool dark)
{
    TEditorColors c;
    if (dark) {
        c.margin = QColor(0x2b, 0x2d, 0x30);
        c.marginText = QColor(0x8a, 0x8f, 0x98);
        c.foldMargin = QColor(0x25, 0x27, 0x2a);
        c.foldMarks = QColor(0x9a, 0x9f, 0xa8);
        c.caret = QColor(0xf0, 0xf0, 0xf0);
        c.selection = QColor(0x26, 0x4f, 0x78);
        c.whitespace = QColor(0x5a, 0x5f, 0x66);
        c.guide = QColor(0x4a, 0x4e, 0x55);
        c.braceMatch = QColor(0x3b, 0x6e, 0x46);
        c.braceBad = QColor(0x8b, 0x2c, 0x2c);
        c.occurrence = QColor(0x6f, 0xa8, 0xdc);
        c.caretLine = QColor(0x2f, 0x33, 0x3a);
    } else {
        c.margin = QColor(0xf0, 0xf0, 0xf0);
        c.marginText = QColor(0x60, 0x60, 0x60);
        c.foldMargin = QColor(0xf7, 0xf7, 0xf7);
        c.foldMarks = QColor(0x80, 0x80, 0x80);
        c.caret = Qt::black;
        c.selection = QColor(0xad, 0xd6, 0xff);
        c.whitespace = QColor(0xb0, 0xb0, 0xb0);
        c.guide = QColor(0xc8, 0xc8, 0xc8);
        c.braceMatch = QColor(0xb4, 0xee, 0xb4);
        c.braceBad = QColor(0xff, 0xb4, 0xb4);
        c.occurrence = QColor(0x40, 0x80, 0xd0);
        c.caretLine = QColor(217, 227, 244); // colour code 16049113
    }
    return c;
}

void ApplyEditorView(QsciScintilla* editor, const TEditorView& view, const TEditorColors& colors)
{
    multipleselection::Enable(editor);
    // Move and duplicate line, as most editors bind them; Home goes to the first non-blank
    // character, then to the line's start (of the wrapped part on screen when wrapping).
    bindKey(editor, Sci::SCK_UP, Sci::SCMOD_ALT, Sci::SCI_MOVESELECTEDLINESUP);
    bindKey(editor, Sci::SCK_DOWN, Sci::SCMOD_ALT, Sci::SCI_MOVESELECTEDLINESDOWN);
    bindKey(editor, Sci::SCK_DOWN, Sci::SCMOD_CTRL | Sci::SCMOD_ALT, Sci::SCI_LINEDUPLICATE);
    bindKey(editor, Sci::SCK_HOME, 0, view.wordWrap ? Sci::SCI_VCHOMEWRAP : Sci::SCI_VCHOME);
    bindKey(editor, Sci::SCK_HOME, Sci::SCMOD_SHIFT, view.wordWrap ? Sci::SCI_VCHOMEWRAPEXTEND : Sci::SCI_VCHOMEEXTEND);

    editorfolding::ShowFoldMargin(editor, view.folding);
    editor->setWrapMode(view.wordWrap ? QsciScintilla::WrapWord : QsciScintilla::WrapNone);
    editor->setWrapVisualFlags(view.wordWrap ? QsciScintilla::WrapFlagByBorder : QsciScintilla::WrapFlagNone);
    editor->setWhitespaceVisibility(view.whitespace ? QsciScintilla::WsVisible : QsciScintilla::WsInvisible);
    editor->setEolVisibility(view.lineEnds);
    editor->setIndentationGuides(view.indentationGuides);
    editor->setBraceMatching(view.braceMatching ? QsciScintilla::SloppyBraceMatch : QsciScintilla::NoBraceMatch);
    TOccurrenceMarks::Of(editor)->SetEnabled(view.occurrences);
    TChangeHistory::Of(editor)->SetEnabled(view.changeHistory);

    editor->setMarginsBackgroundColor(colors.margin);
    editor->setMarginsForegroundColor(colors.marginText);
    editor->setFoldMarginColors(colors.foldMargin, colors.foldMargin);
    if (view.folding) {
        for (int mark = Sci::SC_MARKNUM_FOLDEREND; mark <= Sci::SC_MARKNUM_FOLDEROPEN; ++mark) {
            editor->SendScintilla(Sci::SCI_MARKERSETFORE, static_cast<unsigned long>(mark), colors.foldMargin);
            editor->SendScintilla(Sci::SCI_MARKERSETBACK, static_cast<unsigned long>(mark), colors.foldMarks);
        }
    }
    editor->setCaretForegroundColor(colors.caret);
    editor->setSelectionBackgroundColor(colors.selection);
    editor->setWhitespaceForegroundColor(colors.whitespace);
    editor->setIndentationGuidesForegroundColor(colors.guide);
    editor->setIndentationGuidesBackgroundColor(colors.guide);
    editor->setMatchedBraceBackgroundColor(colors.braceMatch);
    editor->setUnmatchedBraceBackgroundColor(colors.braceBad);
    editor->SendScintilla(Sci::SCI_INDICSETFORE, static_cast<unsigned long>(TOccurrenceMarks::kIndicator), colors.occurrence);
    // The carets other than the main one, and the selections they hold.
    editor->SendScintilla(Sci::SCI_SETADDITIONALCARETFORE, colors.caret);
    editor->SendScintilla(Sci::SCI_SETADDITIONALSELBACK, colors.selection);
}
