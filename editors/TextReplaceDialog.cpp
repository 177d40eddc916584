#include "editors/TextReplaceDialog.h"

#include <QComboBox>
#include <QFormLayout>

TTextReplaceDialog::TTextReplaceDialog(const TFormContext& context, QWidget* parent)
    : TTextSearchDialog(context, parent, QStringLiteral("Replace text"), QStringLiteral("Search & Replace"),
                        QStringLiteral("Enter the search & replace details below..."))
{
    setObjectName(QStringLiteral("TextReplaceDialog"));
    cbReplaceText = NewHistoryCombo(this, QStringLiteral("cbReplaceText"));
    cbReplaceText->setToolTip(QStringLiteral("With a regular expression, \\1 to \\9 stand for its groups"));
    FFields->addRow(QStringLiteral("&Replace with:"), cbReplaceText);
    // Tab goes from the search text to the replacement, as the rows stand, not to the options.
    setTabOrder(cbSearchText, cbReplaceText);
}

void TTextReplaceDialog::FormCloseQuery()
{
    TTextSearchDialog::FormCloseQuery();
    MoveToTop(cbReplaceText, cbReplaceText->currentText());
}

QString TTextReplaceDialog::ReplaceText() const
{
    return cbReplaceText->currentText();
}

void TTextReplaceDialog::SetReplaceText(const QString& text)
{
    cbReplaceText->setEditText(text);
}

QString TTextReplaceDialog::ReplaceTextHistory() const
{
    return HistoryOf(cbReplaceText);
}

void TTextReplaceDialog::SetReplaceTextHistory(const QString& history)
{
    SetHistory(cbReplaceText, history);
}
