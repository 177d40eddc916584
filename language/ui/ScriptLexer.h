#pragma once

#include "language/HighlightAttributes.h"
#include "language/ScriptTokenizer.h"
#include "language/ui/LineStateLexer.h"

#include <vector>

// Colours a whole script: the script highlighter's attributes outside [Code], the code
// highlighter's inside it, and the [Code] header lines in the plain marker look.
class TScriptLexer final : public TLineStateLexer {
    Q_OBJECT
public:
    // Style numbers: 0 plain, then the script attributes, the code attributes and the marker.
    static constexpr int kFirstScriptStyle = 1;
    static int FirstCodeStyle();
    static int MarkerStyle();

    explicit TScriptLexer(QObject* parent = nullptr);

    void SetAttributes(const THighlightAttributes& script, const THighlightAttributes& code);

    const char* language() const override;
    QString description(int style) const override;

protected:
    int StyleLine(QByteArrayView line, int stateBefore, char* styles) override;
    folding::TLineFold FoldLine(QByteArrayView line, int stateBefore, int stateAfter,
                                const folding::TFoldState& before) override;
    void ApplyLook() override;

private:
    THighlightAttributes FScript;
    THighlightAttributes FCode;
    std::vector<TScriptToken> FTokens;
};
