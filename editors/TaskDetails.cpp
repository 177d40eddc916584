#include "editors/TaskDetails.h"

#include "model/CompilerRules.h"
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
    edtName = AddTextRow(grid, QStringLiteral("edtName"), QStringLiteral("Name:"));
    UseEntryName(compiler_rules::TNameKind::Task, edtName);
    edtDescription = AddTextRow(grid, QStringLiteral("edtDescription"), QStringLiteral("Description:"));
    edtGroupDescription =
        AddTextRow(grid, QStringLiteral("edtGroupDescription"), QStringLiteral("Group Description:"));
    page->addWidget(details);
    page->addWidget(FFlags.BuildGroup(kTaskFlags, TabSheet3));
    MarkRefusedFlags(QStringLiteral("Tasks"), FFlags);
    if (QGroupBox* others = FFlags.BuildOthers(CatalogueValues(QStringLiteral("Tasks"), QStringLiteral("Flags")), {}, TabSheet3))
        page->addWidget(others);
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
    FFlags.KeepGrayedIfGrayed();
}

void TfrmTaskDetails::ValidateControls(QStringList& messages)
{
    TfrmBaseCommLangComp::ValidateControls(messages);
    // The task dialog asks with the component dialog's words.
    RequireNameAndDescription(messages, edtName, edtDescription, QStringLiteral("component"));
    if (const QString problem = compiler_rules::NameProblem(compiler_rules::TNameKind::Task, edtName->text()); !problem.isEmpty())
        messages.append(problem);
}

bool ExecuteTaskDetails(const TFormContext& context, const TEntryList& entries,
                        std::unique_ptr<TInnoSectionListItem>& created, QWidget* parent)
{
    return ExecuteEntryDialog<TfrmTaskDetails>(context, entries, created, parent);
}
