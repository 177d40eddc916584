#pragma once

#include "language/HighlightAttributes.h"
#include "language/ui/LineStateLexer.h"

// Colours the [Code] editor as plain Pascal.
class TPascalLexer final : public TLineStateLexer {
    Q_OBJECT
public:
    // Style numbers: 0 plain, then the Pascal attributes.
    static constexpr int kFirstStyle = 1;

    explicit TPascalLexer(QObject* parent = nullptr);

    void SetAttributes(const THighlightAttributes& pascal);

    const char* language() const override;
    QString description(int style) const override;

protected:
    int StyleLine(QByteArrayView line, int stateBefore, char* styles) override;
    void ApplyLook() override;

private:
    THighlightAttributes FAttributes;
};
