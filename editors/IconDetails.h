#pragma once

#include "editors/BaseCommLang.h"
#include "editors/FlagTable.h"

class QComboBox;
class QKeySequenceEdit;

// [Icons] entries: a shortcut, its target, its icon (listed from the [Files] entry that installs
// the icon file) and its hot key.
class TfrmIconDetails final : public TfrmBaseCommLangCompTask {
    Q_OBJECT
public:
    TfrmIconDetails(const TFormContext& context, const TEntryList& entries, QWidget* parent = nullptr);

    const TFlagTable& Flags() const { return FFlags; }
    // Lists the icons of the file edtIconFilename names, when a [Files] entry installs it there.
    void RebuildIconList();

    QWidget* TabSheet4;
    QLineEdit* edtName;
    TKvLookupCombo* edtFilename;
    QLineEdit* edtParameters;
    TKvLookupCombo* edtWorkingDir;
    TKvLookupCombo* edtIconFilename;
    QComboBox* cbIcons;
    QLineEdit* edtComment;
    QLineEdit* edtAppUserModelID;
    QKeySequenceEdit* edtHotKey;

protected:
    void AddFields() override;
    void AfterLoad() override;
    void ValidateControls(QStringList& messages) override;

private:
    void ShowIconIndex(const QString& value);
    QString IconIndexText() const;

    TFlagTable FFlags;
    // The stored IconIndex: kept while the icons cannot be listed.
    QString FStoredIconIndex;
};

bool ExecuteIconDetails(const TFormContext& context, const TEntryList& entries,
                        std::unique_ptr<TInnoSectionListItem>& created, QWidget* parent = nullptr);
