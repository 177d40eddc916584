/*
 * Builds the [Dirs] entry dialog. The constructor lays out Name with a browse button, a
 * permissions combo, a summary label of the chosen flags, and eight flag boxes in two columns.
 * AddFields binds five boxes to words of the Flags parameter and three to words of Attribs.
 * AfterLoad and BoxClicked keep the two uninstall flags apart and refresh the summary, which lists
 * only the Flags boxes.
 */
#include "editors/DirectoryEdit.h"

#include "editors/FileDialogs.h"
#include "editors/FlagCheckBox.h"
#include "editors/KvLookupCombo.h"
#include "model/InnoScript.h"
#include "model/ParameterName.h"
#include "platform/WindowsPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

TfrmDirectoryEdit::TfrmDirectoryEdit(const TFormContext& context, const TEntryList& entries, QWidget* parent)
    : TfrmBaseCommLangCompTask(context, std::make_unique<TInnoScriptDirs>(nullptr), entries, parent)
{
    setObjectName(QStringLiteral("frmDirectoryEdit"));
    SetTitles(QStringLiteral("Directory"), QStringLiteral("Directory Details"),
              QStringLiteral("Add/Edit Directory Details"));
    TabSheet4 = AddPage(QStringLiteral("TabSheet4"), QStringLiteral("Details"), 0);
    auto* page = new QVBoxLayout(TabSheet4);
    auto* group = new QGroupBox(QStringLiteral("Directory"), TabSheet4);
    auto* grid = new QGridLayout(group);
    edtName = new QLineEdit(group);
    edtName->setObjectName(QStringLiteral("edtName"));
    AttachEditMenu(edtName);
    btnName = new QToolButton(group);
    btnName->setObjectName(QStringLiteral("btnName"));
    btnName->setText(QStringLiteral("..."));
    // Browsing replaces Name with the chosen folder.
    connect(btnName, &QToolButton::clicked, this, [this] { BrowseName(); });
    edtPermissions = new TKvLookupCombo(group);
    edtPermissions->setObjectName(QStringLiteral("edtPermissions"));
    edtPermissions->SetAllowInput(true);
    UsePermissionsMenu(edtPermissions);
    // Its text is refreshed by AfterLoad and by each box click.
    lblSelectedFlags = NewSummaryLabel(group);
    grid->addWidget(new QLabel(QStringLiteral("Name:"), group), 0, 0);
    grid->addWidget(edtName, 0, 1);
    grid->addWidget(btnName, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Permissions:"), group), 1, 0);
    grid->addWidget(edtPermissions, 1, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Flags:"), group), 2, 0, Qt::AlignTop);
    grid->addWidget(lblSelectedFlags, 2, 1, 1, 2);
    page->addWidget(group);

    auto* flags = new QGroupBox(QStringLiteral("Flags/Attributes"), TabSheet4);
    auto* flagGrid = new QGridLayout(flags);
    int n = 0;
    // n counts the boxes made so far: box n goes to row n / 2 and column n % 2, so the third box
    // (n = 2) sits in row 1, column 0, and the eight boxes fill four rows.
    const auto box = [&](const char* name, const char* caption) {
        auto* b = new TFlagCheckBox(QString::fromLatin1(caption), flags);
        b->setObjectName(QString::fromLatin1(name));
        flagGrid->addWidget(b, n / 2, n % 2);
        ++n;
        // clicked fires only on a user click, not when a box is changed by code.
        connect(b, &QCheckBox::clicked, this, [this, b] { BoxClicked(b); });
        return b;
    };
    cbDeleteAfterInstallation = box("cbDeleteAfterInstallation", "Delete after installation");
    cbNeverUninstall = box("cbNeverUninstall", "Never uninstall");
    cbAlwaysUninstall = box("cbAlwaysUninstall", "Always uninstall");
    cbSetNtfsCompression = box("cbSetNtfsCompression", "Set NTFS Compression");
    cbUnsetNtfsCompression = box("cbUnsetNtfsCompression", "Unset NTFS Compression");
    cbReadOnly = box("cbReadOnly", "Read only");
    cbSystem = box("cbSystem", "System");
    cbHidden = box("cbHidden", "Hidden");
    page->addWidget(flags);
    page->addStretch(1);
    PageControl2->setCurrentIndex(0);
    edtName->setFocus();
    resize(520, 440);
}

void TfrmDirectoryEdit::AddFields()
{
    TfrmBaseCommLangCompTask::AddFields();
    BindText(edtName, Parameter(TParameterName::Name));
    BindText(edtPermissions, Parameter(TParameterName::Permissions));
    // One parameter name is shared by the five Flags boxes; each box binds a single word in it.
    const QString flags = Parameter(TParameterName::Flags);
    BindWord(cbDeleteAfterInstallation, flags, QStringLiteral("DeleteAfterInstall"));
    BindWord(cbNeverUninstall, flags, QStringLiteral("UninsNeverUninstall"));
    BindWord(cbAlwaysUninstall, flags, QStringLiteral("UninsAlwaysUninstall"));
    BindWord(cbSetNtfsCompression, flags, QStringLiteral("SetNtfsCompression"));
    BindWord(cbUnsetNtfsCompression, flags, QStringLiteral("UnsetNtfsCompression"));
    // The Attribs boxes bind words of a separate parameter, and the summary label leaves them out.
    const QString attribs = QStringLiteral("Attribs");
    BindWord(cbReadOnly, attribs, QStringLiteral("ReadOnly"));
    BindWord(cbSystem, attribs, QStringLiteral("System"));
    BindWord(cbHidden, attribs, QStringLiteral("Hidden"));
}

void TfrmDirectoryEdit::AfterLoad()
{
    // The two uninstall flags exclude each other; an entry holding both keeps "never", which a
    // following OK writes back without "always".
    if (cbNeverUninstall->checkState() == Qt::Checked)
        cbAlwaysUninstall->SetState(psUnselected);
    lblSelectedFlags->setText(GetSelectedFlagsText());
}

void TfrmDirectoryEdit::BoxClicked(TFlagCheckBox* box)
{
    // Checking one uninstall flag clears the other, so an entry never holds both after a click.
    if (box == cbAlwaysUninstall && box->checkState() == Qt::Checked)
        cbNeverUninstall->SetState(psUnselected);
    else if (box == cbNeverUninstall && box->checkState() == Qt::Checked)
        cbAlwaysUninstall->SetState(psUnselected);
    lblSelectedFlags->setText(GetSelectedFlagsText());
}

QString TfrmDirectoryEdit::GetSelectedFlagsText() const
{
    // The order of the summary: "always" is listed before "never", unlike the order of the boxes.
    const std::pair<TFlagCheckBox*, const char*> order[] = {
        {cbDeleteAfterInstallation, "DeleteAfterInstall"}, {cbAlwaysUninstall, "UninsAlwaysUninstall"},
        {cbNeverUninstall, "UninsNeverUninstall"},         {cbSetNtfsCompression, "SetNtfsCompression"},
        {cbUnsetNtfsCompression, "UnsetNtfsCompression"}};
    QStringList checked;
    for (const auto& [b, summary] : order)
        if (b->checkState() == Qt::Checked)
            checked.append(QString::fromLatin1(summary));
    return checked.join(QStringLiteral(", "));
}

void TfrmDirectoryEdit::SetPermissionsText(const QString& text)
{
    edtPermissions->setText(text);
}

void TfrmDirectoryEdit::BrowseName()
{
    QString folder;
    // The dialog opens in the script's folder when the script has a file name; otherwise it is
    // given an empty start folder.
    if (Script() && !Script()->Filename().isEmpty())
        folder = QFileInfo(Script()->Filename()).absolutePath();
    const QString chosen = TFileDialogs::Current().ExistingDirectory(this, QStringLiteral("Directory"), folder);
    if (!chosen.isEmpty())
        edtName->setText(platform::WindowsPathFromHost(QDir::cleanPath(chosen)));
}

bool ExecuteDirectoryEdit(const TFormContext& context, const TEntryList& entries,
                          std::unique_ptr<TInnoSectionListItem>& created, QWidget* parent)
{
    return ExecuteEntryDialog<TfrmDirectoryEdit>(context, entries, created, parent);
}
