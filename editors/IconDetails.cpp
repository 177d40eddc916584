#include "editors/IconDetails.h"

#include "editors/FlagCheckBox.h"
#include "editors/KvLookupCombo.h"
#include "model/FileDirEntries.h"
#include "model/InnoScript.h"
#include "widgets/FileIcons.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

const TFlagRow kIconFlags[] = {
    {"cbCreateIfExists", "Create only if file exists", "CreateOnlyIfFileExists"},
    {"cbRunMinimized", "Run minimized", "RunMinimized"},
    {"cbNeverUninstall", "Never uninstall", "UninsNeverUninstall"},
    {"cbUseAppPaths", "Use app paths", "UseAppPaths"},
    {"cbCloseOnExit", "Close on exit", "CloseOnExit"},
    {"cbDontCloseOnExit", "Don't close on exit", "DontCloseOnExit"},
    {"cbRunMaximized", "Run maximized", "RunMaximized"},
    {"cbFolderShortcut", "Folder shortcut", "FolderShortcut"},
};

TKvLookupCombo* lookupField(const QString& name, QWidget* parent)
{
    auto* combo = new TKvLookupCombo(parent);
    combo->setObjectName(name);
    combo->SetAllowInput(true);
    combo->SetMaxItems(500);
    combo->SetDropDownCount(25);
    return combo;
}

} // namespace

TfrmIconDetails::TfrmIconDetails(const TFormContext& context, const TEntryList& entries, QWidget* parent)
    : TfrmBaseCommLangCompTask(context, std::make_unique<TInnoScriptIcons>(nullptr), entries, parent)
{
    setObjectName(QStringLiteral("frmIconDetails"));
    SetTitles(QStringLiteral("Icon"), QStringLiteral("Icon Details"), QStringLiteral("Add/Edit Icon Details"));
    TabSheet4 = AddPage(QStringLiteral("TabSheet4"), QStringLiteral("Details"), 0);
    auto* page = new QVBoxLayout(TabSheet4);
    auto* group = new QGroupBox(QStringLiteral("Details"), TabSheet4);
    auto* grid = new QGridLayout(group);
    edtName = new QLineEdit(group);
    edtName->setObjectName(QStringLiteral("edtName"));
    edtFilename = lookupField(QStringLiteral("edtFilename"), group);
    UseDestinationList(edtFilename);
    edtParameters = new QLineEdit(group);
    edtParameters->setObjectName(QStringLiteral("edtParameters"));
    edtWorkingDir = lookupField(QStringLiteral("edtWorkingDir"), group);
    edtWorkingDir->SetMaxItems(100);
    edtWorkingDir->SetDropDownCount(17);
    UseDirsMenu(edtWorkingDir);
    edtIconFilename = lookupField(QStringLiteral("edtIconFilename"), group);
    UseDestinationList(edtIconFilename);
    cbIcons = new QComboBox(group);
    cbIcons->setObjectName(QStringLiteral("cbIcons"));
    cbIcons->setIconSize(QSize(32, 32));
    cbIcons->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbIcons->setMinimumContentsLength(8);
    edtComment = new QLineEdit(group);
    edtComment->setObjectName(QStringLiteral("edtComment"));
    edtAppUserModelID = new QLineEdit(group);
    edtAppUserModelID->setObjectName(QStringLiteral("edtAppUserModelID"));
    edtHotKey = new QKeySequenceEdit(group);
    edtHotKey->setObjectName(QStringLiteral("edtHotKey"));
    edtHotKey->setClearButtonEnabled(true);
    // A shortcut takes one key combination.
    connect(edtHotKey, &QKeySequenceEdit::keySequenceChanged, this, [this](const QKeySequence& keys) {
        if (keys.count() > 1)
            edtHotKey->setKeySequence(QKeySequence(keys[0]));
    });
    for (QWidget* field : std::initializer_list<QWidget*>{edtName, edtFilename, edtParameters, edtIconFilename, edtAppUserModelID})
        AttachEditMenu(field);
    for (const auto& [caption, field] : std::initializer_list<std::pair<const char*, QWidget*>>{
             {"Name:", edtName}, {"Filename:", edtFilename}, {"Parameters:", edtParameters},
             {"Working dir:", edtWorkingDir}, {"Icon filename:", edtIconFilename}, {"", cbIcons},
             {"Comment:", edtComment}, {"App user model ID:", edtAppUserModelID}, {"Hot key:", edtHotKey}})
        AddFieldRow(grid, QString::fromLatin1(caption), field);
    grid->setAlignment(cbIcons, Qt::AlignLeft);
    page->addWidget(group);
    auto* flags = new QGroupBox(QStringLiteral("Flags"), TabSheet4);
    FFlags.Build(kIconFlags, {flags});
    page->addWidget(flags);
    MarkRefusedFlags(QStringLiteral("Icons"), FFlags);
    if (QGroupBox* others = FFlags.BuildOthers(CatalogueValues(QStringLiteral("Icons"), QStringLiteral("Flags")), {}, TabSheet4))
        page->addWidget(others);
    page->addStretch(1);

    connect(edtIconFilename, &QLineEdit::textChanged, this, [this] { RebuildIconList(); });
    PageControl2->setCurrentIndex(0);
    edtName->setFocus();
    resize(540, 580);
}

void TfrmIconDetails::RebuildIconList()
{
    cbIcons->clear();
    const QString wanted = edtIconFilename->text().trimmed();
    if (wanted.isEmpty() || !Script())
        return;
    // The first [Files] entry that puts the file there; only lines holding its name can.
    const QString name = wanted.mid(wanted.lastIndexOf(QLatin1Char('\\')) + 1);
    for (const QString& line : FileEntryLines()) {
        if (!line.contains(name, Qt::CaseInsensitive))
            continue;
        TInnoScriptFile entry;
        entry.SetAsText(line);
        if (entry.Destination().compare(wanted, Qt::CaseInsensitive) != 0)
            continue;
        const QList<QImage> icons = LoadFileIcons(IconSourcePath(entry, *Script()));
        for (int i = 0; i < icons.size(); ++i) {
            const QImage icon = icons[i].scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            cbIcons->addItem(QIcon(QPixmap::fromImage(icon)), QStringLiteral("Icon: %1").arg(i), QString::number(i));
        }
        break;
    }
    if (cbIcons->count() > 0)
        cbIcons->setCurrentIndex(0);
}

void TfrmIconDetails::ShowIconIndex(const QString& value)
{
    FStoredIconIndex = value;
    bool ok = false;
    const int number = value.trimmed().toInt(&ok);
    if (ok && number >= 0 && number < cbIcons->count()) {
        cbIcons->setCurrentIndex(number);
    } else if (!value.isEmpty() && cbIcons->count() > 0) {
        // A number the file does not have, or an expression: shown as it is written.
        cbIcons->addItem(QStringLiteral("Icon: %1").arg(value), value);
        cbIcons->setCurrentIndex(cbIcons->count() - 1);
    }
}

QString TfrmIconDetails::IconIndexText() const
{
    // Without a list of icons the user chose none: the stored number stays.
    if (cbIcons->count() == 0)
        return FStoredIconIndex;
    return cbIcons->currentData().toString();
}

void TfrmIconDetails::AddFields()
{
    BindText(edtName, QStringLiteral("Name"));
    BindText(edtFilename, QStringLiteral("Filename"));
    BindText(edtParameters, QStringLiteral("Parameters"));
    BindText(edtWorkingDir, QStringLiteral("WorkingDir"));
    BindText(edtIconFilename, QStringLiteral("IconFilename"));
    BindValue(QStringLiteral("IconIndex"), [this] { return IconIndexText(); },
              [this](const QString& value, bool) { ShowIconIndex(value); });
    BindText(edtComment, QStringLiteral("Comment"));
    BindText(edtAppUserModelID, QStringLiteral("AppUserModelID"));
    // A hot key the control cannot show stays as written until the user records another one.
    BindValue(QStringLiteral("HotKey"), [this] { return edtHotKey->keySequence().toString(QKeySequence::PortableText); },
              [this](const QString& value, bool) {
                  edtHotKey->setKeySequence(QKeySequence::fromString(value, QKeySequence::PortableText));
                  edtHotKey->setToolTip(value);
              });
    BindFlags(FFlags, QStringLiteral("Flags"));
    TfrmBaseCommLangCompTask::AddFields();
}

void TfrmIconDetails::AfterLoad()
{
    // A flag some of the shortcuts have can be put back to "leave each as it is".
    FFlags.KeepGrayedIfGrayed();
}

void TfrmIconDetails::ValidateControls(QStringList& messages)
{
    TfrmBaseCommLangCompTask::ValidateControls(messages);
    if (IsMissing(edtFilename->text(), QStringLiteral("Filename")))
        messages.append(QStringLiteral("Please enter a \"Filename\" value"));
}

bool ExecuteIconDetails(const TFormContext& context, const TEntryList& entries,
                        std::unique_ptr<TInnoSectionListItem>& created, QWidget* parent)
{
    return ExecuteEntryDialog<TfrmIconDetails>(context, entries, created, parent);
}
