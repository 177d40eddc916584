/*
 * Keeps one shared copy of the script, code and Pascal attribute sets and pushes them to every
 * lexer it attached. The sets start from the main window defaults, lightened on a dark background,
 * with the attribute files loaded over them; each change ends in Apply, which hands the sets to
 * the live lexers. Attach builds a lexer on the editor, gives it the editor's look, registers it
 * and applies the sets before installing it.
 */
#include "language/ui/EditorHighlighting.h"

#include "language/HighlightSchemes.h"
#include "language/ui/ColorCodes.h"
#include "language/ui/PascalLexer.h"
#include "language/ui/ScriptLexer.h"
#include "platform/CorvaneError.h"
#include "widgets/Scintilla.h"

TEditorHighlighting& TEditorHighlighting::Instance()
{
    static TEditorHighlighting instance;
    return instance;
}

TEditorHighlighting::TEditorHighlighting()
{
    ResetToDefaults();
    try {
        LoadHighlighterFiles();
    } catch (const ECorvaneError&) {
        // An unreadable file leaves the defaults; the preferences report it when they read it.
    }
}

void TEditorHighlighting::ResetToDefaults()
{
    FScript = InnoHighlightAttributes(TAttributeDefaults::MainWindow);
    FCode = CodeHighlightAttributes(TAttributeDefaults::MainWindow);
    FPascal = PascalHighlightAttributes();
    // Only the defaults are lightened, before any file is loaded, so colours read from the files
    // stay as set.
    if (FDark) {
        for (THighlightAttributes* set : {&FScript, &FCode, &FPascal})
            for (THighlightAttribute& a : *set)
                a.Foreground = ForDarkBackground(a.Foreground);
    }
    Apply();
}

int TEditorHighlighting::ForDarkBackground(int code)
{
    const QColor color = ColorFromCode(code);
    if (!color.isValid() || (code & 0xFF000000) != 0)
        return code; // none, or a system colour that follows the palette
    // Black becomes no colour, so the lexer falls back to the editor's text colour.
    if (color == QColor(Qt::black))
        return kColorNone;
    int hue = 0, saturation = 0, lightness = 0;
    color.getHsl(&hue, &saturation, &lightness);
    // Hue and saturation stay and lightness rises to at least 170 of 255: a colour at lightness 60
    // comes back at 170, one at 200 is unchanged.
    const QColor light = QColor::fromHsl(hue, saturation, std::max(lightness, 170));
    return ColorCode(light.red(), light.green(), light.blue());
}

void TEditorHighlighting::SetDarkBackground(bool dark)
{
    if (dark == FDark)
        return;
    FDark = dark;
    // Rebuilds from the defaults and rereads the files, so attributes given to SetAttributes that
    // the files do not hold are replaced.
    ResetToDefaults();
    try {
        LoadHighlighterFiles();
    } catch (const ECorvaneError&) {
        // An unreadable file leaves the defaults, as at start.
    }
}

void TEditorHighlighting::SetAttributes(const THighlightAttributes& script, const THighlightAttributes& code,
                                        const THighlightAttributes& pascal)
{
    if (script.size() != FScript.size() || code.size() != FCode.size() || pascal.size() != FPascal.size()) {
        Q_ASSERT_X(false, "TEditorHighlighting::SetAttributes", "attribute sets of another highlighter");
        // In a release build the assert does nothing and the sets given are ignored.
        return;
    }
    FScript = script;
    FCode = code;
    FPascal = pascal;
    Apply();
}

void TEditorHighlighting::LoadHighlighterFiles()
{
    // Copies, so a throw from the file loading leaves the held sets untouched.
    THighlightAttributes script = FScript;
    THighlightAttributes code = FCode;
    THighlightAttributes pascal = FPascal;
    ::LoadHighlighterFiles(script, code, pascal);
    SetAttributes(script, code, pascal);
}

void TEditorHighlighting::Apply()
{
    // A QPointer turns null once its lexer is deleted along with its editor; those entries are
    // dropped first.
    FLexers.removeAll(nullptr);
    for (TLineStateLexer* lexer : std::as_const(FLexers)) {
        if (auto* script = qobject_cast<TScriptLexer*>(lexer))
            script->SetAttributes(FScript, FCode);
        else if (auto* pascal = qobject_cast<TPascalLexer*>(lexer))
            pascal->SetAttributes(FPascal);
    }
}

template <typename Lexer>
Lexer* TEditorHighlighting::Attach(QsciScintilla* editor)
{
    auto* lexer = new Lexer(editor);
    // The base look comes first, since the applied attributes fall back to its font and colours.
    lexer->SetBaseLook(editor->font(), editor->color(), editor->paper());
    FLexers.append(lexer);
    Apply();
    editor->setLexer(lexer);
    return lexer;
}

TScriptLexer* TEditorHighlighting::AttachScriptLexer(QsciScintilla* editor)
{
    return Attach<TScriptLexer>(editor);
}

TPascalLexer* TEditorHighlighting::AttachPascalLexer(QsciScintilla* editor)
{
    return Attach<TPascalLexer>(editor);
}

TScriptLexer* AttachScriptLexer(QsciScintilla* editor)
{
    return TEditorHighlighting::Instance().AttachScriptLexer(editor);
}

TPascalLexer* AttachPascalLexer(QsciScintilla* editor)
{
    return TEditorHighlighting::Instance().AttachPascalLexer(editor);
}

void SetEditorLook(QsciScintilla* editor, const QFont& font, const QColor& color, const QColor& paper)
{
    // Null when the editor has no lexer or one not derived from TLineStateLexer.
    if (auto* lexer = qobject_cast<TLineStateLexer*>(editor->lexer())) {
        lexer->SetBaseLook(font, color, paper);
        return;
    }
    editor->setFont(font);
    editor->setColor(color);
    editor->setPaper(paper);
}
