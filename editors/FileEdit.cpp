#include "editors/FileEdit.h"

#include "editors/FileDialogs.h"
#include "editors/FlagCheckBox.h"
#include "editors/KvLookupCombo.h"
#include "model/InnoScript.h"
#include "model/ParameterName.h"
#include "model/ScriptPaths.h"
#include "platform/WindowsPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kAttribs = QStringLiteral("Attribs");

enum Page { Conditional, System, InstallUninstall, AttributePage, Other };

struct TFileFlag {
    const char* control;
    const char* caption;
    Page page;
    const char* written;
    const char* summary;
};

// In store order; a new entry's flags are written in this order.
const TFileFlag kFileFlags[] = {
    {"cbIgnoreVersion", "Ignore version", Other, "IgnoreVersion", "IgnoreVersion"},
    {"cbCompareTimestamp", "Compare timestamp", Conditional, "comparetimestamp", "CompareTimeStamp"},
    {"cbConfirmOverwrite", "Confirm overwrite", Conditional, "confirmoverwrite", "ConfirmOverwrite"},
    {"cbDeleteAfterInstallation", "Delete after installation", InstallUninstall, "deleteafterinstall", "DeleteAfterInstall"},
    {"cbIsReadme", "Is readme", AttributePage, "isreadme", "IsReadme"},
    {"cbRegisterServer", "Register server", System, "regserver", "RegServer"},
    {"cbReplaceOnRestart", "Replace on restart", InstallUninstall, "restartreplace", "RestartReplace"},
    {"cbSharedFile", "Shared file", System, "sharedfile", "SharedFile"},
    {"cbNeverUninstall", "Never uninstall", InstallUninstall, "uninsneveruninstall", "UninsNeverUninstall"},
    {"cbGacInstall", "GAC Install", InstallUninstall, "gacinstall", "GACInstall"},
    {"cbExternal", "External", AttributePage, "external", "External"},
    {"cbRegisterTypeLibrary", "Register type library", System, "regtypelib", "RegTypeLib"},
    {"cbSkipIfSourceDoesntExist", "Skip if source doesn't exist", Conditional, "skipifsourcedoesntexist", "SkipIfSourceDoesntExist"},
    {"cbOverwriteReadonly", "Overwrite read only", InstallUninstall, "overwritereadonly", "OverwriteReadOnly"},
    {"cbOnlyIfDestExists", "Only if destination file exists", Conditional, "onlyifdestfileexists", "OnlyIfDestFileExists"},
    {"cbRecurseSubDirs", "Recurse sub directories", InstallUninstall, "recursesubdirs", "RecurseSubDirs"},
    {"cbNoRegError", "No reg error", System, "noregerror", "NoRegError"},
    {"cbRestartDelete", "Restart delete", InstallUninstall, "uninsrestartdelete", "UninsRestartDelete"},
    {"cbPromptIfOlder", "Prompt if older", Conditional, "promptifolder", "PromptIfOlder"},
    {"cbOnlyIfDoesntExist", "Only if doesn't exist", Conditional, "onlyifdoesntexist", "OnlyIfDoesntExist"},
    {"cbDontCopy", "Don't copy", InstallUninstall, "dontcopy", "DontCopy"},
    {"cbRemoveReadonly", "Remove read only on uninstall", InstallUninstall, "uninsremovereadonly", "UninsRemoveReadOnly"},
    {"cbSortByExtension", "Sort by extension", Other, "sortfilesbyextension", "SortFilesByExtension"},
    {"cbTouch", "Touch", AttributePage, "touch", "Touch"},
    {"cbReplaceSameVersion", "Replace same version", Other, "replacesameversion", "ReplaceSameVersion"},
    {"cbNoEncryption", "No encryption", Other, "noencryption", "NoEncryption"},
    {"cbNoCompression", "No compression", Other, "nocompression", "NoCompression"},
    {"cbDontVerifyChecksum", "Don't verify checksum", Other, "dontverifychecksum", "DontVerifyChecksum"},
    {"cbNoSharedFilePrompt", "No shared file uninstall prompt", InstallUninstall, "uninsnosharedfileprompt", "UninsNoSharedFilePrompt"},
    {"cbCreateAllSubDirs", "Create all sub dirs", InstallUninstall, "createallsubdirs", "CreateAllSubDirs"},
    {"cb32bit", "32 bit", System, "32bit", "32bit"},
    {"cb64bit", "64 bit", System, "64bit", "64bit"},
    {"cbFontIsntTrueType", "Font isn't True Type", AttributePage, "fontisnttruetype", "FontIsntTrueType"},
};

const char* const kPageCaptions[] = {"Conditional", "System", "Install/Uninstall", "Attribute", "Other"};

TFlagCheckBox* flagBox(const QString& name, const QString& caption, QWidget* parent)
{
    auto* box = new TFlagCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

} // namespace

TfrmFileEdit::TfrmFileEdit(const TFormContext& context, const TEntryList& entries, QWidget* parent)
    : TfrmBaseCommLangCompTask(context, std::make_unique<TInnoScriptFiles>(nullptr), entries, parent)
{
    setObjectName(QStringLiteral("frmFileEdit"));
    SetTitles(QStringLiteral("File"), QStringLiteral("File Details"), QStringLiteral("Add/Edit File Details"));

    TabSheet4 = AddPage(QStringLiteral("TabSheet4"), QStringLiteral("File Details"), 0);
    auto* page = new QVBoxLayout(TabSheet4);
    auto* fileGroup = new QGroupBox(QStringLiteral("File"), TabSheet4);
    auto* fileForm = new QGridLayout(fileGroup);
    edtSource = new QLineEdit(fileGroup);
    edtSource->setObjectName(QStringLiteral("edtSource"));
    btnSource = new QToolButton(fileGroup);
    btnSource->setObjectName(QStringLiteral("btnSource"));
    btnSource->setText(QStringLiteral("..."));
    connect(btnSource, &QToolButton::clicked, this, [this] { BrowseSource(); });
    edtDestDir = new TKvLookupCombo(fileGroup);
    edtDestDir->setObjectName(QStringLiteral("edtDestDir"));
    edtDestDir->SetAllowInput(true);
    edtDestName = new QLineEdit(fileGroup);
    edtDestName->setObjectName(QStringLiteral("edtDestName"));
    edtFontInstall = new QLineEdit(fileGroup);
    edtFontInstall->setObjectName(QStringLiteral("edtFontInstall"));
    int row = 0;
    const auto addRow = [&](const char* caption, QWidget* field, QWidget* extra = nullptr) {
        auto* label = new QLabel(QString::fromLatin1(caption), fileGroup);
        label->setBuddy(field);
        fileForm->addWidget(label, row, 0);
        fileForm->addWidget(field, row, 1, 1, extra ? 1 : 2);
        if (extra)
            fileForm->addWidget(extra, row, 2);
        ++row;
    };
    addRow("Source:", edtSource, btnSource);
    addRow("Dest Dir:", edtDestDir);
    addRow("Dest name:", edtDestName);
    addRow("Font install:", edtFontInstall);
    auto* attributes = new QHBoxLayout;
    cbReadOnly = flagBox(QStringLiteral("cbReadOnly"), QStringLiteral("Read only"), fileGroup);
    cbSystem = flagBox(QStringLiteral("cbSystem"), QStringLiteral("System"), fileGroup);
    cbHidden = flagBox(QStringLiteral("cbHidden"), QStringLiteral("Hidden"), fileGroup);
    for (QCheckBox* box : {cbReadOnly, cbSystem, cbHidden})
        attributes->addWidget(box);
    attributes->addStretch(1);
    fileForm->addLayout(attributes, row++, 1, 1, 2);
    auto* flagsCaption = new QLabel(QStringLiteral("Flags:"), fileGroup);
    lblSelectedFlags = NewSummaryLabel(fileGroup);
    fileForm->addWidget(flagsCaption, row, 0, Qt::AlignTop);
    fileForm->addWidget(lblSelectedFlags, row++, 1, 1, 2);
    page->addWidget(fileGroup);
    for (QLineEdit* edit : {edtSource, edtDestName, edtFontInstall})
        AttachEditMenu(edit);
    UseDirsMenu(edtDestDir);

    auto* flagsGroup = new QGroupBox(QStringLiteral("Flags"), TabSheet4);
    auto* flagsLayout = new QVBoxLayout(flagsGroup);
    Attribute = new QTabWidget(flagsGroup);
    Attribute->setObjectName(QStringLiteral("Attribute"));
    QList<QGridLayout*> grids;
    for (const char* caption : kPageCaptions) {
        auto* flagPage = new QWidget(Attribute);
        grids.append(new QGridLayout(flagPage));
        Attribute->addTab(flagPage, QString::fromLatin1(caption));
    }
    QList<int> placed(grids.size(), 0);
    for (const TFileFlag& flag : kFileFlags) {
        auto* box = flagBox(QString::fromLatin1(flag.control), QString::fromLatin1(flag.caption),
                            Attribute->widget(flag.page));
        const int n = placed[flag.page]++;
        grids[flag.page]->addWidget(box, n / 2, n % 2);
        FFlags.append({box, QString::fromLatin1(flag.written), QString::fromLatin1(flag.summary)});
        connect(box, &QCheckBox::clicked, this, [this] { lblSelectedFlags->setText(GetSelectedFlagsText()); });
    }
    for (QGridLayout* grid : grids)
        grid->setRowStretch(grid->rowCount(), 1);
    QStringList known;
    QList<std::pair<TFlagCheckBox*, QString>> own;
    for (const FlagBox& flag : std::as_const(FFlags)) {
        known.append(flag.flag);
        own.append({flag.box, flag.flag});
    }
    MarkRefusedFlags(QStringLiteral("Files"), own);
    if (QGroupBox* others = FOtherFlags.BuildOthers(CatalogueValues(QStringLiteral("Files"), QStringLiteral("Flags")), known, Attribute)) {
        Attribute->addTab(others, QStringLiteral("More"));
        for (const TFlagTable::Box& box : FOtherFlags.Boxes())
            connect(box.box, &QCheckBox::clicked, this, [this] { lblSelectedFlags->setText(GetSelectedFlagsText()); });
    }
    flagsLayout->addWidget(Attribute);
    page->addWidget(flagsGroup, 1);
    cbFontIsntTrueType = FlagBoxNamed(QStringLiteral("cbFontIsntTrueType"));
    cbFontIsntTrueType->setEnabled(false);
    connect(edtFontInstall, &QLineEdit::textChanged, this,
            [this](const QString& text) { cbFontIsntTrueType->setEnabled(!text.trimmed().isEmpty()); });

    TabSheet5 = AddPage(QStringLiteral("TabSheet5"), QStringLiteral("Advanced"), 1);
    auto* advanced = new QVBoxLayout(TabSheet5);
    auto* permissionsGroup = new QGroupBox(QStringLiteral("Permissions"), TabSheet5);
    auto* permissionsLayout = new QVBoxLayout(permissionsGroup);
    edtPermissions = new TKvLookupCombo(permissionsGroup);
    edtPermissions->setObjectName(QStringLiteral("edtPermissions"));
    edtPermissions->SetAllowInput(true);
    UsePermissionsMenu(edtPermissions);
    permissionsLayout->addWidget(edtPermissions);
    auto* excludesGroup = new QGroupBox(QStringLiteral("Excludes"), TabSheet5);
    auto* excludesLayout = new QVBoxLayout(excludesGroup);
    edtExcludes = new QLineEdit(excludesGroup);
    edtExcludes->setObjectName(QStringLiteral("edtExcludes"));
    AttachEditMenu(edtExcludes);
    excludesLayout->addWidget(edtExcludes);
    advanced->addWidget(permissionsGroup);
    advanced->addWidget(excludesGroup);
    advanced->addStretch(1);

    PageControl2->setCurrentIndex(0);
    edtSource->setFocus();
    resize(560, 560);
}

TFlagCheckBox* TfrmFileEdit::FlagBoxNamed(const QString& objectName) const
{
    for (const FlagBox& flag : FFlags)
        if (flag.box->objectName() == objectName)
            return flag.box;
    return FOtherFlags.Named(objectName);
}

void TfrmFileEdit::AddFields()
{
    BindText(edtSource, Parameter(TParameterName::Source));
    BindText(edtDestDir, Parameter(TParameterName::DestDir));
    BindText(edtDestName, Parameter(TParameterName::DestName));
    BindText(edtFontInstall, QStringLiteral("FontInstall"));
    BindText(edtPermissions, Parameter(TParameterName::Permissions));
    BindText(edtExcludes, QStringLiteral("Excludes"));
    BindWord(cbReadOnly, kAttribs, QStringLiteral("ReadOnly"));
    BindWord(cbSystem, kAttribs, QStringLiteral("System"));
    BindWord(cbHidden, kAttribs, QStringLiteral("Hidden"));
    for (const FlagBox& flag : std::as_const(FFlags))
        BindWord(flag.box, Parameter(TParameterName::Flags), flag.flag);
    BindFlags(FOtherFlags, Parameter(TParameterName::Flags));
    TfrmBaseCommLangCompTask::AddFields();
}

void TfrmFileEdit::AfterLoad()
{
    lblSelectedFlags->setText(GetSelectedFlagsText());
}

QString TfrmFileEdit::GetSelectedFlagsText() const
{
    QStringList checked;
    for (const FlagBox& flag : FFlags)
        if (flag.box->checkState() == Qt::Checked)
            checked.append(flag.summary);
    const QString others = FOtherFlags.CheckedSummary();
    if (!others.isEmpty())
        checked.append(others);
    return checked.join(QStringLiteral(", "));
}

void TfrmFileEdit::ValidateControls(QStringList& messages)
{
    TfrmBaseCommLangCompTask::ValidateControls(messages);
    // Several entries may keep their own sources and folders.
    if (Records().Count() != 1)
        return;
    if (edtSource->text().trimmed().isEmpty())
        messages.append(QStringLiteral("Please enter a \"source\" value"));
    if (edtDestDir->text().trimmed().isEmpty())
        messages.append(QStringLiteral("Please enter a \"Dest Dir\" value"));
}

void TfrmFileEdit::SetPermissionsText(const QString& text)
{
    edtPermissions->setText(text);
}

void TfrmFileEdit::BrowseSource()
{
    QString folder;
    if (Script() && !Script()->Filename().isEmpty())
        folder = QFileInfo(Script()->Filename()).absolutePath();
    const QString chosen = TFileDialogs::Current().OpenFileName(this, QStringLiteral("Source File"), folder,
                                                                QStringLiteral("All Files (*)"));
    if (chosen.isEmpty())
        return;
    // Relative under the script's folder, else the path the compiler under Wine sees.
    edtSource->setText(Script() ? PathForScript(*Script(), chosen) : platform::WindowsPathFromHost(QDir::cleanPath(chosen)));
}

bool ExecuteFileEdit(const TFormContext& context, const TEntryList& entries,
                     std::unique_ptr<TInnoSectionListItem>& created, QWidget* parent)
{
    return ExecuteEntryDialog<TfrmFileEdit>(context, entries, created, parent);
}
