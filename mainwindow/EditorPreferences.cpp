#include "mainwindow/EditorPreferences.h"

#include "language/ui/ColorCodes.h"
#include "language/ui/EditorHighlighting.h"
#include "widgets/Scintilla.h"
// QScintilla's headers use the Qt keywords, which this project switches off.
#define signals Q_SIGNALS
#define slots Q_SLOTS
#include <Qsci/qscilexer.h>
#undef signals
#undef slots
#include "preferences/InnoPreferences.h"
#include "widgets/EditorView.h"
#include "widgets/Theme.h"

#include <QFont>
#include <QFontInfo>
#include <QApplication>
#include <QPalette>

void ApplyEditorPreferences(QsciScintilla* editor, const TInnoPreferences& preferences, TEditorKind kind)
{
    using Sci = QsciScintillaBase;
    // 1. The fixed behaviour (most of it is Scintilla's own: Alt-drag column blocks, drag and
    // drop of the selection, typing undone in one step, paging by one line less than a page).
    editor->setAutoIndent(false);
    editor->setTabIndents(true);
    editor->setBackspaceUnindents(true);
    editor->SendScintilla(Sci::SCI_SETENDATLASTLINE, 0UL);
    editor->SendScintilla(Sci::SCI_SETRECTANGULARSELECTIONMODIFIER, static_cast<unsigned long>(Sci::SCMOD_ALT));
    editor->setIndentationWidth(0); // indenting follows the tab width

    // 4. The highlighter of its kind, if it has none yet.
    if (!editor->lexer()) {
        if (kind == TEditorKind::Code)
            AttachPascalLexer(editor);
        else
            AttachScriptLexer(editor);
    }

    // 2. and 3. Colours, font and tab width. The font and the background go through the lexer,
    // since the editor's own ones no longer show.
    QFont font(preferences.FontName(), std::max(1, preferences.FontSize()));
    font.setStyleHint(QFont::Monospace);
    // A family the system lacks ("Courier New", the default, on most Linux systems) would be
    // replaced style by style, the bold and italic words often by a proportional family; the
    // family the system picks for the plain text serves every style instead.
    font.setFamily(QFontInfo(font).family());
    const QColor background = ColorFromCode(preferences.InnoColorBackground());
    const QColor active = ColorFromCode(preferences.InnoColorActive());
    QsciLexer* lexer = editor->lexer();
    const QColor paper = background.isValid() ? background : lexer->defaultPaper();
    // The plain text and the untouched active-line colour follow the theme.
    const bool dark = theme::IsDark();
    const TEditorColors colors = TEditorColors::ForTheme(dark);
    SetEditorLook(editor, font, QApplication::palette().color(QPalette::Text), paper);
    editor->setCaretLineVisible(true);
    if (dark && preferences.InnoColorActive() == kDefaultActiveLineColor)
        editor->setCaretLineBackgroundColor(colors.caretLine);
    else if (active.isValid())
        editor->setCaretLineBackgroundColor(active);
    editor->setMarginsFont(font);
    editor->setMarginWidth(0, QStringLiteral("000000"));
    editor->setTabWidth(std::max(1, preferences.TabIndent()));

    // 6. Typed tabs become spaces when the preferences say so.
    editor->setIndentationsUseTabs(!preferences.TabsToSpaces());

    // How the text is shown, and the many carets and line keys every editor shares.
    TEditorView view;
    view.folding = preferences.Folding();
    view.wordWrap = preferences.WordWrap();
    view.whitespace = preferences.ShowWhitespace();
    view.lineEnds = preferences.ShowLineEnds();
    view.indentationGuides = preferences.IndentationGuides();
    view.occurrences = preferences.HighlightOccurrences();
    view.braceMatching = preferences.BraceMatching();
    view.changeHistory = preferences.ChangeHistory();
    ApplyEditorView(editor, view, colors);
}
