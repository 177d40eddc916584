/*
 * Declares the [Dirs] entry dialog and its Execute function. The flag boxes are public fields, and
 * GetSelectedFlagsText builds the summary label from them. The private click handler keeps the two
 * uninstall flags from both being checked.
 */
#pragma once

#include "editors/BaseCommLang.h"

class QLabel;
class QToolButton;

// [Dirs] entries: a directory to create, its flags, attributes and permissions.
class TfrmDirectoryEdit final : public TfrmBaseCommLangCompTask {
    Q_OBJECT
public:
    TfrmDirectoryEdit(const TFormContext& context, const TEntryList& entries, QWidget* parent = nullptr);

    // The summary of the checked Flags boxes, empty when none.
    QString GetSelectedFlagsText() const;

    QWidget* TabSheet4;
    QLineEdit* edtName;
    QToolButton* btnName;
    TKvLookupCombo* edtPermissions;
    QLabel* lblSelectedFlags;
    TFlagCheckBox* cbDeleteAfterInstallation;
    TFlagCheckBox* cbNeverUninstall;
    TFlagCheckBox* cbAlwaysUninstall;
    TFlagCheckBox* cbSetNtfsCompression;
    TFlagCheckBox* cbUnsetNtfsCompression;
    TFlagCheckBox* cbReadOnly;
    TFlagCheckBox* cbSystem;
    TFlagCheckBox* cbHidden;

protected:
    void AddFields() override;
    void AfterLoad() override;
    // Puts the given text into the permissions combo.
    void SetPermissionsText(const QString& text) override;

private:
    // Called for every box click; it clears the opposite uninstall flag and refreshes the summary.
    void BoxClicked(TFlagCheckBox* box);
    void BrowseName();
};

bool ExecuteDirectoryEdit(const TFormContext& context, const TEntryList& entries,
                          std::unique_ptr<TInnoSectionListItem>& created, QWidget* parent = nullptr);
