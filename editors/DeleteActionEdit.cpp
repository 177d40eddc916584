/*
 * Builds the dialog shared by [InstallDelete] and [UninstallDelete] entries. The base constructor
 * puts a filename combo and a type combo on the Details page. AddFields binds them to "Name" and
 * "Type", and AfterLoad gives a new entry a default type. The two subclasses differ only in the
 * record list they pass, their object name and their titles. Each Execute function runs its dialog
 * through ExecuteEntryDialog.
 */
#include "editors/DeleteActionEdit.h"

#include "editors/KvLookupCombo.h"
#include "model/ActionEntries.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Each pair is a caption shown in the list and the lower-case value written to the script;
// kTypeCount marks the end of these fixed items, and any extra item added later sits after them.
const std::pair<const char*, const char*> kTypes[] = {
    {"Files", "files"}, {"Files and/or directories", "filesandordirs"}, {"Directory if empty", "dirifempty"}};
constexpr int kTypeCount = int(std::size(kTypes));

} // namespace

TfrmBaseDeleteActionEdit::TfrmBaseDeleteActionEdit(const TFormContext& context,
                                                   std::unique_ptr<TInnoSectionList> records,
                                                   const TEntryList& entries, QWidget* parent)
    : TfrmBaseCommLangCompTask(context, std::move(records), entries, parent)
{
    TabSheet4 = AddPage(QStringLiteral("TabSheet4"), QStringLiteral("Details"), 0);
    auto* page = new QVBoxLayout(TabSheet4);
    auto* group = new QGroupBox(QStringLiteral("Delete Action"), TabSheet4);
    auto* grid = new QGridLayout(group);
    edtFilename = new TKvLookupCombo(group);
    edtFilename->setObjectName(QStringLiteral("edtFilename"));
    edtFilename->SetAllowInput(true);
    edtFilename->SetMaxItems(500);
    edtFilename->SetDropDownCount(25);
    UseDestinationList(edtFilename);
    AttachEditMenu(edtFilename);
    edtType = new QComboBox(group);
    edtType->setObjectName(QStringLiteral("edtType"));
    // The value is stored as item data, which the Type getter reads back.
    for (const auto& [caption, value] : kTypes)
        edtType->addItem(QString::fromLatin1(caption), QString::fromLatin1(value));
    AddFieldRow(grid, QStringLiteral("Filename:"), edtFilename);
    AddFieldRow(grid, QStringLiteral("Type:"), edtType);
    page->addWidget(group);
    page->addStretch(1);
    PageControl2->setCurrentIndex(0);
    edtFilename->setFocus();
    resize(480, 300);
}

void TfrmBaseDeleteActionEdit::AddFields()
{
    TfrmBaseCommLangCompTask::AddFields();
    BindText(edtFilename, QStringLiteral("Name"));
    // No type is selected for entries that disagree, so OK keeps each one's own; a type the list
    // does not know (a preprocessor expression) is shown as written.
    BindValue(QStringLiteral("Type"), [this] { return edtType->currentData().toString(); },
              [this](const QString& value, bool) {
                  // Removes an extra item left by an earlier load, so at most one value from
                  // outside the list is present at a time; with 4 items, index 3 is removed.
                  while (edtType->count() > kTypeCount)
                      edtType->removeItem(kTypeCount);
                  // Lower-cased for the match, so "FilesAndOrDirs" selects index 1.
                  int index = edtType->findData(value.toLower());
                  // An empty value that matches nothing leaves index -1, and so no selection.
                  if (index < 0 && !value.isEmpty()) {
                      // The unknown value is both caption and data, so the getter hands it back
                      // unchanged; it always lands at kTypeCount because the extras were removed
                      // above.
                      edtType->addItem(value, value);
                      index = kTypeCount;
                  }
                  edtType->setCurrentIndex(index);
              });
}

// Runs after the bindings have loaded; index 0 is "files". An existing entry that shows no type is
// left as it is.
void TfrmBaseDeleteActionEdit::AfterLoad()
{
    // A new entry deletes files unless the user chooses otherwise.
    if (IsNew() && edtType->currentIndex() < 0)
        edtType->setCurrentIndex(0);
}

void TfrmBaseDeleteActionEdit::ValidateControls(QStringList& messages)
{
    TfrmBaseCommLangCompTask::ValidateControls(messages);
    // A missing Name adds a message to the list gathered by the base class.
    if (IsMissing(edtFilename->text(), QStringLiteral("Name")))
        messages.append(QStringLiteral("Please enter a \"Filename\" value"));
}

// The Install dialog passes its own record list type to the base class; the Uninstall dialog below
// differs only in that type and in its names.
TfrmInstallDeleteActionEdit::TfrmInstallDeleteActionEdit(const TFormContext& context, const TEntryList& entries,
                                                         QWidget* parent)
    : TfrmBaseDeleteActionEdit(context, std::make_unique<TInnoScriptInstallDeleteActions>(nullptr), entries, parent)
{
    setObjectName(QStringLiteral("frmInstallDeleteActionEdit"));
    SetTitles(QStringLiteral("Install Delete"), QStringLiteral("Install Delete"),
              QStringLiteral("Add/Edit Install Delete Details"));
}

TfrmUninstallDeleteActionEdit::TfrmUninstallDeleteActionEdit(const TFormContext& context, const TEntryList& entries,
                                                             QWidget* parent)
    : TfrmBaseDeleteActionEdit(context, std::make_unique<TInnoScriptUninstallDeleteActions>(nullptr), entries, parent)
{
    setObjectName(QStringLiteral("frmUninstallDeleteActionEdit"));
    SetTitles(QStringLiteral("Uninstall Delete"), QStringLiteral("Uninstall Delete"),
              QStringLiteral("Add/Edit Uninstall Delete Details"));
}

// Both Execute functions run their dialog class through the same ExecuteEntryDialog template.
bool ExecuteInstallDeleteActionEdit(const TFormContext& context, const TEntryList& entries,
                                    std::unique_ptr<TInnoSectionListItem>& created, QWidget* parent)
{
    return ExecuteEntryDialog<TfrmInstallDeleteActionEdit>(context, entries, created, parent);
}

bool ExecuteUninstallDeleteActionEdit(const TFormContext& context, const TEntryList& entries,
                                      std::unique_ptr<TInnoSectionListItem>& created, QWidget* parent)
{
    return ExecuteEntryDialog<TfrmUninstallDeleteActionEdit>(context, entries, created, parent);
}
