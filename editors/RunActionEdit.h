#pragma once

#include "editors/BaseCommLang.h"
#include "editors/FlagTable.h"

class QLabel;
class QTabWidget;

// [Run] and [UninstallRun] entries: a program started at the end of setup or during uninstall.
// The two differ in their section, the run-once id (uninstall only) and the flags uninstall
// accepts (the others stay visible but disabled there, and still keep what the entries hold).
class TfrmBaseRunActionEdit : public TfrmBaseCommLangCompTask {
    Q_OBJECT
public:
    const TFlagTable& Flags() const { return FFlags; }
    QString GetSelectedFlagsText() const { return FFlags.CheckedSummary(); }

    QWidget* TabSheet4;
    TKvLookupCombo* edtFilename;
    QLineEdit* edtParameters;
    TKvLookupCombo* edtWorkingDir;
    QLineEdit* edtDescription;
    QLineEdit* edtStatusMessage;
    QLineEdit* edtVerb;
    QLabel* lblRunOnce;
    QLineEdit* edtRunOnceID;
    QLabel* lblSelectedFlags;
    QTabWidget* Attribute;

protected:
    TfrmBaseRunActionEdit(const TFormContext& context, std::unique_ptr<TInnoSectionList> records,
                          const TEntryList& entries, bool uninstall, QWidget* parent);
    void AddFields() override;
    void AfterLoad() override;
    void ValidateControls(QStringList& messages) override;

private:
    TFlagTable FFlags;
    bool FUninstall = false;
};

class TfrmInstallRunActionEdit final : public TfrmBaseRunActionEdit {
    Q_OBJECT
public:
    TfrmInstallRunActionEdit(const TFormContext& context, const TEntryList& entries, QWidget* parent = nullptr);
};

class TfrmUninstallRunActionEdit final : public TfrmBaseRunActionEdit {
    Q_OBJECT
public:
    TfrmUninstallRunActionEdit(const TFormContext& context, const TEntryList& entries, QWidget* parent = nullptr);
};

bool ExecuteInstallRunActionEdit(const TFormContext& context, const TEntryList& entries,
                                 std::unique_ptr<TInnoSectionListItem>& created, QWidget* parent = nullptr);
bool ExecuteUninstallRunActionEdit(const TFormContext& context, const TEntryList& entries,
                                   std::unique_ptr<TInnoSectionListItem>& created, QWidget* parent = nullptr);
