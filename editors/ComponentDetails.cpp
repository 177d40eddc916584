#include "editors/ComponentDetails.h"

#include "editors/CheckListPanel.h"
#include "editors/FlagCheckBox.h"
#include "editors/SectionNames.h"
#include "model/ParameterName.h"
#include "model/SetupEntries.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// In store order.
const TFlagRow kComponentFlags[] = {
    {"cbFixed", "Fixed", "fixed"},
    {"cbRestart", "Restart", "restart"},
    {"cbDisableNoUninstallWarning", "Disable no uninstall warning", "disablenouninstallwarning"},
    {"cbExclusive", "Exclusive", "exclusive"},
    {"cbDontInheritCheck", "Don't inherit check", "dontinheritcheck"},
    {"cbCheckableAlone", "Checkable alone", "checkablealone"},
};

} // namespace

TfrmComponentDetails::TfrmComponentDetails(const TFormContext& context, const TEntryList& entries, QWidget* parent)
    : TfrmBaseCommLang(context, std::make_unique<TInnoScriptComponents>(nullptr), entries, parent)
{
    setObjectName(QStringLiteral("frmComponentDetails"));
    SetTitles(QStringLiteral("Component"), QStringLiteral("Component Details"),
              QStringLiteral("Add/Edit Component Details..."));
    DisableInstallRoutines();
    TabSheet2 = AddPage(QStringLiteral("TabSheet2"), QStringLiteral("Component"), 0);
    auto* page = new QVBoxLayout(TabSheet2);
    auto* details = new QGroupBox(QStringLiteral("Details"), TabSheet2);
    auto* grid = new QGridLayout(details);
    const auto edit = [details](const QString& name) {
        auto* field = new QLineEdit(details);
        field->setObjectName(name);
        return field;
    };
    edtName = edit(QStringLiteral("edtName"));
    edtDescription = edit(QStringLiteral("edtDescription"));
    edtDiskSpace = edit(QStringLiteral("edtDiskSpace"));
    AddFieldRow(grid, QStringLiteral("Name:"), edtName);
    AddFieldRow(grid, QStringLiteral("Description:"), edtDescription);
    AddFieldRow(grid, QStringLiteral("Extra disk space required:"), edtDiskSpace);
    for (QLineEdit* field : {edtName, edtDescription, edtDiskSpace})
        AttachEditMenu(field);
    page->addWidget(details);

    auto* lower = new QHBoxLayout;
    TypeList = new TCheckListPanel(QStringLiteral("Types"), QStringLiteral("sbTypes"), false, TabSheet2);
    TypeList->layout()->setContentsMargins(0, 0, 0, 0);
    lower->addWidget(TypeList, 1);
    auto* flags = new QGroupBox(QStringLiteral("Flags"), TabSheet2);
    auto* flagsLayout = new QVBoxLayout(flags);
    auto* boxes = new QWidget(flags);
    FFlags.Build(kComponentFlags, {boxes});
    boxes->layout()->setContentsMargins(0, 0, 0, 0);
    flagsLayout->addWidget(boxes);
    lower->addWidget(flags, 1);
    page->addLayout(lower, 1);
    PageControl2->setCurrentIndex(0);
    edtName->setFocus();
    resize(600, 440);
}

void TfrmComponentDetails::AddFields()
{
    BindText(edtName, Parameter(TParameterName::Name));
    BindText(edtDescription, Parameter(TParameterName::Description));
    BindText(edtDiskSpace, Parameter(TParameterName::ExtraDiskSpaceRequired));
    BindFlags(FFlags, Parameter(TParameterName::Flags));
    TypeList->SetNames(SectionNames<TInnoScriptType>(Script()));
    BindPanel(TypeList, Parameter(TParameterName::Types), false);
    TfrmBaseCommLang::AddFields();
}

void TfrmComponentDetails::AfterLoad()
{
    // A flag some of the components have can be put back to "leave each as it is".
    for (const TFlagTable::Box& box : FFlags.Boxes())
        box.box->SetGrayedKept(box.box->checkState() == Qt::PartiallyChecked);
}

void TfrmComponentDetails::ValidateControls(QStringList& messages)
{
    TfrmBaseCommLang::ValidateControls(messages);
    if (IsMissing(edtName->text(), Parameter(TParameterName::Name)))
        messages.append(QStringLiteral("Please enter a component \"Name\" value"));
    if (IsMissing(edtDescription->text(), Parameter(TParameterName::Description)))
        messages.append(QStringLiteral("Please enter a component \"Description\" value"));
}

bool ExecuteComponentDetails(const TFormContext& context, const TEntryList& entries,
                             std::unique_ptr<TInnoSectionListItem>& created, QWidget* parent)
{
    return ExecuteEntryDialog<TfrmComponentDetails>(context, entries, created, parent);
}
