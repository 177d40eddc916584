/*
 * Builds the component dialog. It puts a Component page first, with the name, description and
 * extra disk space fields, and below them a types panel beside the six flag boxes. A further group
 * for the compiler's catalogue of component flags is added only when BuildOthers returns one.
 * AddFields binds these to their parameters, fills the types panel with the script's [Types] names
 * before binding it, then lets TfrmBaseCommLang add its own fields after them. ValidateControls
 * adds the name, description, component name rule and disk space checks to the inherited ones.
 */
#include "editors/ComponentDetails.h"

#include "editors/CheckListPanel.h"
#include "editors/SectionNames.h"
#include "model/CompilerRules.h"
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
    // Index 0 puts this page before the inherited ones, and setCurrentIndex(0) below opens on it.
    TabSheet2 = AddPage(QStringLiteral("TabSheet2"), QStringLiteral("Component"), 0);
    auto* page = new QVBoxLayout(TabSheet2);
    auto* details = new QGroupBox(QStringLiteral("Details"), TabSheet2);
    auto* grid = new QGridLayout(details);
    edtName = AddTextRow(grid, QStringLiteral("edtName"), QStringLiteral("Name:"));
    // OK refuses a name another component has and offers to rename the entries that name a renamed
    // component.
    UseEntryName(compiler_rules::TNameKind::Component, edtName);
    edtDescription = AddTextRow(grid, QStringLiteral("edtDescription"), QStringLiteral("Description:"));
    edtDiskSpace = AddTextRow(grid, QStringLiteral("edtDiskSpace"), QStringLiteral("Extra disk space required:"));
    page->addWidget(details);

    auto* lower = new QHBoxLayout;
    // Without a text field, clicks on the type boxes only change their stored states.
    TypeList = new TCheckListPanel(QStringLiteral("Types"), QStringLiteral("sbTypes"), false, TabSheet2);
    TypeList->layout()->setContentsMargins(0, 0, 0, 0);
    lower->addWidget(TypeList, 1);
    lower->addWidget(FFlags.BuildGroup(kComponentFlags, TabSheet2), 1);
    page->addLayout(lower, 1);
    // Boxes whose word the compiler's Flags for [Components] does not take are marked; nothing
    // happens without the help file.
    MarkRefusedFlags(QStringLiteral("Components"), FFlags);
    if (QGroupBox* others = FFlags.BuildOthers(CatalogueValues(QStringLiteral("Components"), QStringLiteral("Flags")), {}, TabSheet2))
        page->addWidget(others);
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
    // The names must be set before the panel is bound, because SetNames clears every state and
    // would wipe what loading shows.
    TypeList->SetNames(SectionNames<TInnoScriptType>(Script()));
    BindPanel(TypeList, Parameter(TParameterName::Types), false);
    // The inherited fields come after this dialog's, which keeps the store order of a new entry's
    // parameters.
    TfrmBaseCommLang::AddFields();
}

void TfrmComponentDetails::AfterLoad()
{
    // A flag some of the components have can be put back to "leave each as it is".
    FFlags.KeepGrayedIfGrayed();
}

void TfrmComponentDetails::ValidateControls(QStringList& messages)
{
    TfrmBaseCommLang::ValidateControls(messages);
    RequireNameAndDescription(messages, edtName, edtDescription, QStringLiteral("component"));
    // Any text the compiler's rule for component names returns becomes one message.
    if (const QString problem = compiler_rules::NameProblem(compiler_rules::TNameKind::Component, edtName->text()); !problem.isEmpty())
        messages.append(problem);
    // The disk space check names the field by its caption in its message.
    if (const QString problem = compiler_rules::ByteCountProblem(edtDiskSpace->text(), QStringLiteral("Extra disk space required"));
        !problem.isEmpty())
        messages.append(problem);
}

bool ExecuteComponentDetails(const TFormContext& context, const TEntryList& entries,
                             std::unique_ptr<TInnoSectionListItem>& created, QWidget* parent)
{
    return ExecuteEntryDialog<TfrmComponentDetails>(context, entries, created, parent);
}
