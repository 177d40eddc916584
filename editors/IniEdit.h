#pragma once

#include "editors/BaseCommLang.h"
#include "editors/FlagTable.h"

// [INI] entries: a key of a section of an INI file, its value, and what uninstall removes.
class TfrmIniEdit final : public TfrmBaseCommLangCompTask {
    Q_OBJECT
public:
    TfrmIniEdit(const TFormContext& context, const TEntryList& entries, QWidget* parent = nullptr);

    const TFlagTable& Flags() const { return FFlags; }

    QWidget* TabSheet4;
    TKvLookupCombo* edtIniFile;
    TKvLookupCombo* edtSection;
    QLineEdit* edtKey;
    QLineEdit* edtValue;

protected:
    void AddFields() override;
    void ValidateControls(QStringList& messages) override;

private:
    // The distinct file names and section names of the script's [INI] entries, in section order.
    void ReadNames();

    TFlagTable FFlags;
    QStringList FFilenames;
    QStringList FSections;
    bool FNamesRead = false;
};

bool ExecuteIniEdit(const TFormContext& context, const TEntryList& entries,
                    std::unique_ptr<TInnoSectionListItem>& created, QWidget* parent = nullptr);
