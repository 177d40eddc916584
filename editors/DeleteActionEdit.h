/*
 * Declares the shared delete-entry dialog and its two concrete forms. The base constructor is
 * protected and takes the record list, so only the Install and Uninstall subclasses create one.
 * Each subclass has a matching Execute function.
 */
#pragma once

#include "editors/BaseCommLang.h"

class QComboBox;

// [InstallDelete] and [UninstallDelete] entries: files or folders removed before setup installs
// or when uninstall runs.
class TfrmBaseDeleteActionEdit : public TfrmBaseCommLangCompTask {
    Q_OBJECT
public:
    QWidget* TabSheet4;
    TKvLookupCombo* edtFilename;
    QComboBox* edtType;

protected:
    // Takes ownership of records, which decides which section the entries belong to.
    TfrmBaseDeleteActionEdit(const TFormContext& context, std::unique_ptr<TInnoSectionList> records,
                             const TEntryList& entries, QWidget* parent);
    void AddFields() override;
    void AfterLoad() override;
    void ValidateControls(QStringList& messages) override;
};

class TfrmInstallDeleteActionEdit final : public TfrmBaseDeleteActionEdit {
    Q_OBJECT
public:
    TfrmInstallDeleteActionEdit(const TFormContext& context, const TEntryList& entries, QWidget* parent = nullptr);
};

class TfrmUninstallDeleteActionEdit final : public TfrmBaseDeleteActionEdit {
    Q_OBJECT
public:
    TfrmUninstallDeleteActionEdit(const TFormContext& context, const TEntryList& entries, QWidget* parent = nullptr);
};

bool ExecuteInstallDeleteActionEdit(const TFormContext& context, const TEntryList& entries,
                                    std::unique_ptr<TInnoSectionListItem>& created, QWidget* parent = nullptr);
bool ExecuteUninstallDeleteActionEdit(const TFormContext& context, const TEntryList& entries,
                                      std::unique_ptr<TInnoSectionListItem>& created, QWidget* parent = nullptr);
