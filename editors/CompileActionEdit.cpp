/*
 * Builds the Details page shared by the pre- and post-compile action dialogs: a filename field
 * with the directory-constant menu and a browse button, a parameters field and a row of three flag
 * boxes. AddFields binds them to the Name, Parameters and Flags parameters, and ValidateControls
 * adds the filename check to the base checks. The two dialog classes only choose their detached
 * section list and their titles. The two Execute functions run them through ExecuteEntryDialog,
 * which hands a new entry back.
 */
#include "editors/CompileActionEdit.h"

#include "editors/FileDialogs.h"
#include "editors/FlagCheckBox.h"
#include "editors/KvLookupCombo.h"
#include "model/CompileActionEntries.h"
#include "model/InnoScript.h"
#include "model/ParameterName.h"
#include "model/ScriptPaths.h"
#include "platform/WindowsPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// In store order.
const TFlagRow kCompileActionFlags[] = {
    {"cbRunMinimized", "Run minimized", "RunMinimized"},
    {"cbAbortOnError", "Abort on error", "AbortOnError"},
    {"cbCommandPrompt", "Run in command prompt", "CmdPrompt"},
};

} // namespace

TfrmBaseCompileAction::TfrmBaseCompileAction(const TFormContext& context, std::unique_ptr<TInnoSectionList> records,
                                             const TEntryList& entries, QWidget* parent)
    : TfrmBaseEdit(context, std::move(records), entries, parent)
{
    tabFlags = AddPage(QStringLiteral("tabFlags"), QStringLiteral("Details"));
    auto* page = new QVBoxLayout(tabFlags);
    auto* group = new QGroupBox(QStringLiteral("Details"), tabFlags);
    auto* grid = new QGridLayout(group);
    edtFilename = new TKvLookupCombo(group);
    edtFilename->setObjectName(QStringLiteral("edtFilename"));
    edtFilename->SetAllowInput(true);
    UseDirsMenu(edtFilename);
    btnFilename = new QToolButton(group);
    btnFilename->setObjectName(QStringLiteral("btnFilename"));
    btnFilename->setText(QStringLiteral("..."));
    btnFilename->setToolTip(QStringLiteral("Browse"));
    connect(btnFilename, &QToolButton::clicked, this, [this] { BrowseFilename(); });
    edtParameters = new QLineEdit(group);
    edtParameters->setObjectName(QStringLiteral("edtParameters"));
    AttachEditMenu(edtParameters);
    AddFieldRow(grid, QStringLiteral("Filename:"), edtFilename);
    // AddFieldRow has just filled the last row, so the browse button goes into column 2 of the
    // filename's row.
    grid->addWidget(btnFilename, grid->rowCount() - 1, 2);
    AddFieldRow(grid, QStringLiteral("Parameters:"), edtParameters);
    auto* flags = new QWidget(group);
    FFlags.Build(kCompileActionFlags, {flags});
    // Build gives the widget its layout; dropping that layout's margins keeps the boxes flush
    // inside the grid cell.
    flags->layout()->setContentsMargins(0, 0, 0, 0);
    AddFieldRow(grid, QStringLiteral("Flags:"), flags);
    page->addWidget(group);
    page->addStretch(1);
    // The filename is the first field to type in.
    edtFilename->setFocus();
    resize(500, 260);
}

void TfrmBaseCompileAction::BrowseFilename()
{
    QString folder;
    // The browser starts in the script's folder when the script has a file name; otherwise no
    // folder is given.
    if (Script() && !Script()->Filename().isEmpty())
        folder = QFileInfo(Script()->Filename()).absolutePath();
    const QString chosen = TFileDialogs::Current().OpenFileName(
        this, QStringLiteral("Filename"), folder, QStringLiteral("Programs (*.exe *.bat *.cmd *.sh);;All Files (*)"));
    // A cancelled browse returns an empty name and leaves the field as it was.
    if (chosen.isEmpty())
        return;
    // Put in without quotes, as the compile run finds it: relative under the script's folder (the
    // run starts from there), else a Windows path under Wine.
    edtFilename->setText(Script() ? PathForScript(*Script(), chosen) : platform::WindowsPathFromHost(QDir::cleanPath(chosen)));
}

void TfrmBaseCompileAction::AddFields()
{
    // The program is kept under "Name", although the field says "Filename".
    BindText(edtFilename, Parameter(TParameterName::Name));
    BindText(edtParameters, Parameter(TParameterName::Parameters));
    // Each of the three boxes stands for its word of the space-separated Flags value.
    BindFlags(FFlags, Parameter(TParameterName::Flags));
}

void TfrmBaseCompileAction::ValidateControls(QStringList& messages)
{
    TfrmBaseEdit::ValidateControls(messages);
    // An empty filename counts as missing only when it does not stand for entries with differing
    // names, so several such entries pass unchanged.
    if (IsMissing(edtFilename->text(), Parameter(TParameterName::Name)))
        messages.append(QStringLiteral("Please enter a \"Filename\" value"));
}

TfrmPreCompileAction::TfrmPreCompileAction(const TFormContext& context, const TEntryList& entries, QWidget* parent)
    : TfrmBaseCompileAction(context, std::make_unique<TInnoScriptPreCompileActions>(nullptr), entries, parent)
{
    setObjectName(QStringLiteral("frmPreCompileAction"));
    SetTitles(QStringLiteral("Compile Action"), QStringLiteral("Pre-Compile Action"),
              QStringLiteral("Edit pre-compile action details..."));
}

TfrmPostCompileAction::TfrmPostCompileAction(const TFormContext& context, const TEntryList& entries, QWidget* parent)
    : TfrmBaseCompileAction(context, std::make_unique<TInnoScriptPostCompileActions>(nullptr), entries, parent)
{
    setObjectName(QStringLiteral("frmPostCompileAction"));
    SetTitles(QStringLiteral("Compile Action"), QStringLiteral("Post Compile Action"),
              QStringLiteral("Edit post-compile action details"));
}

bool ExecutePreCompileAction(const TFormContext& context, const TEntryList& entries,
                             std::unique_ptr<TInnoSectionListItem>& created, QWidget* parent)
{
    // The dialog is built on the stack and Run shows it; a new entry comes back through created.
    return ExecuteEntryDialog<TfrmPreCompileAction>(context, entries, created, parent);
}

bool ExecutePostCompileAction(const TFormContext& context, const TEntryList& entries,
                              std::unique_ptr<TInnoSectionListItem>& created, QWidget* parent)
{
    return ExecuteEntryDialog<TfrmPostCompileAction>(context, entries, created, parent);
}
