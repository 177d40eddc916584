#pragma once

#include "editors/BaseCommLang.h"
#include "editors/FlagTable.h"

class QLabel;
class QTabWidget;
class QToolButton;

// [Files] entries: which file goes where, with its attributes, flags, permissions and exclusions.
class TfrmFileEdit final : public TfrmBaseCommLangCompTask {
    Q_OBJECT
public:
    TfrmFileEdit(const TFormContext& context, const TEntryList& entries, QWidget* parent = nullptr);

    // The flag boxes in store order, and the word each writes to Flags.
    struct FlagBox {
        TFlagCheckBox* box;
        QString flag;
        QString summary;
    };
    const QList<FlagBox>& FlagBoxes() const { return FFlags; }
    // A box of the dialog's own or of the compiler's other flags ("cbOther_sign").
    TFlagCheckBox* FlagBoxNamed(const QString& objectName) const;
    // The summary of the checked flags ("IgnoreVersion, RecurseSubDirs"), empty when none.
    QString GetSelectedFlagsText() const;

    QWidget* TabSheet4;
    QWidget* TabSheet5;
    QLineEdit* edtSource;
    QToolButton* btnSource;
    TKvLookupCombo* edtDestDir;
    QLineEdit* edtDestName;
    QLineEdit* edtFontInstall;
    TFlagCheckBox* cbReadOnly;
    TFlagCheckBox* cbSystem;
    TFlagCheckBox* cbHidden;
    QLabel* lblSelectedFlags;
    QTabWidget* Attribute;
    TFlagCheckBox* cbFontIsntTrueType;
    TKvLookupCombo* edtPermissions;
    QLineEdit* edtExcludes;

protected:
    void AddFields() override;
    void ValidateControls(QStringList& messages) override;
    void AfterLoad() override;
    void SetPermissionsText(const QString& text) override;

private:
    void BrowseSource();

    QList<FlagBox> FFlags;
    TFlagTable FOtherFlags; // the flags of the compiler in use that FFlags has no box for
};

bool ExecuteFileEdit(const TFormContext& context, const TEntryList& entries,
                     std::unique_ptr<TInnoSectionListItem>& created, QWidget* parent = nullptr);
