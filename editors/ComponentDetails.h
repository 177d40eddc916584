#pragma once

#include "editors/BaseCommLang.h"
#include "editors/FlagTable.h"

// [Components] entries: a part of the program the user may choose, the setup types it belongs to
// and how it behaves in the component list.
class TfrmComponentDetails final : public TfrmBaseCommLang {
    Q_OBJECT
public:
    TfrmComponentDetails(const TFormContext& context, const TEntryList& entries, QWidget* parent = nullptr);

    const TFlagTable& Flags() const { return FFlags; }

    QWidget* TabSheet2;
    QLineEdit* edtName;
    QLineEdit* edtDescription;
    QLineEdit* edtDiskSpace;
    TCheckListPanel* TypeList; // the boxes of sbTypes

protected:
    void AddFields() override;
    void AfterLoad() override;
    void ValidateControls(QStringList& messages) override;

private:
    TFlagTable FFlags;
};

bool ExecuteComponentDetails(const TFormContext& context, const TEntryList& entries,
                             std::unique_ptr<TInnoSectionListItem>& created, QWidget* parent = nullptr);
