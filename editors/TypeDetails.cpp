#include "editors/TypeDetails.h"

#include "editors/FlagCheckBox.h"
#include "model/CompilerRules.h"
#include "model/ParameterName.h"
#include "model/SetupEntries.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

TfrmTypeDetails::TfrmTypeDetails(const TFormContext& context, const TEntryList& entries, QWidget* parent)
    : TfrmBaseCommLang(context, std::make_unique<TInnoScriptTypes>(nullptr), entries, parent)
{
    setObjectName(QStringLiteral("frmTypeDetails"));
    SetTitles(QStringLiteral("Type"), QStringLiteral("Type Details"), QStringLiteral("Add/Edit Type Details"));
    DisableInstallRoutines();
    TabSheet2 = AddPage(QStringLiteral("TabSheet2"), QStringLiteral("Type"), 0);
    auto* page = new QVBoxLayout(TabSheet2);
    auto* group = new QGroupBox(QStringLiteral("Details"), TabSheet2);
    auto* grid = new QGridLayout(group);
    edtName = AddTextRow(grid, QStringLiteral("edtName"), QStringLiteral("Name:"));
    UseEntryName(compiler_rules::TNameKind::Type, edtName);
    edtDescription = AddTextRow(grid, QStringLiteral("edtDescription"), QStringLiteral("Description:"));
    cbIsCustom = new TFlagCheckBox(QStringLiteral("Is Custom"), group);
    cbIsCustom->setObjectName(QStringLiteral("cbIsCustom"));
    AddFieldRow(grid, QStringLiteral("Flags:"), cbIsCustom);
    page->addWidget(group);
    page->addStretch(1);
    PageControl2->setCurrentIndex(0);
    edtName->setFocus();
    resize(460, 300);
}

void TfrmTypeDetails::AddFields()
{
    BindText(edtName, Parameter(TParameterName::Name));
    BindText(edtDescription, Parameter(TParameterName::Description));
    // The one flag a type has, as a word: any other word written there stays as it is.
    BindWord(cbIsCustom, Parameter(TParameterName::Flags), QStringLiteral("IsCustom"));
    TfrmBaseCommLang::AddFields();
}

void TfrmTypeDetails::AfterLoad()
{
    // Over types that disagree the box can be put back to "leave each as it is".
    cbIsCustom->KeepGrayedIfGrayed();
}

void TfrmTypeDetails::ValidateControls(QStringList& messages)
{
    TfrmBaseCommLang::ValidateControls(messages);
    RequireNameAndDescription(messages, edtName, edtDescription, QStringLiteral("Type"));
    if (const QString problem = compiler_rules::NameProblem(compiler_rules::TNameKind::Type, edtName->text()); !problem.isEmpty())
        messages.append(problem);
}

bool ExecuteTypeDetails(const TFormContext& context, const TEntryList& entries,
                        std::unique_ptr<TInnoSectionListItem>& created, QWidget* parent)
{
    return ExecuteEntryDialog<TfrmTypeDetails>(context, entries, created, parent);
}
