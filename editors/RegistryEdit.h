#pragma once

#include "editors/BaseCommLang.h"
#include "editors/FlagTable.h"

// [Registry] entries: a key or value under one of the roots, its type and data, and what setup
// and uninstall do with it.
class TfrmRegistryEdit final : public TfrmBaseCommLangCompTask {
    Q_OBJECT
public:
    TfrmRegistryEdit(const TFormContext& context, const TEntryList& entries, QWidget* parent = nullptr);

    // The root as the field shows it: a short form (any case) as its long name, else unchanged;
    // and back: a long name (any case) as its short form, else as typed.
    static QString LongRoot(const QString& stored);
    static QString ShortRoot(const QString& shown);

    const TFlagTable& Flags() const { return FFlags; }

    QWidget* TabSheet4;
    TKvLookupCombo* edtRoot;
    TKvLookupCombo* edtSubkey;
    QLineEdit* edtPermissions;
    TKvLookupCombo* edtValueType;
    QLineEdit* edtValueName;
    QLineEdit* edtValueData;

protected:
    void AddFields() override;
    void ValidateControls(QStringList& messages) override;

private:
    TFlagTable FFlags;
};

bool ExecuteRegistryEdit(const TFormContext& context, const TEntryList& entries,
                         std::unique_ptr<TInnoSectionListItem>& created, QWidget* parent = nullptr);
