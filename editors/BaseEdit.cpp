/*
 * Provides the base dialog that edits one or several entries of a script section, or creates a new
 * one. The constructor gathers the entries into FRecords without owning them, then lays out a
 * title panel, a tab control that subclasses fill with AddPage, and an OK/Cancel row. On the first
 * show, AddFields registers bindings into FFields: text getter/setter pairs, or per-word state
 * pairs. LoadFromRecords then fills the controls. OK runs Button2Click, which checks for line
 * breaks, validates, works out a name change, and finally writes the values back through
 * SaveToRecords between BeginEdit and EndEdit. Run executes the dialog and hands a newly created
 * entry to the caller.
 */
#include "editors/BaseEdit.h"

#include "editors/CompilerFiles.h"
#include "editors/ConstantMenus.h"
#include "editors/DialogCatalogue.h"
#include "editors/EntryRename.h"
#include "editors/FlagCheckBox.h"
#include "editors/FlagTable.h"
#include "editors/KvLookupCombo.h"
#include "editors/MenuTarget.h"
#include "editors/MessageBoxes.h"
#include "editors/OkCancelRow.h"
#include "editors/TitlePanel.h"
#include "model/FileDirEntries.h"
#include "model/InnoScript.h"
#include "model/ParameterName.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <limits>

namespace {

// ShowMixed uses this as the placeholder text of an edit whose entries hold different values.
const QString kMixed = QStringLiteral("(several values)");

// Each group becomes a submenu of three actions, built from its prefix and an access word. For
// example, "admins" gives admins-full, admins-modify and admins-readexec.
struct TPermissionGroup {
    const char* caption;
    const char* prefix;
};

const TPermissionGroup kPermissionGroups[] = {
    {"Built-in Administrators group", "admins"}, {"Authenticated Users group", "authusers"},
    {"Everyone group", "everyone"},             {"Built-in Power Users group", "powerusers"},
    {"Local SYSTEM user", "system"},            {"Built-in Users group", "users"},
};

} // namespace

// The list only refers to the entries. A new entry is owned by FCreated until TakeCreated passes
// it on.
TfrmBaseEdit::TfrmBaseEdit(const TFormContext& context, std::unique_ptr<TInnoSectionList> records,
                           const TEntryList& entries, QWidget* parent)
    : QDialog(parent)
    , TfrmInnoBase(this, context)
    , FRecords(std::move(records))
{
    FRecords->SetOwnsItems(false);
    // An empty entry list means a new entry is being created.
    if (entries.isEmpty()) {
        // A new entry: detached, no change receiver; handed to the caller on OK.
        FCreated.reset(FRecords->NewItem());
        FRecords->Append(FCreated.get());
    } else {
        for (TInnoSectionListItem* entry : entries)
            FRecords->Append(entry);
    }
    // The size grip is off because showEvent fixes the dialog size.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setSizeGripEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    pnlTitle = NewTitlePanel(this, lblMainTitle, lblSubTitle);
    layout->addWidget(pnlTitle);

    PageControl2 = new QTabWidget(this);
    PageControl2->setObjectName(QStringLiteral("PageControl2"));
    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 0, 8, 0);
    body->addWidget(PageControl2);
    layout->addLayout(body, 1);

    layout->addLayout(NewOkCancelRow(this, Button2, Button1, 8));
    // OK goes through Button2Click, which accepts only once every check has passed.
    connect(Button2, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { Button2Click(); }); });

    BuildMenus();
}

TfrmBaseEdit::~TfrmBaseEdit() = default;

// Returns false on Cancel and leaves created untouched. FCreated is set only for a new entry.
bool TfrmBaseEdit::Run(TfrmBaseEdit& dialog, std::unique_ptr<TInnoSectionListItem>& created)
{
    // exec blocks until the dialog closes.
    const int result = dialog.exec();
    // The window under it takes the keys again: after message boxes over the dialog a window
    // manager may leave the focus on no window, and Ctrl+S would do nothing.
    if (QWidget* owner = dialog.parentWidget())
        owner->window()->activateWindow();
    if (result != QDialog::Accepted)
        return false;
    created = dialog.TakeCreated();
    return true;
}

void TfrmBaseEdit::BuildMenus()
{
    popupDirs = new QMenu(this);
    popupDirs->setObjectName(QStringLiteral("popupDirs"));
    // The chosen constant is inserted into the field that MenuTarget reports for this menu.
    AddConstantMenus(popupDirs, [this] { return compilerfiles::Folder(Preferences()); },
                     [this](const QString& constant) { InsertIntoField(MenuTarget(popupDirs), constant); });
    // This submenu is filled each time the menu is about to show, never at construction.
    QMenu* setupDirs = popupDirs->addMenu(QStringLiteral("Setup directories"));
    setupDirs->setObjectName(QStringLiteral("SetupDirectories2"));
    // The action's data is inserted, not its caption.
    connect(setupDirs, &QMenu::triggered, this,
            [this](QAction* item) { InsertIntoField(MenuTarget(popupDirs), item->data().toString()); });
    connect(popupDirs, &QMenu::aboutToShow, this, [this, setupDirs] { PopulateSetupDirs(setupDirs); });

    popupPermissions = new QMenu(this);
    popupPermissions->setObjectName(QStringLiteral("popupPermissions"));
    // Six groups times three access words give eighteen actions.
    for (const TPermissionGroup& group : kPermissionGroups) {
        QMenu* sub = popupPermissions->addMenu(QString::fromLatin1(group.caption));
        for (const char* access : {"full", "modify", "readexec"})
            sub->addAction(QStringLiteral("%1-%2").arg(QLatin1String(group.prefix), QLatin1String(access)));
    }
    // The '&' is removed because an action's text may carry an accelerator ampersand.
    // SetPermissionsText does nothing here, so only subclasses that override it react.
    connect(popupPermissions, &QMenu::triggered, this, [this](QAction* item) {
        SetPermissionsText(item->text().remove(QLatin1Char('&')));
    });
}

void TfrmBaseEdit::SetTitles(const QString& caption, const QString& title, const QString& subtitle)
{
    setWindowTitle(caption);
    lblMainTitle->setText(title);
    lblSubTitle->setText(subtitle);
}

// A negative index appends the page; any other index inserts it at that position.
QWidget* TfrmBaseEdit::AddPage(const QString& name, const QString& caption, int index)
{
    auto* page = new QWidget(PageControl2);
    page->setObjectName(name);
    if (index < 0)
        PageControl2->addTab(page, caption);
    else
        PageControl2->insertTab(index, page, caption);
    return page;
}

void TfrmBaseEdit::ValidateControls(QStringList&) {}

void TfrmBaseEdit::SetPermissionsText(const QString&) {}

// Only lookup combos take the custom menu; every field gets the edit menu.
void TfrmBaseEdit::UseDirsMenu(QWidget* field)
{
    if (auto* combo = qobject_cast<TKvLookupCombo*>(field))
        combo->SetCustomMenu(popupDirs);
    AttachEditMenu(field);
}

void TfrmBaseEdit::UsePermissionsMenu(QWidget* field)
{
    if (auto* combo = qobject_cast<TKvLookupCombo*>(field))
        combo->SetCustomMenu(popupPermissions);
    AttachEditMenu(field);
}

// A mixed value loads as empty text with the placeholder showing.
void TfrmBaseEdit::BindText(QLineEdit* edit, const QString& parameter)
{
    BindValue(parameter, [edit] { return edit->text(); },
              [edit](const QString& value, bool mixed) {
                  edit->setText(value);
                  ShowMixed(edit, mixed);
              });
}

QLabel* TfrmBaseEdit::AddFieldRow(QGridLayout* grid, const QString& caption, QWidget* field, QLabel* label)
{
    if (!label)
        label = new QLabel(caption, field->parentWidget());
    label->setBuddy(field);
    // QGridLayout::rowCount is at least 1 even on an empty grid, so count() decides: the first row
    // goes at 0 and later rows go after the last one.
    const int row = grid->count() == 0 ? 0 : grid->rowCount();
    // Beside a text or a group of boxes the label stands at the top.
    const bool tall = qobject_cast<QLabel*>(field) || field->metaObject() == &QWidget::staticMetaObject;
    grid->addWidget(label, row, 0, tall ? Qt::AlignTop : Qt::Alignment());
    grid->addWidget(field, row, 1);
    return label;
}

QLineEdit* TfrmBaseEdit::NewTextField(const QString& name, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    return field;
}

QLineEdit* TfrmBaseEdit::AddTextRow(QGridLayout* grid, const QString& name, const QString& caption)
{
    QLineEdit* field = NewTextField(name, grid->parentWidget());
    AddFieldRow(grid, caption, field);
    AttachEditMenu(field);
    return field;
}

QLabel* TfrmBaseEdit::NewSummaryLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("lblSelectedFlags"));
    label->setWordWrap(true);
    // Plain text keeps flag names from being read as rich text. The grey palette marks the label
    // as a summary.
    label->setTextFormat(Qt::PlainText);
    QPalette grey = label->palette();
    grey.setColor(QPalette::WindowText, Qt::gray);
    label->setPalette(grey);
    return label;
}

void TfrmBaseEdit::ShowMixed(QLineEdit* edit, bool mixed)
{
    // Qt shows a placeholder only while the edit is empty, so the text must be set first, as the
    // binding setters do.
    edit->setPlaceholderText(mixed ? kMixed : QString());
}

void TfrmBaseEdit::BindValue(const QString& parameter, std::function<QString()> get,
                             std::function<void(const QString&, bool)> set)
{
    // FFields.AddText returns the row that the binding later reads and writes by.
    FBindings.push_back({FFields.AddText(parameter), std::move(get), std::move(set)});
}

void TfrmBaseEdit::BindWord(TFlagCheckBox* box, const QString& parameter, const QString& word, bool inputAid)
{
    // Loading sets the box without its click handler; AfterLoad applies the rules between boxes.
    BindWordState(parameter, word, [box] { return box->State(); },
                  [box](TInnoPropertyState state) {
                      const QSignalBlocker quiet(box);
                      box->SetState(state);
                  },
                  inputAid);
}

// inputAid is kept for SaveToRecords, where it decides between the box's state and the loaded
// state.
void TfrmBaseEdit::BindWordState(const QString& parameter, const QString& word, std::function<TInnoPropertyState()> get,
                                 std::function<void(TInnoPropertyState)> set, bool inputAid)
{
    Binding binding{FFields.AddWord(parameter, word), {}, {}};
    binding.isWord = true;
    binding.getState = std::move(get);
    binding.setState = std::move(set);
    binding.inputAid = inputAid;
    FBindings.push_back(std::move(binding));
}

QStringList TfrmBaseEdit::CatalogueValues(const QString& section, const QString& parameter) const
{
    return dialogcatalogue::ParameterValues(compilerfiles::Folder(Preferences()), section, parameter);
}

void TfrmBaseEdit::MarkRefusedFlags(const QString& section, const QList<std::pair<TFlagCheckBox*, QString>>& boxes) const
{
    // An empty catalogue means the accepted flags are unknown, so no box is marked.
    const QStringList accepted = CatalogueValues(section, QStringLiteral("Flags"));
    if (accepted.isEmpty())
        return;
    for (const auto& [box, flag] : boxes)
        if (!accepted.contains(flag, Qt::CaseInsensitive))
            box->MarkRefused(QStringLiteral("The compiler in use does not take the flag \"%1\".").arg(flag.toLower()));
}

void TfrmBaseEdit::MarkRefusedFlags(const QString& section, const TFlagTable& flags) const
{
    QList<std::pair<TFlagCheckBox*, QString>> boxes;
    for (const TFlagTable::Box& box : flags.Boxes())
        boxes.append({box.box, box.flag});
    MarkRefusedFlags(section, boxes);
}

void TfrmBaseEdit::BindFlags(const TFlagTable& flags, const QString& parameter)
{
    for (const TFlagTable::Box& box : flags.Boxes())
        BindWord(box.box, parameter, box.flag);
}

// The lines are read once per dialog. Later changes to the script's file entries are not seen, and
// with no script the cached list is empty.
const QStringList& TfrmBaseEdit::FileEntryLines()
{
    if (!FFileEntryLines) {
        QStringList lines;
        if (Script())
            Script()->SectionStrings(TInnoScriptFile::Header(), lines);
        // Only the lines that IsEntryLine accepts are kept.
        lines.removeIf([](const QString& line) { return !TInnoScriptFile::IsEntryLine(line); });
        FFileEntryLines = std::move(lines);
    }
    return *FFileEntryLines;
}

void TfrmBaseEdit::UseDestinationList(TKvLookupCombo* field)
{
    // Filled on demand: a script with tens of thousands of files opens its dialogs as quickly as
    // a small one.
    connect(field, &TKvLookupCombo::OnDropDown, this, [this, field] {
        // Clearing first means each drop-down rebuilds the list instead of appending to the last
        // one.
        field->Items().clear();
        for (const QString& line : FileEntryLines()) {
            TInnoScriptFile entry;
            entry.SetAsText(line);
            field->AddItem(entry.Destination());
        }
    });
}

// Text that is not blank is never missing. Blank text counts as missing unless the first text
// binding for the parameter was loaded mixed, that is, it showed empty because the entries differ.
// A parameter with no text binding counts as missing.
bool TfrmBaseEdit::IsMissing(const QString& text, const QString& parameter) const
{
    if (!text.trimmed().isEmpty())
        return false;
    for (const Binding& binding : FBindings)
        if (!binding.isWord && FFields.ParameterOf(binding.row).compare(parameter, Qt::CaseInsensitive) == 0)
            return !FFields.IsMixed(binding.row);
    return true;
}

void TfrmBaseEdit::RequireNameAndDescription(QStringList& messages, const QLineEdit* name,
                                             const QLineEdit* description, const QString& kind) const
{
    // kind fills the message, as in: Please enter a <kind> "Name" value.
    if (IsMissing(name->text(), Parameter(TParameterName::Name)))
        messages.append(QStringLiteral("Please enter a %1 \"Name\" value").arg(kind));
    if (IsMissing(description->text(), Parameter(TParameterName::Description)))
        messages.append(QStringLiteral("Please enter a %1 \"Description\" value").arg(kind));
}

void TfrmBaseEdit::UseEntryName(compiler_rules::TNameKind kind, QLineEdit* field)
{
    // Until this is called, NameChange always returns null.
    FNameKind = kind;
    FNameField = field;
}

std::unique_ptr<TEntryRename> TfrmBaseEdit::NameChange() const
{
    // The text is compared with the name shown right after loading, so retyping the same name
    // counts as no change.
    if (!FNameField || !Script() || FNameField->text() == FShownName)
        return nullptr;
    // A new entry has no line in the script yet, so ownLines stays empty.
    QList<int> ownLines;
    if (!IsNew())
        for (const TInnoSectionListItem* entry : Records())
            ownLines.append(Script()->LineFromScriptObj(entry));
    // References follow one entry's name; a new entry or several have none to follow.
    const QString from = ownLines.size() == 1 ? TrimText(Records().Items(0)->GetParameter(Parameter(TParameterName::Name))) : QString();
    return std::make_unique<TEntryRename>(*Script(), *FNameKind, ownLines, from, TrimText(FNameField->text()));
}

void TfrmBaseEdit::showEvent(QShowEvent* event)
{
    // Set up only on the first show; later shows keep what the user has edited.
    if (!FLoaded) {
        FLoaded = true;
        // No FormShow: the "Setup directories" menu fills itself each time it opens, and filling
        // it here cost every dialog on a script with thousands of [Dirs] entries a menu item per
        // entry before it could open.
        AddFields();
        // A field holds a value of any length: Qt's line edits cut at 32767 characters, without
        // a word, what is loaded, typed or pasted.
        for (QLineEdit* field : findChildren<QLineEdit*>())
            field->setMaxLength(std::numeric_limits<int>::max());
        // This runs after the length limit is lifted, so long loaded values are not cut.
        LoadFromRecords();
        // Captured after loading so NameChange compares with the name the user saw.
        if (FNameField)
            FShownName = FNameField->text();
        // A fixed dialog border: the size the dialog opens with.
        setFixedSize(size().expandedTo(sizeHint()));
    }
    QDialog::showEvent(event);
}

void TfrmBaseEdit::LoadFromRecords()
{
    // Load works out, for each registered row, the loaded text, whether the entries differ, and
    // the word states.
    FFields.Load(*FRecords);
    for (Binding& binding : FBindings) {
        if (binding.isWord) {
            binding.setState(FFields.LoadedState(binding.row));
        } else {
            binding.set(FFields.LoadedText(binding.row), FFields.IsMixed(binding.row));
            // shown keeps the control's own rendering of the loaded value. SaveToRecords and
            // Button2Click compare against it to tell whether the user touched the control.
            binding.shown = binding.get();
        }
    }
    // AfterLoad runs once every control is set, so rules between boxes see the complete state.
    AfterLoad();
    for (TFlagCheckBox* box : findChildren<TFlagCheckBox*>())
        if (box->Refused())
            box->setEnabled(box->checkState() != Qt::Unchecked);
}

void TfrmBaseEdit::SaveToRecords(TEntryRename* rename)
{
    for (const Binding& binding : FBindings) {
        if (binding.isWord)
            continue;
        // A control showing what was loaded is untouched, however it formats the value.
        const QString now = binding.get();
        // If a combo shows "x" for a loaded " x " and is left alone, " x " is written back
        // unchanged.
        FFields.SetText(binding.row, now == binding.shown ? FFields.LoadedText(binding.row) : now);
    }
    // The boxes that help to write a list (components, tasks) write it into its text. While the
    // entries' lists differ and the text is left alone, each box ticked or cleared goes to every
    // entry itself, and the names the others hold stay with them.
    for (const Binding& binding : FBindings)
        if (binding.isWord)
            FFields.SetState(binding.row, !binding.inputAid || FFields.TextLeftMixed(FFields.ParameterOf(binding.row))
                                              ? binding.getState()
                                              : FFields.LoadedState(binding.row));
    TInnoScript* script = Script();
    // BeginEdit and EndEdit bracket the whole store. On an exception EndEdit still runs before the
    // exception is rethrown.
    if (script)
        script->BeginEdit();
    try {
        // First the other entries: their lines keep their number, so the entries under edit are
        // still found where they were.
        if (rename)
            rename->Apply();
        FFields.Store(*FRecords);
    } catch (...) {
        if (script)
            script->EndEdit();
        throw;
    }
    if (script)
        script->EndEdit();
}

void TfrmBaseEdit::Button2Click()
{
    QStringList messages;
    // A value pasted or typed with a line break would split the entry's line.
    for (const Binding& binding : FBindings) {
        if (binding.isWord || !binding.get)
            continue;
        const QString now = binding.get();
        if (now != binding.shown && HoldsLineBreak(now)) {
            messages.append(LineBreakRefusal(QStringLiteral("The \"%1\" value").arg(FFields.ParameterOf(binding.row))));
            break;
        }
    }
    ValidateControls(messages);
    // The name change is worked out only when no message is pending yet.
    std::unique_ptr<TEntryRename> rename = messages.isEmpty() ? NameChange() : nullptr;
    if (rename)
        if (const QString refusal = rename->Refusal(); !refusal.isEmpty())
            messages.append(refusal);
    if (!messages.isEmpty()) {
        // Only the first message is shown, and the dialog stays open.
        TMessageBoxes::Current().Information(this, messages.first());
        return;
    }
    // If the user declines the rename, nothing is saved and the dialog stays open.
    if (rename && !rename->Confirm(this))
        return;
    SaveToRecords(rename.get());
    accept();
}
