#include "editors/RegistryEdit.h"

#include "editors/CompilerFiles.h"
#include "editors/KvLookupCombo.h"
#include "model/CompilerRules.h"
#include "model/IniRegistryEntries.h"
#include "platform/InnoSetupLocations.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const std::pair<const char*, const char*> kRoots[] = {
    {"HKEY_CLASSES_ROOT", "HKCR"}, {"HKEY_CURRENT_USER", "HKCU"}, {"HKEY_LOCAL_MACHINE", "HKLM"},
    {"HKEY_USERS", "HKU"},         {"HKEY_CURRENT_CONFIG", "HKCC"},
};

const TFlagRow kRegistryFlags[] = {
    {"cbCreateValueOnlyIfDoesntExist", "Create value only if doesn't exist", "CreateValueIfDoesntExist"},
    {"cbClearValueOnUninstall", "Clear value on uninstall", "UninsClearValue"},
    {"cbDeleteKeyOnUninstall", "Delete key on uninstall", "UninsDeleteKey"},
    {"cbDeleteKeyIfEmptyOnUninstall", "Delete key if empty on uninstall", "UninsDeleteKeyIfEmpty"},
    {"cbDeleteValueOnUninstall", "Delete value on uninstall", "UninsDeleteValue"},
    {"cbPreserveStringType", "Preserve string type", "PreserveStringType"},
    {"cbDeleteKeyOnInstall", "Delete key on install", "DeleteKey"},
    {"cbDeleteValueOnInstall", "Delete value on install", "DeleteValue"},
    {"cbNoError", "No error", "NoError"},
    {"cbDontCreateKey", "Don't create key", "DontCreateKey"},
};

// HKA (the current user's or the machine's, as Setup runs) and each root's 32- and 64-bit views.
QStringList ModernRoots()
{
    QStringList roots{QStringLiteral("HKA")};
    for (const char* root : {"HKA", "HKLM", "HKCU", "HKCR", "HKU", "HKCC"})
        for (const char* bits : {"32", "64"})
            roots.append(QString::fromLatin1(root) + QString::fromLatin1(bits));
    return roots;
}

TKvLookupCombo* listField(const QString& name, const QStringList& items, QWidget* parent)
{
    auto* combo = new TKvLookupCombo(parent);
    combo->setObjectName(name);
    combo->SetAllowInput(true);
    for (const QString& item : items)
        combo->AddItem(item);
    return combo;
}

} // namespace

TfrmRegistryEdit::TfrmRegistryEdit(const TFormContext& context, const TEntryList& entries, QWidget* parent)
    : TfrmBaseCommLangCompTask(context, std::make_unique<TInnoScriptRegistryEntries>(nullptr), entries, parent)
{
    setObjectName(QStringLiteral("frmRegistryEdit"));
    SetTitles(QStringLiteral("Registry"), QStringLiteral("Registry Entry"), QStringLiteral("Add/Edit Registry Details"));
    TabSheet4 = AddPage(QStringLiteral("TabSheet4"), QStringLiteral("Details"), 0);
    auto* page = new QVBoxLayout(TabSheet4);
    auto* group = new QGroupBox(QStringLiteral("Registry Details"), TabSheet4);
    auto* grid = new QGridLayout(group);
    QStringList roots;
    for (const auto& [name, abbreviation] : kRoots)
        roots.append(QString::fromLatin1(name));
    // The roots the compiler in use adds (HKA, the 32- and 64-bit views) are offered as it spells
    // them; its help lists them in prose, so for Inno Setup 6 they are known here.
    QStringList compilerRoots = CatalogueValues(QStringLiteral("Registry"), QStringLiteral("Root"));
    if (compilerRoots.isEmpty() && platform::IsModernCompiler(compilerfiles::Folder(Preferences())))
        compilerRoots = ModernRoots();
    for (const QString& root : std::as_const(compilerRoots))
        if (LongRoot(root) == root && !roots.contains(root, Qt::CaseInsensitive))
            roots.append(root);
    edtRoot = listField(QStringLiteral("edtRoot"), roots, group);
    edtSubkey = listField(QStringLiteral("edtSubkey"), {QStringLiteral("{app}"), QStringLiteral("{src}")}, group);
    edtPermissions = new QLineEdit(group);
    edtPermissions->setObjectName(QStringLiteral("edtPermissions"));
    edtValueType = listField(QStringLiteral("edtValueType"),
                             {QStringLiteral("none"), QStringLiteral("string"), QStringLiteral("expandsz"),
                              QStringLiteral("multisz"), QStringLiteral("dword"), QStringLiteral("binary"),
                              QStringLiteral("qword")},
                             group);
    edtValueName = new QLineEdit(group);
    edtValueName->setObjectName(QStringLiteral("edtValueName"));
    edtValueData = new QLineEdit(group);
    edtValueData->setObjectName(QStringLiteral("edtValueData"));
    for (const auto& [caption, field] : std::initializer_list<std::pair<const char*, QWidget*>>{
             {"Root", edtRoot}, {"Subkey:", edtSubkey}, {"Permissions:", edtPermissions},
             {"Value type:", edtValueType}, {"Value name:", edtValueName}, {"Value data:", edtValueData}})
        AddFieldRow(grid, QString::fromLatin1(caption), field);
    for (QWidget* field : {static_cast<QWidget*>(edtSubkey), static_cast<QWidget*>(edtValueName),
                           static_cast<QWidget*>(edtValueData)})
        AttachEditMenu(field);
    page->addWidget(group);

    auto* flags = new QGroupBox(QStringLiteral("Flags"), TabSheet4);
    FFlags.Build(kRegistryFlags, {flags});
    page->addWidget(flags);
    MarkRefusedFlags(QStringLiteral("Registry"), FFlags);
    if (QGroupBox* others = FFlags.BuildOthers(CatalogueValues(QStringLiteral("Registry"), QStringLiteral("Flags")), {}, TabSheet4))
        page->addWidget(others);
    page->addStretch(1);
    PageControl2->setCurrentIndex(0);
    edtRoot->setFocus();
    resize(540, 520);
}

QString TfrmRegistryEdit::LongRoot(const QString& stored)
{
    const QString upper = stored.toUpper();
    for (const auto& [name, abbreviation] : kRoots)
        if (upper == QLatin1String(abbreviation))
            return QString::fromLatin1(name);
    return stored;
}

QString TfrmRegistryEdit::ShortRoot(const QString& shown)
{
    const QString upper = shown.toUpper();
    for (const auto& [name, abbreviation] : kRoots)
        if (upper == QLatin1String(name))
            return QString::fromLatin1(abbreviation);
    return shown;
}

void TfrmRegistryEdit::AddFields()
{
    TfrmBaseCommLangCompTask::AddFields();
    // A root left as shown is written back as the line had it (hkcu stays hkcu).
    BindValue(QStringLiteral("Root"), [this] { return ShortRoot(edtRoot->text()); },
              [this](const QString& value, bool mixed) {
                  edtRoot->setText(LongRoot(value));
                  ShowMixed(edtRoot, mixed);
              });
    BindText(edtSubkey, QStringLiteral("SubKey"));
    BindText(edtPermissions, QStringLiteral("Permissions"));
    BindText(edtValueType, QStringLiteral("ValueType"));
    BindText(edtValueName, QStringLiteral("ValueName"));
    BindText(edtValueData, QStringLiteral("ValueData"));
    BindFlags(FFlags, QStringLiteral("Flags"));
}

void TfrmRegistryEdit::ValidateControls(QStringList& messages)
{
    TfrmBaseCommLangCompTask::ValidateControls(messages);
    if (IsMissing(edtRoot->text(), QStringLiteral("Root")))
        messages.append(QStringLiteral("Please select a registry \"Root\" value"));
    if (IsMissing(edtSubkey->text(), QStringLiteral("SubKey")))
        messages.append(QStringLiteral("Please enter a \"Subkey\" value"));
    // Empty data shown for entries that disagree keeps each entry's own.
    if (!edtValueData->text().isEmpty() || IsMissing(QString(), QStringLiteral("ValueData")))
        if (const QString problem = compiler_rules::RegistryNumberProblem(edtValueType->text(), edtValueData->text());
            !problem.isEmpty())
            messages.append(problem);
}

bool ExecuteRegistryEdit(const TFormContext& context, const TEntryList& entries,
                         std::unique_ptr<TInnoSectionListItem>& created, QWidget* parent)
{
    return ExecuteEntryDialog<TfrmRegistryEdit>(context, entries, created, parent);
}
