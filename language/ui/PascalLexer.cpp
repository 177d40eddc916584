#include "language/ui/PascalLexer.h"

#include "language/HighlightSchemes.h"
#include "language/PascalScanner.h"

#include <cstring>

TPascalLexer::TPascalLexer(QObject* parent, bool scriptAdditions)
    : TLineStateLexer(parent)
    , FScriptAdditions(scriptAdditions)
    , FAttributes(scriptAdditions ? CodeHighlightAttributes(TAttributeDefaults::MainWindow) : PascalHighlightAttributes())
{
    ApplyLook();
}

void TPascalLexer::SetAttributes(const THighlightAttributes& attributes)
{
    Q_ASSERT(attributes.size() == (FScriptAdditions ? PascalAttr::Count : PascalAttr::PlainCount));
    FAttributes = attributes;
    ApplyLook();
}

void TPascalLexer::ApplyLook()
{
    ApplyAttributes(kFirstStyle, FAttributes);
}

const char* TPascalLexer::language() const
{
    return "Pascal";
}

QString TPascalLexer::description(int style) const
{
    if (style == 0)
        return QStringLiteral("Default");
    if (style >= kFirstStyle && style < kFirstStyle + FAttributes.size())
        return FAttributes[style - kFirstStyle].FriendlyName;
    return {};
}

int TPascalLexer::StyleLine(QByteArrayView line, int stateBefore, char* styles)
{
    const TPascalState before = stateBefore >= 0 && stateBefore < kPascalStateCount ? TPascalState(stateBefore)
                                                                                     : TPascalState::Normal;
    TPascalScanner scanner(line, before, FScriptAdditions);
    TPascalToken t;
    FTokens.clear();
    while (scanner.Next(t)) {
        const int a = PascalAttributeOf(t.kind);
        std::memset(styles + t.start, a < 0 ? 0 : kFirstStyle + a, size_t(t.length));
        FTokens.push_back(t);
    }
    return int(scanner.State());
}

folding::TLineFold TPascalLexer::FoldLine(QByteArrayView line, int stateBefore, int stateAfter,
                                          const folding::TFoldState& before)
{
    folding::TLineFold fold(before, stateBefore != int(TPascalState::Normal));
    for (const TPascalToken& t : FTokens)
        fold.CodeToken(line, t.start, t.length, t.kind);
    fold.Finish(stateAfter != int(TPascalState::Normal));
    return fold;
}
