#include "editors/RunActionEdit.h"

#include "editors/FlagCheckBox.h"
#include "editors/KvLookupCombo.h"
#include "model/ActionEntries.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

enum Page { General, Visibility, System, Conditional };

const char* const kPageCaptions[] = {"General", "Visibility", "System", "Conditional"};

// In store order, which is also the summary's order.
const TFlagRow kRunFlags[] = {
    {"cbPostInstall", "Post install", "PostInstall", General},
    {"cbCheckBoxIsUnchecked", "Checkbox is unchecked", "Unchecked", General},
    {"cbRunAsCurrentlUser", "Run as current user", "RunAsCurrentUser", General},
    {"cbRunAsOriginalUser", "Run as original user", "RunAsOriginalUser", General},
    {"cbNoWait", "No wait", "NoWait", General},
    {"cbShellExecute", "Shell execute", "ShellExec", General},
    {"cbWaitUntilIdle", "Wait until idle", "WaitUntilIdle", General},
    {"cbRunMaximized", "Run maximized", "RunMaximized", Visibility},
    {"cbRunMinimized", "Run minimized", "RunMinimized", Visibility},
    {"cbHideWizard", "Hide wizard", "HideWizard", Visibility},
    {"cbRunHidden", "Run hidden", "RunHidden", Visibility},
    {"cb32bit", "32 bit", "32bit", System},
    {"cb64bit", "64 bit", "64bit", System},
    {"cbSkipIfSilent", "Skip if silent", "SkipIfSilent", Conditional},
    {"cbSkipIfNotSilent", "Skip if not silent", "SkipIfNotSilent", Conditional},
    {"cbSkipIfFilenameDoesntExist", "Skip if filename doesn't exist", "SkipIfDoesntExist", Conditional},
};

// The flags uninstall does not accept.
const char* const kInstallOnly[] = {"cbPostInstall",  "cbCheckBoxIsUnchecked", "cbRunAsCurrentlUser",
                                    "cbRunAsOriginalUser", "cbHideWizard",   "cbSkipIfSilent",
                                    "cbSkipIfNotSilent"};

} // namespace

TfrmBaseRunActionEdit::TfrmBaseRunActionEdit(const TFormContext& context, std::unique_ptr<TInnoSectionList> records,
                                             const TEntryList& entries, bool uninstall, QWidget* parent)
    : TfrmBaseCommLangCompTask(context, std::move(records), entries, parent)
{
    TabSheet4 = AddPage(QStringLiteral("TabSheet4"), QStringLiteral("Details"), 0);
    auto* page = new QVBoxLayout(TabSheet4);
    auto* group = new QGroupBox(QStringLiteral("Run Action"), TabSheet4);
    auto* grid = new QGridLayout(group);
    edtFilename = new TKvLookupCombo(group);
    edtFilename->setObjectName(QStringLiteral("edtFilename"));
    edtFilename->SetAllowInput(true);
    edtFilename->SetMaxItems(500);
    edtFilename->SetDropDownCount(25);
    UseDestinationList(edtFilename);
    edtParameters = NewTextField(QStringLiteral("edtParameters"), group);
    edtWorkingDir = new TKvLookupCombo(group);
    edtWorkingDir->setObjectName(QStringLiteral("edtWorkingDir"));
    edtWorkingDir->SetAllowInput(true);
    if (uninstall) {
        UseDirsMenu(edtWorkingDir);
    } else {
        edtWorkingDir->AddItem(QStringLiteral("{app}"));
        edtWorkingDir->AddItem(QStringLiteral("{src}"));
        AttachEditMenu(edtWorkingDir);
    }
    edtDescription = NewTextField(QStringLiteral("edtDescription"), group);
    edtStatusMessage = NewTextField(QStringLiteral("edtStatusMessage"), group);
    edtVerb = NewTextField(QStringLiteral("edtVerb"), group);
    edtRunOnceID = NewTextField(QStringLiteral("edtRunOnceID"), group);
    AttachEditMenu(edtFilename);
    AttachEditMenu(edtParameters);
    lblSelectedFlags = NewSummaryLabel(group);
    lblRunOnce = new QLabel(QStringLiteral("Run once id:"), group);
    lblRunOnce->setObjectName(QStringLiteral("lblRunOnce"));
    for (const auto& [caption, field] : std::initializer_list<std::pair<const char*, QWidget*>>{
             {"Filename:", edtFilename}, {"Parameters:", edtParameters}, {"Working dir:", edtWorkingDir},
             {"Description:", edtDescription}, {"Status message:", edtStatusMessage}, {"Execute Verb:", edtVerb}})
        AddFieldRow(grid, QString::fromLatin1(caption), field);
    AddFieldRow(grid, {}, edtRunOnceID, lblRunOnce);
    AddFieldRow(grid, QStringLiteral("Flags:"), lblSelectedFlags);
    // Uninstall shows no description (the compiler takes none there).
    FUninstall = uninstall;
    for (QLabel* label : group->findChildren<QLabel*>())
        if (label->buddy() == edtDescription)
            label->setVisible(!uninstall);
    edtDescription->setVisible(!uninstall);
    lblRunOnce->setVisible(uninstall);
    edtRunOnceID->setVisible(uninstall);
    edtRunOnceID->setEnabled(uninstall);
    page->addWidget(group);

    auto* flagsGroup = new QGroupBox(QStringLiteral("Flags"), TabSheet4);
    auto* flagsLayout = new QVBoxLayout(flagsGroup);
    Attribute = new QTabWidget(flagsGroup);
    Attribute->setObjectName(QStringLiteral("Attribute"));
    QList<QWidget*> pages;
    for (const char* caption : kPageCaptions) {
        pages.append(new QWidget(Attribute));
        Attribute->addTab(pages.last(), QString::fromLatin1(caption));
    }
    FFlags.Build(kRunFlags, pages);
    const QString section = uninstall ? QStringLiteral("UninstallRun") : QStringLiteral("Run");
    MarkRefusedFlags(section, FFlags);
    if (QGroupBox* others = FFlags.BuildOthers(CatalogueValues(section, QStringLiteral("Flags")), {}, Attribute))
        Attribute->addTab(others, QStringLiteral("Other"));
    for (const TFlagTable::Box& box : FFlags.Boxes())
        connect(box.box, &QCheckBox::clicked, this, [this] { lblSelectedFlags->setText(GetSelectedFlagsText()); });
    if (uninstall)
        for (const char* name : kInstallOnly)
            FFlags.Named(QString::fromLatin1(name))->setEnabled(false);
    flagsLayout->addWidget(Attribute);
    page->addWidget(flagsGroup, 1);
    PageControl2->setCurrentIndex(0);
    edtFilename->setFocus();
    resize(540, 560);
}

void TfrmBaseRunActionEdit::AddFields()
{
    TfrmBaseCommLangCompTask::AddFields();
    BindText(edtFilename, QStringLiteral("Filename"));
    BindText(edtParameters, QStringLiteral("Parameters"));
    BindText(edtWorkingDir, QStringLiteral("WorkingDir"));
    BindText(edtVerb, QStringLiteral("Verb"));
    if (!FUninstall)
        BindText(edtDescription, QStringLiteral("Description"));
    BindText(edtStatusMessage, QStringLiteral("StatusMsg"));
    BindText(edtRunOnceID, QStringLiteral("RunOnceId"));
    BindFlags(FFlags, QStringLiteral("Flags"));
}

void TfrmBaseRunActionEdit::AfterLoad()
{
    lblSelectedFlags->setText(GetSelectedFlagsText());
}

void TfrmBaseRunActionEdit::ValidateControls(QStringList& messages)
{
    TfrmBaseCommLangCompTask::ValidateControls(messages);
    if (IsMissing(edtFilename->text(), QStringLiteral("Filename")))
        messages.append(QStringLiteral("Please enter a \"Filename\" value"));
}

TfrmInstallRunActionEdit::TfrmInstallRunActionEdit(const TFormContext& context, const TEntryList& entries,
                                                   QWidget* parent)
    : TfrmBaseRunActionEdit(context, std::make_unique<TInnoScriptInstallRunActions>(nullptr), entries, false, parent)
{
    setObjectName(QStringLiteral("frmInstallRunActionEdit"));
    SetTitles(QStringLiteral("Install Run"), QStringLiteral("Install Run"), QStringLiteral("Add/Edit Install Run Details"));
}

TfrmUninstallRunActionEdit::TfrmUninstallRunActionEdit(const TFormContext& context, const TEntryList& entries,
                                                       QWidget* parent)
    : TfrmBaseRunActionEdit(context, std::make_unique<TInnoScriptUninstallRunActions>(nullptr), entries, true, parent)
{
    setObjectName(QStringLiteral("frmUninstallRunActionEdit"));
    SetTitles(QStringLiteral("Uninstall Run"), QStringLiteral("Uninstall Run"),
              QStringLiteral("Add/Edit Uninstall Run Details"));
}

bool ExecuteInstallRunActionEdit(const TFormContext& context, const TEntryList& entries,
                                 std::unique_ptr<TInnoSectionListItem>& created, QWidget* parent)
{
    return ExecuteEntryDialog<TfrmInstallRunActionEdit>(context, entries, created, parent);
}

bool ExecuteUninstallRunActionEdit(const TFormContext& context, const TEntryList& entries,
                                   std::unique_ptr<TInnoSectionListItem>& created, QWidget* parent)
{
    return ExecuteEntryDialog<TfrmUninstallRunActionEdit>(context, entries, created, parent);
}
