#pragma once

#include "language/HighlightAttributes.h"

#include <QList>
#include <QObject>
#include <QPointer>

class QColor;
class QFont;
class QsciScintilla;
class TLineStateLexer;
class TPascalLexer;
class TScriptLexer;

// The highlighter attributes the program's editors show, and the lexers that show them. The
// attributes start as the main window shows them, with the data folder's attribute files loaded
// on top. Changing them (the preferences) reaches every open editor at once.
class TEditorHighlighting final : public QObject {
    Q_OBJECT
public:
    static TEditorHighlighting& Instance();

    const THighlightAttributes& ScriptAttributes() const { return FScript; }
    const THighlightAttributes& CodeAttributes() const { return FCode; }
    const THighlightAttributes& PascalAttributes() const { return FPascal; }
    // Each set must have the size of its highlighter's set.
    void SetAttributes(const THighlightAttributes& script, const THighlightAttributes& code,
                       const THighlightAttributes& pascal);

    // Loads the data folder's "highlight_inno.ini" and "highlight_pas.ini" over the attributes
    // held, as far as they exist, and applies them. Throws ECorvaneError.
    void LoadHighlighterFiles();
    // Back to the main window's attributes, without the files (for tests).
    void ResetToDefaults();
    // On a dark background the default colours are lightened (black ones take the text colour);
    // what the attribute files set stays as the user chose it.
    void SetDarkBackground(bool dark);
    bool DarkBackground() const { return FDark; }

    // Gives the editor a lexer of its kind (owned by the editor) that follows the attributes
    // held here; the lexer draws on the editor's font, text colour and background.
    TScriptLexer* AttachScriptLexer(QsciScintilla* editor);
    TPascalLexer* AttachPascalLexer(QsciScintilla* editor);

private:
    TEditorHighlighting();
    // A default colour code made readable on a dark background.
    static int ForDarkBackground(int code);
    void Apply();
    template <typename Lexer>
    Lexer* Attach(QsciScintilla* editor);

    THighlightAttributes FScript;
    THighlightAttributes FCode;
    THighlightAttributes FPascal;
    bool FDark = false;
    QList<QPointer<TLineStateLexer>> FLexers;
};

// Shortcuts for the window that builds the editors.
TScriptLexer* AttachScriptLexer(QsciScintilla* editor);
TPascalLexer* AttachPascalLexer(QsciScintilla* editor);

// The editor's font and colours: given to its lexer when it has one, else to the editor.
void SetEditorLook(QsciScintilla* editor, const QFont& font, const QColor& color, const QColor& paper);
