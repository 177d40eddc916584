#include "mainwindow/PrintCommand.h"

#include "editors/MessageBoxes.h"
#include "language/ui/EditorHighlighting.h"
#include "language/ui/PascalLexer.h"
#include "mainwindow/CommandWindow.h"
#include "mainwindow/MainActions.h"
#include "widgets/Scintilla.h"

#define signals Q_SIGNALS
#define slots Q_SLOTS
#include <Qsci/qsciprinter.h>
#undef signals
#undef slots

#include <QPrintDialog>

namespace {

using Sci = QsciScintillaBase;

// The light colours for as long as it lives, when the window is dark.
class TLightColours {
public:
    TLightColours()
        : FDark(TEditorHighlighting::Instance().DarkBackground())
    {
        if (FDark)
            TEditorHighlighting::Instance().SetDarkBackground(false);
    }
    ~TLightColours()
    {
        if (FDark)
            TEditorHighlighting::Instance().SetDarkBackground(true);
    }
    TLightColours(const TLightColours&) = delete;
    TLightColours& operator=(const TLightColours&) = delete;

private:
    bool FDark;
};

} // namespace

bool PrintEditorText(QsciScintilla* source, QsciPrinter& printer, bool selectionOnly)
{
    int from = -1;
    int to = -1;
    if (selectionOnly && source->hasSelectedText()) {
        int fromIndex = 0;
        int toIndex = 0;
        source->getSelection(&from, &fromIndex, &to, &toIndex);
        if (to > from && toIndex == 0)
            --to; // a selection that ends at a line's start does not take that line
    }

    const TLightColours light;
    // A copy of the text in an editor of its own, so the one on screen keeps its colours.
    QsciScintilla copy;
    copy.setUtf8(true);
    // The text up to the last line printed (Scintilla would print the line after a range too).
    const long length = to >= 0 ? source->SendScintilla(Sci::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(to))
                                : source->SendScintilla(Sci::SCI_GETLENGTH);
    const auto* text = reinterpret_cast<const char*>(source->SendScintilla(Sci::SCI_GETCHARACTERPOINTER));
    copy.SendScintilla(Sci::SCI_APPENDTEXT, static_cast<unsigned long>(length), text);
    if (qobject_cast<TPascalLexer*>(source->lexer()))
        AttachPascalLexer(&copy);
    else
        AttachScriptLexer(&copy);
    QFont font = source->lexer() ? source->lexer()->defaultFont() : source->font();
    SetEditorLook(&copy, font, Qt::black, Qt::white);
    copy.setTabWidth(source->tabWidth());
    copy.setMarginsFont(font);
    copy.setMarginType(0, QsciScintilla::NumberMargin);
    copy.setMarginWidth(0, source->marginWidth(0));
    for (int margin = 1; margin < 5; ++margin)
        copy.setMarginWidth(margin, 0);
    copy.SendScintilla(Sci::SCI_SETPRINTCOLOURMODE, static_cast<unsigned long>(Sci::SC_PRINT_COLOURONWHITE));
    copy.SendScintilla(Sci::SCI_COLOURISE, 0UL, -1L);
    printer.setWrapMode(QsciScintilla::WrapWord);
    return printer.printRange(&copy, from, -1);
}

void ConnectPrintCommand(ICommandWindow& window, QsciScintilla* scriptEditor)
{
    TMainActions& a = *window.Actions();
    a.Landed.insert(a.actPrint);
    a.actPrint->setEnabled(true);
    QWidget* parent = window.Widget();
    OnCommand(a.actPrint, parent, parent, [&window, scriptEditor, parent] {
        QsciScintilla* editor = window.ActiveSynEdit();
        if (!editor)
            editor = scriptEditor;
        QsciPrinter printer(QPrinter::HighResolution);
        printer.setDocName(window.Widget()->windowTitle());
        QPrintDialog dialog(&printer, parent);
        dialog.setOption(QAbstractPrintDialog::PrintSelection, editor->hasSelectedText());
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
        if (editor->hasSelectedText())
            printer.setPrintRange(QPrinter::Selection);
        if (dialog.exec() != QDialog::Accepted)
            return;
        if (!PrintEditorText(editor, printer, static_cast<QPrinter&>(printer).printRange() == QPrinter::Selection))
            TMessageBoxes::Current().Error(parent, QStringLiteral("The script could not be printed: the printer "
                                                                  "refused it. Nothing was printed."));
    });
}
