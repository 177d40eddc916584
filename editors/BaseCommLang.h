#pragma once

#include "editors/BaseEdit.h"

class QLineEdit;
class QToolButton;
class TCheckListPanel;
class TKvLookupCombo;

// The parameters most sections share: the Windows versions, the [Code] routines (Check,
// BeforeInstall, AfterInstall) on the "Common" page, and the languages on the "Language" page.
class TfrmBaseCommLang : public TfrmBaseEdit {
    Q_OBJECT
public:
    TfrmBaseCommLang(const TFormContext& context, std::unique_ptr<TInnoSectionList> records, const TEntryList& entries,
                     QWidget* parent);

    // MinVersion and OnlyBelowVersion as the two edits of each show them ("0,5.0.2195" is an
    // empty Windows edit and 5.0.2195); "0,0" and two empty edits are the empty value.
    QString MinVersionText() const;
    void SetMinVersionText(const QString& value);
    QString OnlyBelowText() const;
    void SetOnlyBelowText(const QString& value);

    QWidget* tabFlags;
    QWidget* TabSheet1;
    QLineEdit* cbMinWindows;
    QLineEdit* cbMinWindowsNT;
    QLineEdit* cbOnlyBelowWindows;
    QLineEdit* cbOnlyBelowWindowsNT;
    QToolButton* JvSpeedButton2; // popupWindows for cbMinWindows
    QToolButton* JvSpeedButton5; // popupWindowsNT for cbMinWindowsNT
    QToolButton* JvSpeedButton3; // popupWindows for cbOnlyBelowWindows
    QToolButton* JvSpeedButton4; // popupWindowsNT for cbOnlyBelowWindowsNT
    TKvLookupCombo* cbCheck;
    TKvLookupCombo* cbBeforeInstall;
    TKvLookupCombo* cbAfterInstall;
    TCheckListPanel* Languages;

protected:
    void AddFields() override;
    // Each version box holds a version the compiler reads, or nothing.
    void ValidateControls(QStringList& messages) override;
    void WindowsVersionSelected(QAction* item, QWidget* button) override;
    void WindowsNTVersionSelected(QAction* item, QWidget* button) override;
    // Before Install and After Install greyed out, for sections that install nothing themselves;
    // their values are still loaded and written.
    void DisableInstallRoutines();
    // The check boxes of a panel bound to the words of a parameter.
    void BindPanel(TCheckListPanel* panel, const QString& parameter, bool inputAid);
};

// Adds the components page: check boxes that fill the Components field.
class TfrmBaseCommLangComp : public TfrmBaseCommLang {
    Q_OBJECT
public:
    TfrmBaseCommLangComp(const TFormContext& context, std::unique_ptr<TInnoSectionList> records,
                         const TEntryList& entries, QWidget* parent);

    QWidget* TabSheet2;
    TCheckListPanel* ComponentList;
    QLineEdit* edtComponent;

protected:
    void AddFields() override;
};

// Adds the tasks page: check boxes that fill the Tasks field.
class TfrmBaseCommLangCompTask : public TfrmBaseCommLangComp {
    Q_OBJECT
public:
    TfrmBaseCommLangCompTask(const TFormContext& context, std::unique_ptr<TInnoSectionList> records,
                             const TEntryList& entries, QWidget* parent);

    QWidget* TabSheet3;
    TCheckListPanel* TaskList;
    QLineEdit* edtTasks;

protected:
    void AddFields() override;
};
