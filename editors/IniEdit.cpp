#include "editors/IniEdit.h"

#include "editors/KvLookupCombo.h"
#include "model/IniRegistryEntries.h"
#include "model/InnoScript.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QTabWidget>
#include <QSet>
#include <QVBoxLayout>

namespace {

const TFlagRow kIniFlags[] = {
    {"cbCreateKeyIfDoesntExist", "Create key if doesn't exist", "CreateKeyIfDoesntExist"},
    {"cbDeleteEntryOnUninstall", "Delete entry on uninstall", "UninsDeleteEntry"},
    {"cbDeleteSectionOnUninstall", "Delete section on uninstall", "UninsDeleteSection"},
    {"cbDeleteSectionIfEmpty", "Delete section if empty on uninstall", "UninsDeleteSectionIfEmpty"},
};

void appendOnce(QStringList& names, QSet<QString>& seen, const QString& name)
{
    // Windows compares file and section names without regard to case.
    const QString key = name.toLower();
    if (!name.isEmpty() && !seen.contains(key)) {
        seen.insert(key);
        names.append(name);
    }
}

void fill(TKvLookupCombo* combo, const QStringList& names)
{
    combo->Items().clear();
    for (const QString& name : names)
        combo->AddItem(name);
}

} // namespace

TfrmIniEdit::TfrmIniEdit(const TFormContext& context, const TEntryList& entries, QWidget* parent)
    : TfrmBaseCommLangCompTask(context, std::make_unique<TInnoScriptIniEntries>(nullptr), entries, parent)
{
    setObjectName(QStringLiteral("frmIniEdit"));
    SetTitles(QStringLiteral("Ini File"), QStringLiteral("Ini File Entry"),
              QStringLiteral("Add/Edit Ini File Entry Details"));
    TabSheet4 = AddPage(QStringLiteral("TabSheet4"), QStringLiteral("Details"), 0);
    auto* page = new QVBoxLayout(TabSheet4);
    auto* group = new QGroupBox(QStringLiteral("Details"), TabSheet4);
    auto* grid = new QGridLayout(group);
    const auto lookup = [group](const QString& name) {
        auto* combo = new TKvLookupCombo(group);
        combo->setObjectName(name);
        combo->SetAllowInput(true);
        combo->SetMaxItems(100);
        combo->SetDropDownCount(20);
        return combo;
    };
    edtIniFile = lookup(QStringLiteral("edtIniFile"));
    edtSection = lookup(QStringLiteral("edtSection"));
    edtKey = new QLineEdit(group);
    edtKey->setObjectName(QStringLiteral("edtKey"));
    edtValue = new QLineEdit(group);
    edtValue->setObjectName(QStringLiteral("edtValue"));
    for (const auto& [caption, field] : std::initializer_list<std::pair<const char*, QLineEdit*>>{
             {"Ini File:", edtIniFile}, {"Section:", edtSection}, {"Key:", edtKey}, {"Value:", edtValue}}) {
        AddFieldRow(grid, QString::fromLatin1(caption), field);
        AttachEditMenu(field);
    }
    auto* flags = new QWidget(group);
    FFlags.Build(kIniFlags, {flags});
    flags->layout()->setContentsMargins(0, 0, 0, 0);
    AddFieldRow(grid, QStringLiteral("Flags:"), flags);
    page->addWidget(group);
    MarkRefusedFlags(QStringLiteral("INI"), FFlags);
    if (QGroupBox* others = FFlags.BuildOthers(CatalogueValues(QStringLiteral("INI"), QStringLiteral("Flags")), {}, TabSheet4))
        page->addWidget(others);
    page->addStretch(1);

    // The lists are read when first dropped down: the file names sorted, the sections in order.
    connect(edtIniFile, &TKvLookupCombo::OnDropDown, this, [this] {
        ReadNames();
        QStringList sorted = FFilenames;
        sorted.sort(Qt::CaseInsensitive);
        fill(edtIniFile, sorted);
    });
    connect(edtSection, &TKvLookupCombo::OnDropDown, this, [this] {
        ReadNames();
        fill(edtSection, FSections);
    });
    PageControl2->setCurrentIndex(0);
    edtIniFile->setFocus();
    resize(520, 440);
}

void TfrmIniEdit::ReadNames()
{
    if (FNamesRead || !Script())
        return;
    FNamesRead = true;
    TCollectedLines lines;
    Script()->SectionStrings(TInnoScriptIniEntry::Header(), lines);
    QSet<QString> files;
    QSet<QString> sections;
    for (const TCollectedLine& line : std::as_const(lines)) {
        if (!TInnoScriptIniEntry::IsEntryLine(line.text))
            continue;
        TInnoScriptIniEntry entry;
        entry.SetAsText(line.text);
        appendOnce(FFilenames, files, entry.Filename());
        appendOnce(FSections, sections, entry.Section());
    }
}

void TfrmIniEdit::AddFields()
{
    TfrmBaseCommLangCompTask::AddFields();
    // Written in lower case; an entry's own spelling of a name stays until its value changes.
    BindText(edtIniFile, QStringLiteral("filename"));
    BindText(edtSection, QStringLiteral("section"));
    BindText(edtKey, QStringLiteral("key"));
    BindText(edtValue, QStringLiteral("string"));
    BindFlags(FFlags, QStringLiteral("Flags"));
}

void TfrmIniEdit::ValidateControls(QStringList& messages)
{
    TfrmBaseCommLangCompTask::ValidateControls(messages);
    if (IsMissing(edtIniFile->text(), QStringLiteral("filename")))
        messages.append(QStringLiteral("Please enter a \"Filename\" value"));
    if (IsMissing(edtSection->text(), QStringLiteral("section")))
        messages.append(QStringLiteral("Please enter a \"Section\" value"));
}

bool ExecuteIniEdit(const TFormContext& context, const TEntryList& entries,
                    std::unique_ptr<TInnoSectionListItem>& created, QWidget* parent)
{
    return ExecuteEntryDialog<TfrmIniEdit>(context, entries, created, parent);
}
