#pragma once

#include "editors/BaseCommLang.h"

class TFlagCheckBox;

// [Types] entries: a setup type (full, compact, custom...) the user picks components by.
class TfrmTypeDetails final : public TfrmBaseCommLang {
    Q_OBJECT
public:
    TfrmTypeDetails(const TFormContext& context, const TEntryList& entries, QWidget* parent = nullptr);

    QWidget* TabSheet2;
    QLineEdit* edtName;
    QLineEdit* edtDescription;
    TFlagCheckBox* cbIsCustom;

protected:
    void AddFields() override;
    void AfterLoad() override;
    void ValidateControls(QStringList& messages) override;
};

bool ExecuteTypeDetails(const TFormContext& context, const TEntryList& entries,
                        std::unique_ptr<TInnoSectionListItem>& created, QWidget* parent = nullptr);
