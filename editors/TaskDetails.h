#pragma once

#include "editors/BaseCommLang.h"
#include "editors/FlagTable.h"

// [Tasks] entries: a choice the user makes on the tasks page, which other entries depend on.
class TfrmTaskDetails final : public TfrmBaseCommLangComp {
    Q_OBJECT
public:
    TfrmTaskDetails(const TFormContext& context, const TEntryList& entries, QWidget* parent = nullptr);

    const TFlagTable& Flags() const { return FFlags; }

    QWidget* TabSheet3;
    QLineEdit* edtName;
    QLineEdit* edtDescription;
    QLineEdit* edtGroupDescription;

protected:
    void AddFields() override;
    void AfterLoad() override;
    void ValidateControls(QStringList& messages) override;

private:
    TFlagTable FFlags;
};

bool ExecuteTaskDetails(const TFormContext& context, const TEntryList& entries,
                        std::unique_ptr<TInnoSectionListItem>& created, QWidget* parent = nullptr);
