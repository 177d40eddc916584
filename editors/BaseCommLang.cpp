/*
 * Builds the editor pages that most entry sections share. The "Common" page holds four version
 * edits and three Pascal routine combos, and the "Language" page holds a check-box list; two
 * subclasses add "Component" and then "Task" pages in the same way. Constructors only lay out
 * widgets. AddFields, run later by the base dialog, binds each control to a parameter: each
 * subclass binds its own page first, then calls its parent's AddFields. The version edits reach
 * MinVersion and OnlyBelowVersion through joinVersions and splitVersions, and ValidateControls
 * adds version-number problems to the base checks.
 */
#include "editors/BaseCommLang.h"

#include "editors/CheckListPanel.h"
#include "editors/FlagCheckBox.h"
#include "editors/InnoMainWindow.h"
#include "editors/KvLookupCombo.h"
#include "editors/SectionNames.h"
#include "model/CompilerRules.h"
#include "model/InnoScript.h"
#include "model/ParameterName.h"
#include "platform/InnoSetupLocations.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// "a,b" from the two edits of a version; an empty edit stands for 0, and 0,0 is no value.
QString joinVersions(const QLineEdit* windows, const QLineEdit* nt)
{
    // Trimming makes an edit that holds only spaces count as empty, so it becomes "0" like a truly
    // empty one.
    QString first = windows->text().trimmed();
    QString second = nt->text().trimmed();
    const QString value = (first.isEmpty() ? QStringLiteral("0") : first) + QLatin1Char(',')
        + (second.isEmpty() ? QStringLiteral("0") : second);
    // With Windows empty and NT "5.0.2195" the result is "0,5.0.2195". With both edits empty,
    // "0,0" becomes an empty string, so the parameter is cleared rather than written as zeros.
    return value == QLatin1String("0,0") ? QString() : value;
}

// This is the inverse of joinVersions. Both edits are cleared first, so a value that fills only
// one half leaves no stale text in the other.
void splitVersions(const QString& value, QLineEdit* windows, QLineEdit* nt)
{
    windows->clear();
    nt->clear();
    // A version without a comma is the Windows NT version, as Inno Setup 6 reads it.
    const QStringList parts = value.contains(QLatin1Char(',')) ? value.split(QLatin1Char(','))
                                                               : QStringList{QString(), value};
    // QStringList::value gives an empty string for a missing index, and parts after the second are
    // ignored. "0" is shown as empty, so "0,5.0.2195" leaves the Windows edit blank, and an empty
    // value (no comma) clears both edits.
    const auto part = [&parts](int i) {
        const QString p = parts.value(i);
        return p == QLatin1String("0") ? QString() : p;
    };
    windows->setText(part(0));
    nt->setText(part(1));
}

// The constructor pairs each arrow button with one version edit and connects its click.
QToolButton* dropButton(const QString& name, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setArrowType(Qt::DownArrow);
    return button;
}

// The combo accepts typed input, so a routine name missing from the list can still be entered;
// AddFields fills the list.
TKvLookupCombo* routineCombo(const QString& name, QWidget* parent)
{
    auto* combo = new TKvLookupCombo(parent);
    combo->setObjectName(name);
    combo->SetAllowInput(true);
    combo->SetMaxItems(100);
    combo->SetDropDownCount(20);
    return combo;
}

} // namespace

// No value is loaded here: binding waits for AddFields, which runs once all subclass pages exist.
// Pages are added as Common, then Language, and subclasses append theirs after.
TfrmBaseCommLang::TfrmBaseCommLang(const TFormContext& context, std::unique_ptr<TInnoSectionList> records,
                                   const TEntryList& entries, QWidget* parent)
    : TfrmBaseEdit(context, std::move(records), entries, parent)
{
    tabFlags = AddPage(QStringLiteral("tabFlags"), QStringLiteral("Common"));
    auto* common = new QVBoxLayout(tabFlags);

    // Row 0 holds headers that each span an edit and its button; rows 1 and 2 are Windows and
    // Windows NT. Columns 1–2 are the minimum, and columns 3–4 are "only below".
    auto* versions = new QGroupBox(QStringLiteral("Version information"), tabFlags);
    auto* grid = new QGridLayout(versions);
    grid->addWidget(new QLabel(QStringLiteral("Min Windows version"), versions), 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Only below version"), versions), 0, 3, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Windows:"), versions), 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("Windows NT:"), versions), 2, 0);
    const auto versionEdit = [versions](const QString& name, const QString& hint) {
        auto* edit = new QLineEdit(versions);
        edit->setObjectName(name);
        edit->setToolTip(hint);
        return edit;
    };
    cbMinWindows = versionEdit(QStringLiteral("cbMinWindows"),
                               QStringLiteral("A minimum Windows version for the entry to be processed."));
    cbMinWindowsNT = versionEdit(QStringLiteral("cbMinWindowsNT"),
                                 QStringLiteral("A minimum windows NT version for the entry to be processed."));
    cbOnlyBelowWindows = versionEdit(QStringLiteral("cbOnlyBelowWindows"),
                                     QStringLiteral("Will only process the entry on Windows versions below this value."));
    cbOnlyBelowWindowsNT = versionEdit(QStringLiteral("cbOnlyBelowWindowsNT"),
                                       QStringLiteral("Will only process the entry on Windows NT versions below this value."));
    // Button pairing: JvSpeedButton2 with cbMinWindows, JvSpeedButton3 with cbOnlyBelowWindows,
    // JvSpeedButton5 with cbMinWindowsNT, and JvSpeedButton4 with cbOnlyBelowWindowsNT.
    JvSpeedButton2 = dropButton(QStringLiteral("JvSpeedButton2"), versions);
    JvSpeedButton5 = dropButton(QStringLiteral("JvSpeedButton5"), versions);
    JvSpeedButton3 = dropButton(QStringLiteral("JvSpeedButton3"), versions);
    JvSpeedButton4 = dropButton(QStringLiteral("JvSpeedButton4"), versions);
    grid->addWidget(cbMinWindows, 1, 1);
    grid->addWidget(JvSpeedButton2, 1, 2);
    grid->addWidget(cbOnlyBelowWindows, 1, 3);
    grid->addWidget(JvSpeedButton3, 1, 4);
    grid->addWidget(cbMinWindowsNT, 2, 1);
    grid->addWidget(JvSpeedButton5, 2, 2);
    grid->addWidget(cbOnlyBelowWindowsNT, 2, 3);
    grid->addWidget(JvSpeedButton4, 2, 4);
    // The boolean picks the Windows or the NT version list. The clicked button is handed on so the
    // selection handlers below can tell which edit to fill.
    for (QToolButton* button : {JvSpeedButton2, JvSpeedButton3})
        connect(button, &QToolButton::clicked, this, [this, button] { PopupVersionMenu(false, button); });
    for (QToolButton* button : {JvSpeedButton5, JvSpeedButton4})
        connect(button, &QToolButton::clicked, this, [this, button] { PopupVersionMenu(true, button); });
    for (QLineEdit* edit : {cbMinWindows, cbMinWindowsNT, cbOnlyBelowWindows, cbOnlyBelowWindowsNT})
        AttachEditMenu(edit);
    common->addWidget(versions);

    auto* pascal = new QGroupBox(QStringLiteral("Pascal scripting"), tabFlags);
    auto* form = new QGridLayout(pascal);
    cbCheck = routineCombo(QStringLiteral("cbCheck"), pascal);
    cbBeforeInstall = routineCombo(QStringLiteral("cbBeforeInstall"), pascal);
    cbAfterInstall = routineCombo(QStringLiteral("cbAfterInstall"), pascal);
    // Each label gets its combo as buddy. DisableInstallRoutines finds the labels to grey out
    // through that buddy.
    const std::pair<const char*, TKvLookupCombo*> rows[] = {
        {"Check:", cbCheck}, {"Before Install:", cbBeforeInstall}, {"After Install:", cbAfterInstall}};
    int row = 0;
    for (const auto& [caption, combo] : rows) {
        auto* label = new QLabel(QString::fromLatin1(caption), pascal);
        label->setBuddy(combo);
        form->addWidget(label, row, 0);
        form->addWidget(combo, row, 1);
        AttachEditMenu(combo);
        ++row;
    }
    common->addWidget(pascal);
    common->addStretch(1);

    // Zero margins let the check-list panel fill the whole tab.
    TabSheet1 = AddPage(QStringLiteral("TabSheet1"), QStringLiteral("Language"));
    auto* languageLayout = new QVBoxLayout(TabSheet1);
    languageLayout->setContentsMargins(0, 0, 0, 0);
    // This panel is built with false, where the component and task panels pass true. Only those
    // two take a text edit from their panel and bind it.
    Languages = new TCheckListPanel(QStringLiteral("Select Languages"), QStringLiteral("ScrollBox1"), false, TabSheet1);
    languageLayout->addWidget(Languages);
}

QString TfrmBaseCommLang::MinVersionText() const
{
    return joinVersions(cbMinWindows, cbMinWindowsNT);
}

void TfrmBaseCommLang::SetMinVersionText(const QString& value)
{
    splitVersions(value, cbMinWindows, cbMinWindowsNT);
}

QString TfrmBaseCommLang::OnlyBelowText() const
{
    return joinVersions(cbOnlyBelowWindows, cbOnlyBelowWindowsNT);
}

void TfrmBaseCommLang::SetOnlyBelowText(const QString& value)
{
    splitVersions(value, cbOnlyBelowWindows, cbOnlyBelowWindowsNT);
}

void TfrmBaseCommLang::AddFields()
{
    // One parameter feeds both edits, so the "several values" placeholder goes on both.
    const auto mixedHint = [](QLineEdit* a, QLineEdit* b, bool mixed) {
        for (QLineEdit* edit : {a, b})
            ShowMixed(edit, mixed);
    };
    // Inno Setup 6 takes no Windows 9x version: its box is offered only to show or empty a value
    // the entries hold.
    const bool modern = platform::IsModernCompiler(Script() ? Script()->InnoSetupDir() : QString());
    // Under a modern compiler the Windows edit stays enabled only while it holds text or the
    // entries differ. A loaded value can then be seen and erased, but a new one cannot be typed.
    // Under other compilers the edit is left as it is.
    const auto offer9x = [modern](QLineEdit* windows, bool mixed) {
        if (modern)
            windows->setEnabled(mixed || !windows->text().isEmpty());
    };
    // Only the Windows-list buttons are hidden; the NT buttons stay.
    for (QToolButton* button : {JvSpeedButton2, JvSpeedButton3})
        button->setVisible(!modern);
    // The setter splits the value before offer9x runs, because offer9x reads the text just set.
    BindValue(Parameter(TParameterName::MinVersion), [this] { return MinVersionText(); },
              [this, mixedHint, offer9x](const QString& value, bool mixed) {
                  SetMinVersionText(value);
                  mixedHint(cbMinWindows, cbMinWindowsNT, mixed);
                  offer9x(cbMinWindows, mixed);
              });
    BindValue(Parameter(TParameterName::OnlyBelowVersion), [this] { return OnlyBelowText(); },
              [this, mixedHint, offer9x](const QString& value, bool mixed) {
                  SetOnlyBelowText(value);
                  mixedHint(cbOnlyBelowWindows, cbOnlyBelowWindowsNT, mixed);
                  offer9x(cbOnlyBelowWindows, mixed);
              });
    // Check offers function names, while BeforeInstall and AfterInstall share one list of
    // procedure names. Without a main window the combos start empty but still take typed names.
    if (IInnoMainWindow* requests = Requests()) {
        for (const QString& name : requests->RequestCheckFunctions())
            cbCheck->AddItem(name);
        const QStringList procedures = requests->RequestCodeProcedures();
        for (TKvLookupCombo* combo : {cbBeforeInstall, cbAfterInstall})
            for (const QString& name : procedures)
                combo->AddItem(name);
    }
    BindText(cbCheck, Parameter(TParameterName::Check));
    BindText(cbBeforeInstall, Parameter(TParameterName::BeforeInstall));
    BindText(cbAfterInstall, Parameter(TParameterName::AfterInstall));
    // Names must be set before BindPanel, which binds one word for each row the panel holds at
    // that moment.
    Languages->SetNames(SectionNames<TInnoScriptLanguage>(Script()));
    BindPanel(Languages, Parameter(TParameterName::Languages), false);
}

// Base checks run first. An empty box means no limit and is skipped. Each filled box is checked on
// its own, with its field caption named in any message.
void TfrmBaseCommLang::ValidateControls(QStringList& messages)
{
    TfrmBaseEdit::ValidateControls(messages);
    const std::pair<const QLineEdit*, const char*> boxes[] = {
        {cbMinWindows, "Min Windows version, Windows"},
        {cbMinWindowsNT, "Min Windows version, Windows NT"},
        {cbOnlyBelowWindows, "Only below version, Windows"},
        {cbOnlyBelowWindowsNT, "Only below version, Windows NT"},
    };
    for (const auto& [box, field] : boxes)
        if (!box->text().trimmed().isEmpty())
            if (const QString problem = compiler_rules::VersionNumberProblem(box->text(), QString::fromLatin1(field));
                !problem.isEmpty())
                messages.append(problem);
}

// Labels are found among tabFlags' children through the buddy set in the constructor, so each
// label greys out with its own combo.
void TfrmBaseCommLang::DisableInstallRoutines()
{
    for (QWidget* field : {static_cast<QWidget*>(cbBeforeInstall), static_cast<QWidget*>(cbAfterInstall)}) {
        field->setEnabled(false);
        for (QLabel* label : tabFlags->findChildren<QLabel*>())
            if (label->buddy() == field)
                label->setEnabled(false);
    }
}

// Row i's name is the word, and the lambdas capture the index, so panel rows must not change after
// binding. inputAid decides in SaveToRecords whether a box's state is written directly or through
// the list text.
void TfrmBaseCommLang::BindPanel(TCheckListPanel* panel, const QString& parameter, bool inputAid)
{
    for (int i = 0; i < panel->Count(); ++i)
        BindWordState(parameter, panel->Name(i), [panel, i] { return panel->State(i); },
                      [panel, i](TInnoPropertyState state) { panel->SetState(i, state); }, inputAid);
}

// The selected action's data holds the version text. A button other than JvSpeedButton2 or
// JvSpeedButton3 changes nothing.
void TfrmBaseCommLang::WindowsVersionSelected(QAction* item, QWidget* button)
{
    if (button == JvSpeedButton2)
        cbMinWindows->setText(item->data().toString());
    else if (button == JvSpeedButton3)
        cbOnlyBelowWindows->setText(item->data().toString());
}

// The same as the Windows handler, but only JvSpeedButton5 and JvSpeedButton4 fill the NT edits.
void TfrmBaseCommLang::WindowsNTVersionSelected(QAction* item, QWidget* button)
{
    if (button == JvSpeedButton5)
        cbMinWindowsNT->setText(item->data().toString());
    else if (button == JvSpeedButton4)
        cbOnlyBelowWindowsNT->setText(item->data().toString());
}

// ---------------------------------------------------------------------------------------------

TfrmBaseCommLangComp::TfrmBaseCommLangComp(const TFormContext& context, std::unique_ptr<TInnoSectionList> records,
                                           const TEntryList& entries, QWidget* parent)
    : TfrmBaseCommLang(context, std::move(records), entries, parent)
{
    // This page is appended after Common and Language, since the base constructor has already run.
    TabSheet2 = AddPage(QStringLiteral("TabSheet2"), QStringLiteral("Component"));
    auto* layout = new QVBoxLayout(TabSheet2);
    layout->setContentsMargins(0, 0, 0, 0);
    ComponentList = new TCheckListPanel(QStringLiteral("Select Components"), QStringLiteral("ScrollBox2"), true, TabSheet2);
    // The panel's own edit serves as the Components text field; it is renamed so it can be found
    // by name.
    edtComponent = ComponentList->Edit();
    edtComponent->setObjectName(QStringLiteral("edtComponent"));
    layout->addWidget(ComponentList);
}

// This page's text and boxes are bound before the shared fields that the base AddFields adds.
void TfrmBaseCommLangComp::AddFields()
{
    BindText(edtComponent, Parameter(TParameterName::Components));
    ComponentList->SetNames(SectionNames<TInnoScriptComponent>(Script()));
    // Passing true means these boxes help write the Components text rather than always writing
    // their own state.
    BindPanel(ComponentList, Parameter(TParameterName::Components), true);
    TfrmBaseCommLang::AddFields();
}

// ---------------------------------------------------------------------------------------------

TfrmBaseCommLangCompTask::TfrmBaseCommLangCompTask(const TFormContext& context,
                                                   std::unique_ptr<TInnoSectionList> records,
                                                   const TEntryList& entries, QWidget* parent)
    : TfrmBaseCommLangComp(context, std::move(records), entries, parent)
{
    // This page comes after Component, because the Comp constructor has already added its page.
    TabSheet3 = AddPage(QStringLiteral("TabSheet3"), QStringLiteral("Task"));
    auto* layout = new QVBoxLayout(TabSheet3);
    layout->setContentsMargins(0, 0, 0, 0);
    TaskList = new TCheckListPanel(QStringLiteral("Select Tasks"), QStringLiteral("ScrollBox3"), true, TabSheet3);
    edtTasks = TaskList->Edit();
    edtTasks->setObjectName(QStringLiteral("edtTasks"));
    layout->addWidget(TaskList);
}

// The Tasks text and boxes are bound first, then the component and shared fields through the
// parent chain.
void TfrmBaseCommLangCompTask::AddFields()
{
    BindText(edtTasks, Parameter(TParameterName::Tasks));
    TaskList->SetNames(SectionNames<TInnoScriptTask>(Script()));
    BindPanel(TaskList, Parameter(TParameterName::Tasks), true);
    TfrmBaseCommLangComp::AddFields();
}
