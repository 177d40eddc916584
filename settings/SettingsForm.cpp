/*
 * Runs the project settings dialog: it shows the directive controls held in FControls, reads the
 * [Setup] lines and a second settings list into them, keeps their enabling rules in step, and
 * writes back only what the user changed. Construction reads each directive's initial value to
 * record FDefaults. Loading happens once, on first show or in WriteSettings, and records
 * FBaseline, the written form of every control after reading the lines. Controls of directives
 * that [Setup] repeats are blanked and never written. WriteSettings checks the other-directives
 * page and every changed control, then sets values into copies of both line lists and stores the
 * results only when nothing failed.
 */
#include "settings/SettingsForm.h"

#include "editors/CompilerFiles.h"
#include "editors/DialogCatalogue.h"
#include "editors/MessageBoxes.h"
#include "model/InnoScript.h"
#include "model/ScriptText.h"
#include "platform/InnoSetupLocations.h"
#include "settings/DirectiveControls.h"
#include "settings/OtherDirectivesPage.h"
#include "catalogue/SetupDirectives.h"
#include "settings/CompoundControls.h"
#include "settings/UninstallIconControl.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QUuid>

namespace {

// The text ShowDisabledExplanation shows in a message box.
const QString kDisabledExplanation = QStringLiteral(
    "Some of the settings are disabled because they appear more than once in your [Setup] section.\r\n\r\n"
    "This is likely due to the use of conditional defines. For example...\r\n\r\n"
    "[Setup]\r\n#if DEMO_VERSION\r\nAppName={#MyAppName} Demo\r\n#else\r\nAppName={#MyAppName}\r\n#endif\r\n\r\n"
    "Corvane is unable to parse the conditional defines before compilation and therefore it thinks you have two "
    "values for the AppName setting.\r\n\r\n"
    "For this reason, Corvane will disable the controls on the Settings screen and not alter these values.");

} // namespace

TfrmSettings::TfrmSettings(const TFormContext& context, QWidget* parent)
    : QDialog(parent)
    , TfrmInnoBase(this, context)
{
    setObjectName(QStringLiteral("frmSettings"));
    setWindowTitle(QStringLiteral("Project Settings"));
    // FModern is set before FollowCatalogue, which reads it.
    FModern = platform::IsModernCompiler(Script() ? Script()->InnoSetupDir() : QString());
    BuildWindow();
    FollowCatalogue();
    // Read ignores the change callback, and each control's Written() after reading its initial
    // value is its default, stored at the same index as the control.
    for (const auto& control : FControls) {
        control->Read(control->Directive().initial);
        FDefaults.append(control->Written());
        control->SetOnChange([this] { ApplyEnablingRules(); });
    }
    ApplyEnablingRules();
    SelectPage(0);
    // The filter is installed on the application so Page Up and Page Down reach eventFilter from
    // any focused widget; eventFilter then keeps only those of this window.
    qApp->installEventFilter(this);
}

TfrmSettings::~TfrmSettings() = default;

void TfrmSettings::FollowCatalogue()
{
    // The script's compiler folder is used, or, when the script gives none, the folder from the
    // preferences.
    QString compilerDir = Script() ? Script()->InnoSetupDir() : QString();
    if (compilerDir.isEmpty())
        compilerDir = compilerfiles::Folder(Preferences());
    const TLanguageCatalogue& catalogue = dialogcatalogue::Of(compilerDir);
    if (const TDirectiveInfo* compression = catalogue.Directive(QStringLiteral("Setup"), QStringLiteral("Compression")))
        static_cast<TCompressionControl*>(Control(QStringLiteral("Compression")))->OfferValues(compression->values);
    // The help file says which directives the compiler ignores and why; without it the directives
    // Inno Setup 6 is known to ignore stand in.
    for (const auto& control : FControls) {
        const TSetupDirective& directive = control->Directive();
        const TDirectiveInfo* info = directive.group == TDirectiveGroup::Setup && catalogue.IsComplete()
            ? catalogue.Directive(QStringLiteral("Setup"), directive.name)
            : nullptr;
        // The catalogue decides only for Setup-group directives and only when it is complete.
        // Otherwise the table's obsolete flag counts, and only for a modern compiler.
        const bool obsolete = info ? info->obsolete : FModern && directive.obsolete;
        if (!obsolete || !control->Label())
            continue;
        FObsolete.insert(directive.name.toLower());
        QString why = info ? info->obsoleteNote : QString();
        if (why.isEmpty())
            why = QStringLiteral("Inno Setup 6 ignores %1.").arg(directive.name);
        // chopped(1) drops the label's last character, so a label ending in ":" keeps a single
        // colon after the note.
        control->Label()->setText(directive.label.chopped(1) + QStringLiteral(" (obsolete):"));
        control->Label()->setToolTip(why);
        control->Row()->setToolTip(why);
    }
}

TDirectiveControl* TfrmSettings::Control(const QString& name) const
{
    // The lookup is by lower-case name, so the case of the name does not matter. Callers that cast
    // the result assume the name exists.
    return FByName.value(name.toLower());
}

bool TfrmSettings::eventFilter(QObject* watched, QEvent* event)
{
    // Page Up and Page Down turn the page wherever the focus is in the window.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()
        && static_cast<QWidget*>(watched)->window() == this) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() == Qt::NoModifier && (key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown)) {
            // Page Up stops at the first page; for Page Down, SelectPage ignores an index past the
            // last page. Returning true keeps the focused widget from handling the key too.
            SelectPage(key->key() == Qt::Key_PageUp ? std::max(0, CurrentPage() - 1) : CurrentPage() + 1);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmSettings::showEvent(QShowEvent* event)
{
    LoadSettings();
    QDialog::showEvent(event);
}

void TfrmSettings::LoadSettings()
{
    // FLoaded makes loading happen once, whether it is started by showing the dialog or by
    // WriteSettings.
    if (FLoaded)
        return;
    FLoaded = true;
    FormShow();
    static_cast<TUninstallIconControl*>(Control(QStringLiteral("UninstallDisplayIcon")))->LoadSection();

    // [Setup] first, then [Corvane_Settings]; a later line overrides an earlier one.
    FSetupLines = TSettingsLines(FCurrentSettings);
    const TSettingsLines corvane(FCorvaneSettings);
    // Each later Read overwrites an earlier one, so a directive found in both lists shows its
    // value from the second list. The cast gives the initializer list a single element type.
    for (const TSettingsLines* lines : {static_cast<const TSettingsLines*>(&FSetupLines), &corvane}) {
        for (int start : lines->Starts()) {
            const QString line = lines->Text(start);
            const QString name = DirectiveNameOf(line);
            if (name.isEmpty())
                continue;
            if (TDirectiveControl* control = Control(name))
                control->Read(DirectiveValueOf(line));
        }
    }
    // The baseline is taken after every line has been read, so WriteSettings treats any differing
    // Written() value as a user change.
    FBaseline.clear();
    for (const auto& control : FControls)
        FBaseline.append(control->Written());
    DetectRepeatedDirectives();
    ApplyEnablingRules();
    // The page loads the same FSetupLines that WriteSettings copies, so its stored line starts
    // match the copy it writes into.
    OtherDirectives->Load(FSetupLines);
}

void TfrmSettings::DetectRepeatedDirectives()
{
    FDisabledControls.clear();
    for (const auto& control : FControls) {
        const TSetupDirective& directive = control->Directive();
        // Only Setup-group directives are checked, and a name set more than once blanks its
        // control.
        if (directive.group == TDirectiveGroup::Setup && FSetupLines.Count(directive.name) > 1) {
            control->Blank();
            FDisabledControls.insert(directive.name.toLower());
        }
    }
    lblDisabledSettings->setVisible(!FDisabledControls.isEmpty());
    // Button1 follows whether the AppID control is blanked.
    Button1->setEnabled(!Control(QStringLiteral("AppID"))->Blanked());
}

bool TfrmSettings::Checked(const QString& flag) const
{
    // The named control must be a TFlagControl, as the cast is not checked.
    return static_cast<const TFlagControl*>(Control(flag))->Checked();
}

void TfrmSettings::ApplyEnablingRules()
{
    const auto enable = [this](std::initializer_list<const char*> names, bool enabled) {
        for (const char* name : names)
            Control(QString::fromLatin1(name))->SetEnabled(enabled);
    };
    enable({"WindowShowCaption", "WindowStartMaximized", "WindowResizable", "BackColor", "BackColor2",
            "BackColorDirection"},
           Checked(QStringLiteral("WindowVisible")));
    enable({"DefaultDirName", "UsePreviousAppDir", "DisableDirPage", "AllowRootDirectory", "AllowUNCPath",
            "EnableDirDoesntExistWarning", "DirExistsWarning", "AppendDefaultDirName"},
           Checked(QStringLiteral("CreateAppDir")));

    auto* compression = static_cast<TCompressionControl*>(Control(QStringLiteral("Compression")));
    const bool compressed = compression->Method() != QLatin1String("none");
    enable({"SolidCompression", "InternalCompressLevel", "CompressionThreads"}, compressed);
    compression->SetLevelEnabled(compressed);

    const bool spanning = Checked(QStringLiteral("DiskSpanning"));
    enable({"DiskClusterSize", "ReserveBytes", "DiskSliceSize", "SlicesPerDisk"}, spanning);
    JvSpeedButton1->setEnabled(spanning);

    const bool noReadyPage = Checked(QStringLiteral("DisableReadyPage"));
    const bool noReadyMemo = Checked(QStringLiteral("DisableReadyMemo"));
    enable({"DisableReadyMemo"}, !noReadyPage);
    enable({"AlwaysShowDirOnReadyPage", "AlwaysShowGroupOnReadyPage"}, !noReadyPage && !noReadyMemo);

    // Any written value other than "yes" (ignoring case) counts as showing the group page, so "no"
    // and an empty value both enable these controls.
    const bool groupPage =
        Control(QStringLiteral("DisableProgramGroupPage"))->Written().compare(QLatin1String("yes"), Qt::CaseInsensitive) != 0;
    enable({"AllowNoIcons", "AlwaysUsePersonalGroup", "DefaultGroupName", "AppendDefaultGroupName"}, groupPage);

    const bool uninstallable = Checked(QStringLiteral("Uninstallable"));
    // Every control on the Uninstall page except Uninstallable itself follows that flag.
    for (const auto& control : FControls)
        if (control->Directive().page == QLatin1String("Uninstall") && control->Directive().name != QLatin1String("Uninstallable"))
            control->SetEnabled(uninstallable);

    enable({"UsePreviousUserInfo", "DefaultUserInfoName", "DefaultUserInfoOrg", "DefaultUserInfoSerial"},
           Checked(QStringLiteral("UserInfoPage")));

    // What the compiler ignores is offered only to change or remove a line the script holds.
    for (const auto& control : FControls)
        if (FObsolete.contains(control->Directive().name.toLower()))
            control->SetEnabled(FSetupLines.Count(control->Directive().name) > 0);
}

void TfrmSettings::SelectTab(const QString& caption)
{
    // An unknown caption selects no page, so ExecuteSettings may pass any page name.
    const int index = int(SettingsPageCaptions().indexOf(caption));
    if (index >= 0)
        SelectPage(index);
}

int TfrmSettings::CurrentPage() const
{
    return PageControl1->currentIndex();
}

void TfrmSettings::SelectPage(int index)
{
    // Out-of-range indices are ignored; the list row and the stacked page are kept at the same
    // index.
    if (index < 0 || index >= PageControl1->count())
        return;
    JvImageListBox1->setCurrentRow(index);
    PageControl1->setCurrentIndex(index);
}

void TfrmSettings::ShowDisabledExplanation()
{
    TMessageBoxes::Current().Information(this, kDisabledExplanation);
}

void TfrmSettings::GenerateAppId()
{
    QLineEdit* edit = static_cast<TTextControl*>(Control(QStringLiteral("AppID")))->Edit();
    // A non-empty ID is replaced only after the user answers Yes.
    if (!TrimText(edit->text()).isEmpty()
        && TMessageBoxes::Current().Question(this,
                                             QStringLiteral("An Application ID already exists... \r\n\r\n"
                                                            "Are you sure you wish to generate a new ID?"),
                                             TMessageBoxes::YesNo)
               != TMessageBoxes::Yes)
        return;
    // Two opening braces: Inno Setup reads "{{" as one literal brace.
    edit->setText(QLatin1Char('{') + QUuid::createUuid().toString(QUuid::WithBraces).toUpper());
}

void TfrmSettings::WindowsVersionSelected(QAction* item, QWidget* button)
{
    // The chosen item's data is offered to each version-pair control until one accepts it for this
    // button.
    for (const auto& control : FControls)
        if (auto* pair = dynamic_cast<TVersionPairControl*>(control.get()))
            if (pair->VersionChosen(button, item->data().toString()))
                return;
}

void TfrmSettings::WindowsNTVersionSelected(QAction* item, QWidget* button)
{
    WindowsVersionSelected(item, button);
}

bool TfrmSettings::WriteSettings()
{
    // Loading first gives a dialog that was never shown its baseline and lines.
    LoadSettings();
    const QString problem = OtherDirectives->Check();
    if (!problem.isEmpty()) {
        SelectTab(OtherDirectivesPage());
        TMessageBoxes::Current().Error(this, problem);
        return false;
    }
    // Work is done on copies, so a failed check leaves FCurrentSettings and FCorvaneSettings
    // unchanged.
    TSettingsLines setup = FSetupLines;
    TSettingsLines corvane(FCorvaneSettings);
    for (size_t i = 0; i < FControls.size(); ++i) {
        const TSetupDirective& directive = FControls[i]->Directive();
        const bool inSetup = directive.group == TDirectiveGroup::Setup;
        if (inSetup && FDisabledControls.contains(directive.name.toLower()))
            continue;
        // Nothing the user did not change is written, so values the controls cannot show and
        // spellings of the script's own stay as they are.
        const QString value = FControls[i]->Written();
        if (value == FBaseline[int(i)])
            continue;
        QString problem = LineBreakProblem(directive.name, value);
        if (problem.isEmpty())
            problem = FControls[i]->Problem();
        if (!problem.isEmpty()) {
            SelectTab(directive.page);
            FControls[i]->Row()->setFocus();
            TMessageBoxes::Current().Error(this, problem);
            return false;
        }
        TSettingsLines& lines = inSetup ? setup : corvane;
        // A directive with no line of its own is not added when its new value equals its default,
        // ignoring case.
        if (lines.IndexOf(directive.name) < 0 && value.compare(FDefaults[int(i)], Qt::CaseInsensitive) == 0)
            continue;
        lines.SetValue(directive.name, value);
    }
    // The other-directives rows go into the same copy after the controls' values.
    OtherDirectives->WriteInto(setup);
    FCurrentSettings = setup.Result();
    FCorvaneSettings = corvane.Result();
    return true;
}

int ExecuteSettings(const TFormContext& context, QStringList& setupLines, QStringList& corvaneLines,
                    const QString& page, QWidget* parent)
{
    TfrmSettings dialog(context, parent);
    dialog.SetCurrentSettings(setupLines);
    dialog.SetCorvaneSettings(corvaneLines);
    dialog.SelectTab(page);
    const int result = dialog.exec();
    // The caller's lists are replaced only when the dialog was accepted; the exec result is
    // returned either way.
    if (result == QDialog::Accepted) {
        setupLines = dialog.CurrentSettings();
        corvaneLines = dialog.CorvaneSettings();
    }
    return result;
}
