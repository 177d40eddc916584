#include "editors/TaskDetails.h"

#include "editors/FlagCheckBox.h"
#include "model/ParameterName.h"
#include "model/SetupEntries.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// In store order.
const TFlagRow kTaskFlags[] = {
    {"cbExclusive", "Exclusive", "exclusive"},
    {"cbUnchecked", "Unchecked", "unchecked"},
    {"cbRestart", "Restart", "restart"},
    {"cbCheckedOnce", "Checked Once", "checkedonce"},
    {"cbDontInheritCheck", "Don't inherit check", "dontinheritcheck"},
    {"cbCheckableAlone", "Checkable alone", "checkablealone"},
};

} // namespace

TfrmTaskDetails::TfrmTaskDetails(const TFormContext& context, const TEntryList& entries, QWidget* parent)
    : TfrmBaseCommLangComp(context, std::make_unique<TInnoScriptTasks>(nullptr), entries, parent)
{
    setObjectName(QStringLiteral("frmTaskDetails"));
    SetTitles(QStringLiteral("Task"), QStringLiteral("Task Details"), QStringLiteral("Add/Edit Task Details"));
    DisableInstallRoutines();
    TabSheet3 = AddPage(QStringLiteral("TabSheet3"), QStringLiteral("Task"), 0);
    auto* page = new QVBoxLayout(TabSheet3);
    auto* details = new QGroupBox(QStringLiteral("Details"), TabSheet3);
    auto* grid = new QGridLayout(details);
    const auto edit = [details](const QString& name) {
        auto* field = new QLineEdit(details);
        field->setObjectName(name);
        return field;
    };
    edtName = edit(QStringLiteral("edtName"));
    edtDescription = edit(QStringLiteral("edtDescription"));
    edtGroupDescription = edit(QStringLiteral("edtGroupDescription"));
    AddFieldRow(grid, QStringLiteral("Name:"), edtName);
    AddFieldRow(grid, QStringLiteral("Description:"), edtDescription);
    AddFieldRow(grid, QStringLiteral("Group Description:"), edtGroupDescription);
    for (QLineEdit* field : {edtName, edtDescription, edtGroupDescription})
        AttachEditMenu(field);
    page->addWidget(details);
    auto* flags = new QGroupBox(QStringLiteral("Flags"), TabSheet3);
    auto* flagsLayout = new QVBoxLayout(flags);
    auto* boxes = new QWidget(flags);
    FFlags.Build(kTaskFlags, {boxes});
    boxes->layout()->setContentsMargins(0, 0, 0, 0);
    flagsLayout->addWidget(boxes);
    page->addWidget(flags);
    page->addStretch(1);
    PageControl2->setCurrentIndex(0);
    edtName->setFocus();
    resize(480, 380);
}

void TfrmTaskDetails::AddFields()
{
    // A new task lists its components and common parameters before its own.
    TfrmBaseCommLangComp::AddFields();
    BindText(edtName, Parameter(TParameterName::Name));
    BindText(edtDescription, Parameter(TParameterName::Description));
    BindText(edtGroupDescription, Parameter(TParameterName::GroupDescription));
    BindFlags(FFlags, Parameter(TParameterName::Flags));
}

void TfrmTaskDetails::AfterLoad()
{
    // A flag some of the tasks have can be put back to "leave each as it is".
    for (const TFlagTable::Box& box : FFlags.Boxes())
        box.box->SetGrayedKept(box.box->checkState() == Qt::PartiallyChecked);
}

void TfrmTaskDetails::ValidateControls(QStringList& messages)
{
    TfrmBaseCommLangComp::ValidateControls(messages);
    // The task dialog asks with the component dialog's words.
    if (IsMissing(edtName->text(), Parameter(TParameterName::Name)))
        messages.append(QStringLiteral("Please enter a component \"Name\" value"));
    if (IsMissing(edtDescription->text(), Parameter(TParameterName::Description)))
        messages.append(QStringLiteral("Please enter a component \"Description\" value"));
}

bool ExecuteTaskDetails(const TFormContext& context, const TEntryList& entries,
                        std::unique_ptr<TInnoSectionListItem>& created, QWidget* parent)
{
    return ExecuteEntryDialog<TfrmTaskDetails>(context, entries, created, parent);
}
