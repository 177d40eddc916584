#pragma once

#include "language/HighlightAttributes.h"
#include "language/ui/LineStateLexer.h"

#include <vector>

// Colours the [Code] editor as plain Pascal, or (with the script additions) Pascal as the script
// editor shows it inside [Code]: constants, preprocessor lines and event functions.
class TPascalLexer final : public TLineStateLexer {
    Q_OBJECT
public:
    // Style numbers: 0 plain, then the Pascal attributes.
    static constexpr int kFirstStyle = 1;

    explicit TPascalLexer(QObject* parent = nullptr, bool scriptAdditions = false);

    // The plain Pascal set, or the code set with the script additions.
    void SetAttributes(const THighlightAttributes& attributes);

    const char* language() const override;
    QString description(int style) const override;

protected:
    int StyleLine(QByteArrayView line, int stateBefore, char* styles) override;
    folding::TLineFold FoldLine(QByteArrayView line, int stateBefore, int stateAfter,
                                const folding::TFoldState& before) override;
    void ApplyLook() override;

private:
    bool FScriptAdditions;
    THighlightAttributes FAttributes;
    std::vector<TPascalToken> FTokens; // of the line styled last
};
