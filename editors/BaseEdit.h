#pragma once

#include "editors/EntryDialog.h"
#include "editors/InnoBaseForm.h"
#include "model/CompilerRules.h"
#include "model/EntryFields.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class TFlagCheckBox;
class TFlagTable;
class TInnoSectionList;
class TEntryRename;
class TKvLookupCombo;

// The base of the entry dialogs. It owns the entries under edit (Records, a detached list that
// does not own them), OK and Cancel with the input checks, and the table of {widget, parameter}
// pairs that the dialogs fill in AddFields: through it the base shows the values common to all
// entries (a mixed text as a placeholder, a flag in some entries as a grayed box) and on OK
// writes back only what the user changed, as one change of the document.
class TfrmBaseEdit : public QDialog, public TfrmInnoBase {
    Q_OBJECT
public:
    // records: the detached list of the dialog's section kind. entries: existing entries of that
    // kind; empty for a new entry.
    TfrmBaseEdit(const TFormContext& context, std::unique_ptr<TInnoSectionList> records, const TEntryList& entries,
                 QWidget* parent);
    ~TfrmBaseEdit() override;

    TInnoSectionList& Records() const { return *FRecords; }
    // The new entry after OK (detached); nullptr when existing entries were edited.
    std::unique_ptr<TInnoSectionListItem> TakeCreated() { return std::move(FCreated); }

    // Shows the dialog and hands a new entry back: the body of every entry function.
    static bool Run(TfrmBaseEdit& dialog, std::unique_ptr<TInnoSectionListItem>& created);

    // OK: checks the input; shows the first problem and stays open, or writes and closes.
    void Button2Click();

    QWidget* pnlTitle;
    QLabel* lblMainTitle;
    QLabel* lblSubTitle;
    QTabWidget* PageControl2;
    QPushButton* Button2; // OK
    QPushButton* Button1; // Cancel
    QMenu* popupDirs;
    QMenu* popupPermissions;

protected:
    void SetTitles(const QString& caption, const QString& title, const QString& subtitle);
    // The dialog's own pages come before the common ones.
    QWidget* AddPage(const QString& name, const QString& caption, int index = -1);

    // The table, filled in store order by each layer (a new entry's parameters are written in
    // this order).
    virtual void AddFields() = 0;
    // One problem per line; none lets OK write.
    virtual void ValidateControls(QStringList& messages);
    // After the controls show the loaded values: summaries, rules between boxes.
    virtual void AfterLoad() {}
    // A token chosen from the permissions menu.
    virtual void SetPermissionsText(const QString& text);

    // A labelled field in the next row of a group's grid; the label is made when none is given.
    static QLabel* AddFieldRow(QGridLayout* grid, const QString& caption, QWidget* field, QLabel* label = nullptr);
    // A text field with its object name.
    static QLineEdit* NewTextField(const QString& name, QWidget* parent);
    // A text field with the edit menu in the next row of the grid of a group.
    QLineEdit* AddTextRow(QGridLayout* grid, const QString& name, const QString& caption);
    // The grey, word-wrapped label that sums up the checked flags.
    static QLabel* NewSummaryLabel(QWidget* parent);
    // Entries that disagree show an empty field with a hint saying so.
    static void ShowMixed(QLineEdit* edit, bool mixed);
    // A text field for a parameter's whole value.
    void BindText(QLineEdit* edit, const QString& parameter);
    // A value shown in more than one control: set(value, mixed) shows it, get() reads it back.
    void BindValue(const QString& parameter, std::function<QString()> get,
                   std::function<void(const QString&, bool mixed)> set);
    // A flag box for one word of a space-separated parameter. An input aid is loaded like the
    // others but never written (the text field beside it is).
    void BindWord(TFlagCheckBox* box, const QString& parameter, const QString& word, bool inputAid = false);
    // The same for a word shown by something other than one box.
    void BindWordState(const QString& parameter, const QString& word, std::function<TInnoPropertyState()> get,
                       std::function<void(TInnoPropertyState)> set, bool inputAid);
    // Every box of a flag table, for its word of the parameter.
    void BindFlags(const TFlagTable& flags, const QString& parameter);
    // A field's drop-down offers where the script's [Files] entries put their files, read anew
    // each time it opens.
    void UseDestinationList(TKvLookupCombo* field);
    // The [Files] entry lines of the script, read from the text when first asked for.
    const QStringList& FileEntryLines();
    // A field left empty that asks for a value: not when it stands for entries that disagree,
    // which keep their own values.
    bool IsMissing(const QString& text, const QString& parameter) const;
    // The checks of the entries that have a name and a description; kind names them in the
    // messages ("Please enter a component \"Name\" value").
    void RequireNameAndDescription(QStringList& messages, const QLineEdit* name, const QLineEdit* description,
                                   const QString& kind) const;
    // The field of the entries' name, of that kind: OK refuses a name another entry of the kind
    // has, and offers to rename the entries that name an entry whose name changed.
    void UseEntryName(compiler_rules::TNameKind kind, QLineEdit* field);
    // The words a parameter of the section takes with the compiler of the preferences (the flags
    // of "Flags", the roots of "Root"); empty without its help file.
    QStringList CatalogueValues(const QString& section, const QString& parameter) const;
    // Marks the boxes whose word the section's Flags parameter of the compiler in use does not
    // take (nothing without its help file).
    void MarkRefusedFlags(const QString& section, const QList<std::pair<TFlagCheckBox*, QString>>& boxes) const;
    void MarkRefusedFlags(const QString& section, const TFlagTable& flags) const;
    // The dialog makes a new entry.
    bool IsNew() const { return FCreated != nullptr; }
    // A field's drop-down opens the directory constants (and the setup directories).
    void UseDirsMenu(QWidget* lookupCombo);
    void UsePermissionsMenu(QWidget* lookupCombo);

    void showEvent(QShowEvent* event) override;

private:
    struct Binding {
        int row;
        std::function<QString()> get;
        std::function<void(const QString&, bool)> set;
        bool isWord = false;
        std::function<TInnoPropertyState()> getState;
        std::function<void(TInnoPropertyState)> setState;
        bool inputAid = false;
        QString shown; // the text right after loading: what counts as untouched
    };
    void LoadFromRecords();
    // rename: the entries that name the entry, rewritten in the same change; may be null.
    void SaveToRecords(TEntryRename* rename);
    // The check of a changed name; empty when the dialog has no name field or it is unchanged.
    std::unique_ptr<TEntryRename> NameChange() const;
    void BuildMenus();

    std::unique_ptr<TInnoSectionList> FRecords;
    std::unique_ptr<TInnoSectionListItem> FCreated;
    TEntryFields FFields;
    std::vector<Binding> FBindings;
    bool FLoaded = false;
    std::optional<QStringList> FFileEntryLines;
    std::optional<compiler_rules::TNameKind> FNameKind;
    QLineEdit* FNameField = nullptr;
    QString FShownName; // the name field's text right after loading
};

// The body of a dialog's entry function.
template <typename Dialog>
bool ExecuteEntryDialog(const TFormContext& context, const TEntryList& entries,
                        std::unique_ptr<TInnoSectionListItem>& created, QWidget* parent)
{
    Dialog dialog(context, entries, parent);
    return TfrmBaseEdit::Run(dialog, created);
}
