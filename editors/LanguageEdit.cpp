#include "editors/LanguageEdit.h"

#include "editors/CompilerFiles.h"
#include "editors/FileDialogs.h"
#include "editors/KvLookupCombo.h"
#include "model/InnoScript.h"
#include "model/CompilerRules.h"
#include "model/ParameterName.h"
#include "model/SetupEntries.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kMessagesFilter = QStringLiteral("Inno Setup Messages (*.isl);;All Files (*)");
const QString kTextFilter = QStringLiteral("Text Files (*.txt *.rtf);;All Files (*)");

} // namespace

TfrmLanguageEdit::TfrmLanguageEdit(const TFormContext& context, const TEntryList& entries, QWidget* parent)
    : TfrmBaseEdit(context, std::make_unique<TInnoScriptLanguages>(nullptr), entries, parent)
{
    setObjectName(QStringLiteral("frmLanguageEdit"));
    SetTitles(QStringLiteral("Language"), QStringLiteral("Language Details"),
              QStringLiteral("Add/edit specific language details"));
    tabFlags = AddPage(QStringLiteral("tabFlags"), QStringLiteral("Details"));
    auto* page = new QVBoxLayout(tabFlags);
    auto* group = new QGroupBox(QStringLiteral("Details"), tabFlags);
    auto* grid = new QGridLayout(group);
    edtLanguageName = AddTextRow(grid, QStringLiteral("edtLanguageName"), QStringLiteral("Language Name:"));
    UseEntryName(compiler_rules::TNameKind::Language, edtLanguageName);
    edtMessagesFile = new TKvLookupCombo(group);
    edtMessagesFile->setObjectName(QStringLiteral("edtMessagesFile"));
    edtMessagesFile->SetAllowInput(true);
    edtMessagesFile->SetMaxItems(200);
    edtMessagesFile->SetDropDownCount(20);
    edtLicenseFile = NewTextField(QStringLiteral("edtLicenseFile"), group);
    edtInnoBeforeFile = NewTextField(QStringLiteral("edtInnoBeforeFile"), group);
    edtInnoAfterFile = NewTextField(QStringLiteral("edtInnoAfterFile"), group);
    const std::tuple<const char*, QLineEdit*, QString> files[] = {
        {"Messages File: ", edtMessagesFile, kMessagesFilter},
        {"License File:", edtLicenseFile, kTextFilter},
        {"Info Before File:", edtInnoBeforeFile, kTextFilter},
        {"Info After File:", edtInnoAfterFile, kTextFilter},
    };
    for (const auto& [caption, field, filter] : files) {
        AddFieldRow(grid, QString::fromLatin1(caption), field);
        AttachEditMenu(field);
        auto* browse = new QToolButton(group);
        browse->setText(QStringLiteral("..."));
        browse->setToolTip(QStringLiteral("Browse"));
        grid->addWidget(browse, grid->rowCount() - 1, 2);
        connect(browse, &QToolButton::clicked, this, [this, field, filter] { Browse(field, filter); });
        BrowseButtons.append(browse);
    }
    // Read when first dropped down: opening the dialog lists no folder.
    connect(edtMessagesFile, &TKvLookupCombo::OnDropDown, this, [this] {
        if (!edtMessagesFile->Items().isEmpty())
            return;
        for (const QString& file : compilerfiles::LanguageFiles(compilerfiles::Folder(Preferences())))
            edtMessagesFile->AddItem(file);
    });
    page->addWidget(group);
    page->addStretch(1);
    edtLanguageName->setFocus();
    resize(520, 300);
}

void TfrmLanguageEdit::Browse(QLineEdit* field, const QString& filter)
{
    const QString compilerDir = compilerfiles::Folder(Preferences());
    QString folder;
    if (field == edtMessagesFile && !compilerDir.isEmpty())
        folder = compilerDir + QStringLiteral("Languages");
    else if (Script() && !Script()->Filename().isEmpty())
        folder = QFileInfo(Script()->Filename()).absolutePath();
    const QString chosen = TFileDialogs::Current().OpenFileName(this, QStringLiteral("Select File"), folder, filter);
    if (chosen.isEmpty())
        return;
    // Put in without quotes; a file of the compiler folder as the compiler finds it anywhere.
    field->setText(compilerfiles::ScriptPath(chosen, compilerDir, Script()));
}

void TfrmLanguageEdit::AddFields()
{
    BindText(edtLanguageName, Parameter(TParameterName::Name));
    BindText(edtMessagesFile, Parameter(TParameterName::MessagesFile));
    BindText(edtLicenseFile, Parameter(TParameterName::LicenseFile));
    BindText(edtInnoBeforeFile, Parameter(TParameterName::InfoBeforeFile));
    BindText(edtInnoAfterFile, Parameter(TParameterName::InfoAfterFile));
}

void TfrmLanguageEdit::ValidateControls(QStringList& messages)
{
    TfrmBaseEdit::ValidateControls(messages);
    if (IsMissing(edtLanguageName->text(), Parameter(TParameterName::Name)))
        messages.append(QStringLiteral("You must enter a language name"));
    if (const QString problem = compiler_rules::NameProblem(compiler_rules::TNameKind::Language, edtLanguageName->text()); !problem.isEmpty())
        messages.append(problem);
    if (IsMissing(edtMessagesFile->text(), Parameter(TParameterName::MessagesFile)))
        messages.append(QStringLiteral("You must enter a messages file"));
}

bool ExecuteLanguageEdit(const TFormContext& context, const TEntryList& entries,
                         std::unique_ptr<TInnoSectionListItem>& created, QWidget* parent)
{
    return ExecuteEntryDialog<TfrmLanguageEdit>(context, entries, created, parent);
}
