#pragma once

#include "editors/TextSearchDialog.h"

// The search dialog with the replacement text and its own history.
class TTextReplaceDialog final : public TTextSearchDialog {
    Q_OBJECT
public:
    explicit TTextReplaceDialog(const TFormContext& context, QWidget* parent = nullptr);

    QString ReplaceText() const;
    void SetReplaceText(const QString& text);
    QString ReplaceTextHistory() const;
    void SetReplaceTextHistory(const QString& history);

    QComboBox* cbReplaceText;

protected:
    void FormCloseQuery() override;
};
