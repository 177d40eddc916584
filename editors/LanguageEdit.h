#pragma once

#include "editors/BaseEdit.h"

class QToolButton;

// [Languages] entries: a language the setup offers, its messages file and the texts shown in it.
class TfrmLanguageEdit final : public TfrmBaseEdit {
    Q_OBJECT
public:
    TfrmLanguageEdit(const TFormContext& context, const TEntryList& entries, QWidget* parent = nullptr);

    QWidget* tabFlags;
    QLineEdit* edtLanguageName;
    TKvLookupCombo* edtMessagesFile; // offers the compiler folder's language files
    QLineEdit* edtLicenseFile;
    QLineEdit* edtInnoBeforeFile;
    QLineEdit* edtInnoAfterFile;
    // The browse buttons beside the four file fields, in that order.
    QList<QToolButton*> BrowseButtons;

protected:
    void AddFields() override;
    void ValidateControls(QStringList& messages) override;

private:
    void Browse(QLineEdit* field, const QString& filter);
};

bool ExecuteLanguageEdit(const TFormContext& context, const TEntryList& entries,
                         std::unique_ptr<TInnoSectionListItem>& created, QWidget* parent = nullptr);
