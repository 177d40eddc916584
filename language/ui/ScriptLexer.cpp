#include "language/ui/ScriptLexer.h"

#include "language/HighlightSchemes.h"
#include "language/ScriptTokenizer.h"

#include <cstring>

int TScriptLexer::FirstCodeStyle()
{
    return kFirstScriptStyle + InnoAttr::Count;
}

int TScriptLexer::MarkerStyle()
{
    return FirstCodeStyle() + PascalAttr::Count;
}

TScriptLexer::TScriptLexer(QObject* parent)
    : TLineStateLexer(parent)
    , FScript(InnoHighlightAttributes(TAttributeDefaults::MainWindow))
    , FCode(CodeHighlightAttributes(TAttributeDefaults::MainWindow))
{
    ApplyLook();
}

void TScriptLexer::SetAttributes(const THighlightAttributes& script, const THighlightAttributes& code)
{
    Q_ASSERT(script.size() == InnoAttr::Count && code.size() == PascalAttr::Count);
    FScript = script;
    FCode = code;
    ApplyLook();
}

void TScriptLexer::ApplyLook()
{
    ApplyAttributes(kFirstScriptStyle, FScript);
    ApplyAttributes(FirstCodeStyle(), FCode);
    ApplyAttributes(MarkerStyle(), {THighlightAttribute{}});
}

const char* TScriptLexer::language() const
{
    return "InnoSetupScript";
}

QString TScriptLexer::description(int style) const
{
    if (style == 0)
        return QStringLiteral("Default");
    if (style >= kFirstScriptStyle && style < FirstCodeStyle())
        return FScript.value(style - kFirstScriptStyle).FriendlyName;
    if (style >= FirstCodeStyle() && style < MarkerStyle())
        return QStringLiteral("[Code] ") + FCode.value(style - FirstCodeStyle()).FriendlyName;
    if (style == MarkerStyle())
        return QStringLiteral("[Code] header");
    return {};
}

int TScriptLexer::StyleLine(QByteArrayView line, int stateBefore, char* styles)
{
    FTokens.clear();
    const int endState = ScriptTokenizer::TokenizeLine(line, stateBefore, FTokens);
    for (const TScriptToken& t : FTokens) {
        int style = 0;
        if (t.scheme == TScriptScheme::Marker) {
            style = MarkerStyle();
        } else if (t.scheme == TScriptScheme::Code) {
            const int a = PascalAttributeOf(TPascalTokenKind(t.kind));
            style = a < 0 ? 0 : FirstCodeStyle() + a;
        } else {
            const int a = InnoAttributeOf(TInnoTokenKind(t.kind));
            style = a < 0 ? 0 : kFirstScriptStyle + a;
        }
        std::memset(styles + t.start, style, size_t(t.length));
    }
    return endState;
}

folding::TLineFold TScriptLexer::FoldLine(QByteArrayView line, int stateBefore, int stateAfter,
                                          const folding::TFoldState& before)
{
    using namespace ScriptTokenizer;
    const auto commentOpen = [](int state) { return InCode(state) && PascalState(state) != TPascalState::Normal; };
    folding::TLineFold fold(before, commentOpen(stateBefore));
    for (const TScriptToken& t : FTokens) {
        if (t.scheme == TScriptScheme::Marker)
            fold.SectionHeader();
        else if (t.scheme == TScriptScheme::Code)
            fold.CodeToken(line, t.start, t.length, TPascalTokenKind(t.kind));
        else
            fold.ScriptToken(line, t.start, t.length, TInnoTokenKind(t.kind));
    }
    fold.Finish(commentOpen(stateAfter));
    return fold;
}
