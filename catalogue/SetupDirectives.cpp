/*
 * Holds the fixed table of the [Setup] directives the settings dialog edits. BuildTable builds it
 * once, page by page, SetupDirectives hands it out, and DirectiveIndex finds a row by name without
 * regard to letter case. Each row carries its page caption, control object name, label, value
 * kind, starting value and choices. The obsolete marks and the group of the two log-file rows are
 * set only after every row has been added. NumberLimits, LineBreakProblem, CompressionLevels and
 * the page caption lists supply the ranges, messages and lists that go with the table.
 */
#include "catalogue/SetupDirectives.h"

#include "model/ScriptText.h"
#include "model/SectionListItem.h"

#include <QHash>

namespace {

using K = TDirectiveKind;

// Directives Inno Setup 6 ignores as obsolete.
const QStringList kObsolete{QStringLiteral("WizardImageBackColor"), QStringLiteral("WindowShowCaption"),
                            QStringLiteral("WindowStartMaximized"), QStringLiteral("WindowResizable"),
                            QStringLiteral("WindowVisible"),        QStringLiteral("BackColorDirection"),
                            QStringLiteral("BackColor"),            QStringLiteral("BackColor2"),
                            QStringLiteral("ShowUndisplayableLanguages")};

// The values of a directive that also takes "auto". DisableDirPage, DirExistsWarning,
// ShowLanguageDialog and DisableProgramGroupPage share it.
const QStringList kYesNoAuto{QStringLiteral("yes"), QStringLiteral("no"), QStringLiteral("auto")};

// Rows are appended in the order the dialog produces them. Each row is tagged with whatever
// caption page holds at the time of its add call, so every add after a page assignment lands on
// that page.
QList<TSetupDirective> BuildTable()
{
    QList<TSetupDirective> t;
    QString page;
    // Takes control before label, while the row stores label before control. choices defaults to
    // none, and group, obsolete and hint keep their defaults unless they are set on a row
    // afterwards.
    const auto add = [&](const char* name, const char* control, const char* label, K kind, const char* initial,
                         const QStringList& choices = {}) {
        t.append({page, QString::fromLatin1(name), QString::fromLatin1(label), QString::fromLatin1(control), kind,
                  QString::fromLatin1(initial), choices});
    };
    // Flag rows start from "true" or "false", the form a check box writes back.
    const char* yes = "true";
    const char* no = "false";

    page = QStringLiteral("Appearance");
    // Empty: Inno Setup 6 draws its own built-in images.
    add("WizardImageFile", "edtAppearenceNormalImage", "Normal image:", K::File, "");
    add("WizardSmallImageFile", "edtAppearenceSmallImage", "Small image:", K::File, "");
    add("WizardImageBackColor", "edtAppearenceBackgroundColour", "Background colour:", K::Colour, "$00400000");
    add("WizardImageStretch", "cbAppearenceStretchImage", "Stretch wizard image:", K::Flag, yes);
    add("WindowShowCaption", "cbAppearenceShowWindowCaption", "Show window caption:", K::Flag, yes);
    add("WindowStartMaximized", "cbAppearenceStartMaximized", "Start maximized:", K::Flag, yes);
    add("WindowResizable", "cbAppearenceResizableWindow", "Resizable window:", K::Flag, yes);
    add("WindowVisible", "cbAppearenceWindowVisible", "Window visible:", K::Flag, no);
    add("BackColorDirection", "edtAppearenceDirection", "Direction:", K::Direction, "toptobottom");
    add("BackColor", "edtColor1", "Color 1:", K::Colour, "clBlue");
    add("BackColor2", "edtColor2", "Color 2:", K::Colour, "clBlack");
    add("SetupIconFile", "edtAppearenceIcon", "Installation Icon:", K::File, "");

    page = QStringLiteral("Application Details");
    add("AppCopyright", "edtAppDetailsCopyright", "Application copyright:", K::Text, "");
    add("AppName", "edtAppDetailsAppName", "Application name:", K::Text, "");
    add("AppVerName", "edtAppDetailsVersion", "Version:", K::Text, "");
    add("ChangesAssociations", "cbAppDetailsChangesAssociations", "Changes associations", K::Flag, no);
    add("Password", "edtAppDetailsPassword", "Password:", K::Text, "");
    add("AppMutex", "edtAppDetailsMutex", "Application mutex:", K::Text, "");
    add("ExtraDiskSpaceRequired", "edtAppDetailsExtraSpace", "Extra space required:", K::Number, "0");
    add("AlwaysRestart", "cbAppDetailsAlwaysRestart", "Always restart", K::Flag, no);
    add("RestartIfNeededByRun", "cbAppDetailsRestartIfNeededByRun", "Restart if needed by Run", K::Flag, yes);
    // "lowest" is Inno Setup 6's value for installs without administrative rights.
    add("PrivilegesRequired", "edtAppDetailsPrivileges", "Privileges required:", K::Choice, "admin",
        {QStringLiteral("none"), QStringLiteral("poweruser"), QStringLiteral("admin"), QStringLiteral("lowest")});
    add("AllowCancelDuringInstall", "cbAppDetailsAllowCancel", "Allow cancel during install", K::Flag, yes);
    add("TimeStampsInUTC", "cbAppDetailsUTCTimes", "Time stamps in UTC", K::Flag, no);
    add("TimeStampRounding", "edtAppDetailsTimeRounding", "Time stamp rounding:", K::Number, "2");
    add("TouchDate", "edtAppDetailsTouchDate", "Touch date:", K::Text, "current");
    add("TouchTime", "edtAppDetailsTouchTime", "Touch time:", K::Text, "current");
    add("ChangesEnvironment", "cbAppDetailsChangesEnvVars", "Changes environment variables", K::Flag, no);

    page = QStringLiteral("Application Directory");
    add("CreateAppDir", "cbAppDirCreateDir", "Create directory:", K::Flag, yes);
    add("UsePreviousAppDir", "cbAppDirUsePrevDir", "Use previous directory:", K::Flag, yes);
    // A Choice row built from kYesNoAuto offers yes, no and auto, and this one starts from "auto".
    add("DisableDirPage", "cbAppDirDisableDirPage", "Disable directory page:", K::Choice, "auto", kYesNoAuto);
    // The compiler has no default and refuses a script without one: the edit starts empty (a
    // value shown there would read as set), with the usual form as its hint.
    add("DefaultDirName", "edtAppDirDirectoryName", "Default directory name:", K::Text, "");
    // Sets the hint of the row just added, so it must stay directly after the DefaultDirName add.
    // Anywhere else it would land on another directive.
    t.last().hint = QStringLiteral("{autopf}\\My Program");
    add("EnableDirDoesntExistWarning", "cbAppDirDoesntExistWarning", "Dir doesn't exist warning:", K::Flag, no);
    add("AllowRootDirectory", "cbAppDirAllowRootDir", "Allow root directory:", K::Flag, no);
    add("DirExistsWarning", "edtAppDirExistsWarning", "Directory exists warning:", K::Choice, "auto", kYesNoAuto);
    add("AllowUNCPath", "cbAppDirAllowUncPath", "Allow UNC path:", K::Flag, yes);
    add("AppendDefaultDirName", "cbAppDirAppendDirName", "Append default dir name:", K::Flag, yes);

    page = QStringLiteral("Compiler Settings");
    add("UseSetupLdr", "cbCompilerUseLoader", "Use setup loader:", K::Flag, yes);
    add("Encryption", "cbCompilerEncryption", "Encryption:", K::Flag, no);
    add("OutputDir", "edtCompilerOutputDir", "Output directory:", K::Folder, "");
    add("SourceDir", "edtCompilerSourceDir", "Source directory:", K::Folder, "");
    add("OutputBaseFilename", "edtCompilerOutputFilename", "Output base filename:", K::Text, "mysetup");
    add("MergeDuplicateFiles", "cbCompilerMergeFiles", "Merge duplicate files:", K::Flag, yes);
    add("OutputManifestFile", "edtCompilerOutputManifest", "Output manifest file:", K::File, "");
    add("SetupLogging", "cbCompilerLogging", "Setup Logging:", K::Flag, no);
    add("SignTool", "edtCompilerSignTool", "Sign Tool:", K::Text, "");
    add("AppID", "edtCompilerAppID", "Application ID Value:", K::Text, "");

    page = QStringLiteral("Compression");
    add("SolidCompression", "cbCompressionSolid", "Solid Compression:", K::Flag, no);
    // Its choices list only the methods. The level after the "/" in "lzma2/Max" is a named level
    // or a number, as the Compression kind describes.
    add("Compression", "edtCompressionMethod", "Compression method:", K::Compression, "lzma2/Max",
        {QStringLiteral("zip"), QStringLiteral("bzip"), QStringLiteral("lzma"), QStringLiteral("lzma2"), QStringLiteral("none")});
    // CompressionLevels is defined below and builds its list on its first call, so this row offers
    // Fast through Ultra64.
    add("InternalCompressLevel", "edtCompressionInternal", "Internal compression:", K::Choice, "Normal", CompressionLevels());
    add("CompressionThreads", "edtCompressionThreads", "Compression threads:", K::Text, "auto");

    page = QStringLiteral("Disk Spanning");
    add("DiskSpanning", "cbSpanning", "Disk Spanning:", K::Flag, no);
    add("DiskClusterSize", "edtSpanningClusterSize", "Disk cluster size:", K::Number, "512");
    add("ReserveBytes", "edtSpanningReserveBytes", "Reserve bytes:", K::Number, "0");
    // Starts at the largest slice size NumberLimits allows (2100000000). The other disk spanning
    // numbers also start within their limits: 512 in 1..32768, 0 in 0 upward, and 1 in 1..26.
    add("DiskSliceSize", "edtSpanningSliceSize", "Disk slice size:", K::Number, "2100000000");
    add("SlicesPerDisk", "edtSpanningSlicesPerDisk", "Slices per disk:", K::Number, "1");

    page = QStringLiteral("Installation Pages");
    // Starts at "yes", while the other rows built from kYesNoAuto start at "auto".
    add("ShowLanguageDialog", "edtPagesLanguageDialog", "Display language dialog:", K::Choice, "yes", kYesNoAuto);
    add("LanguageDetectionMethod", "edtPagesLanguageDetection", "Language detection:", K::Choice, "uilanguage",
        {QStringLiteral("uilanguage"), QStringLiteral("locale"), QStringLiteral("none")});
    add("DisableStartupPrompt", "cbPagesDisableStartupPrompt", "Disable startup prompt:", K::Flag, yes);
    add("DisableWelcomePage", "cbPagesDisableWelcomePage", "Disable welcome page:", K::Flag, yes);
    add("DisableFinishedPage", "cbPagesDisableFinished", "Disable finished page:", K::Flag, no);
    add("AlwaysShowComponentsList", "cbPagesShowComponents", "Always show components:", K::Flag, yes);
    add("ShowComponentSizes", "cbPagesShowCompSizes", "Show component sizes:", K::Flag, yes);
    add("FlatComponentsList", "cbPagesFlatCompList", "Flat components list:", K::Flag, yes);
    add("UsePreviousSetupType", "cbPagesUsePrevType", "Use previous setup type:", K::Flag, yes);
    add("UsePreviousTasks", "cbPagesUsePrevTasks", "Use previous tasks:", K::Flag, yes);
    add("ShowTasksTreeLines", "cbPagesShowTaskTree", "Show tasks tree lines:", K::Flag, no);
    add("TerminalServicesAware", "cbPagesTermServAware", "Terminal services aware:", K::Flag, yes);
    add("ShowUndisplayableLanguages", "cbPagesUndisplayable", "Undisplayable languages:", K::Flag, no);
    add("DisableReadyMemo", "cbPagesDisableReadyMemo", "Disable ready memo:", K::Flag, no);
    add("DisableReadyPage", "cbPagesDisableReadyPage", "Disable ready page:", K::Flag, no);
    add("AlwaysShowDirOnReadyPage", "cbPagesShowDirOnReady", "Show dir on ready page:", K::Flag, no);
    add("AlwaysShowGroupOnReadyPage", "cbPagesShowGroupOnReady", "Show group on ready page:", K::Flag, no);

    page = QStringLiteral("Program Group");
    add("DisableProgramGroupPage", "cbGroupDisableGroup", "Disable program group page:", K::Choice, "auto", kYesNoAuto);
    add("UsePreviousGroup", "cbGroupUsePrevious", "Use previous group:", K::Flag, yes);
    add("AllowNoIcons", "cbGroupAllowNoIcons", "Allow no icons:", K::Flag, no);
    add("AlwaysUsePersonalGroup", "cbGroupUsePersonal", "Always use personal group:", K::Flag, no);
    add("DefaultGroupName", "edtGroupDefaultName", "Default group name:", K::Text, "");
    add("AppendDefaultGroupName", "cbGroupAppendDefaultName", "Append default group name:", K::Flag, yes);

    page = QStringLiteral("System Requirements");
    // The initial "," is the pair with both halves empty, one half for each of the two edits.
    add("MinVersion", "cbMinWindows", "Minimum Windows version", K::VersionPair, ",");
    add("OnlyBelowVersion", "cbOnlyBelowWindows", "Only below version", K::VersionPair, ",");
    add("ArchitecturesAllowed", "Edit1", "Architectures allowed:", K::Text, "");
    add("ArchitecturesInstallIn64BitMode", "Edit2", "Architectures install in 64bit mode:", K::Text, "");

    page = QStringLiteral("Uninstall");
    add("Uninstallable", "cbUninsEnabled", "Uninstallable:", K::Flag, yes);
    add("CreateUninstallRegKey", "cbUninsCreateRegKey", "Create uninstall registry key", K::Flag, yes);
    add("UninstallLogMode", "edtUninsLogMode", "Log mode:", K::Choice, "append",
        {QStringLiteral("append"), QStringLiteral("new"), QStringLiteral("overwrite")});
    add("UninstallFilesDir", "edtUninsFilesDir", "Uninstall files dir:", K::Text, "");
    add("UpdateUninstallLogAppName", "cbUninsUpdateLogAppName", "Update uninstall log AppName:", K::Flag, yes);
    add("UninstallRestartComputer", "cbUninsRestart", "Restart computer:", K::Flag, no);
    add("UninstallDisplayName", "edtUninsDisplayName", "Display name:", K::Text, "");
    add("AppPublisher", "edtUninsPublisher", "Publisher:", K::Text, "");
    add("AppPublisherURL", "edtUninsPublisherURL", "Publisher URL:", K::Text, "");
    add("AppSupportURL", "edtUninsSupportURL", "Support URL:", K::Text, "");
    add("AppUpdatesURL", "edtUninsUpdatesURL", "Updates URL:", K::Text, "");
    add("AppVersion", "edtUninsVersion", "Version:", K::Text, "");
    add("AppModifyPath", "edtUninsModifyPath", "Modify path", K::Text, "");
    add("AppComments", "edtUninsComments", "Comments:", K::Text, "");
    add("AppContact", "edtUninsContact", "Contact:", K::Text, "");
    add("AppReadmeFile", "edtUninsReadme", "Readme file:", K::Text, "");
    add("AppSupportPhone", "edtUninsPhone", "Phone:", K::Text, "");
    add("UninstallDisplayIcon", "edtUninsIcon", "Icon:", K::UninstallIcon, "");

    page = QStringLiteral("User Information");
    add("UserInfoPage", "cbUserInfoPage", "User info page:", K::Flag, no);
    add("UsePreviousUserInfo", "cbUserUsePrevInfo", "Use previous user info:", K::Flag, yes);
    add("DefaultUserInfoName", "edtUserDefaultName", "Default user info name:", K::Text, "{sysuserinfoname}");
    add("DefaultUserInfoOrg", "edtUserDefaultOrg", "Default user info organisation:", K::Text, "{sysuserinfoorg}");
    add("DefaultUserInfoSerial", "edtUserDefaultSerial", "Default user info serial:", K::Text, "");

    page = QStringLiteral("Version Information");
    add("VersionInfoVersion", "edtVersionVersion", "Version:", K::Text, "");
    add("VersionInfoCompany", "edtVersionCompany", "Company:", K::Text, "");
    add("VersionInfoDescription", "edtVersionDescription", "Description:", K::Text, "");
    add("VersionInfoTextVersion", "edtVersionTextVersion", "Text version:", K::Text, "");
    add("VersionInfoCopyright", "edtVersionCopyright", "Copyright:", K::Text, "");
    add("VersionInfoProductName", "edtVersionProduct", "Product name:", K::Text, "");
    add("VersionInfoProductVersion", "edtVersionProductVersion", "Product version:", K::Text, "");

    page = QStringLiteral("Log File");
    add("LogFile", "edtLogFileName", "Filename:", K::File, "");
    add("LogFileOverwrite", "cbLogOverwrite", "Log Method:", K::LogMethod, "true");
    // Moves only the last two rows, LogFile and LogFileOverwrite, into the program's own group.
    // This depends on them being added last: a row appended after them would change which two are
    // moved.
    t[t.size() - 1].group = t[t.size() - 2].group = TDirectiveGroup::CorvaneSettings;
    // Marks a row obsolete only when its name matches a kObsolete entry exactly, letter case
    // included. All nine obsolete names must therefore be spelled as in the add calls above.
    for (TSetupDirective& directive : t)
        directive.obsolete = kObsolete.contains(directive.name);
    return t;
}

} // namespace

const QList<TSetupDirective>& SetupDirectives()
{
    // Built on the first call and kept for the rest of the run. Function-local static
    // initialisation runs once even with concurrent first callers, so the returned reference stays
    // valid throughout.
    static const QList<TSetupDirective> table = BuildTable();
    return table;
}

int DirectiveIndex(const QString& name)
{
    // Maps each lower-cased name to its row index, built once from the table. A second row with
    // the same lower-cased name would replace the first row's index.
    static const QHash<QString, int> byName = [] {
        QHash<QString, int> result;
        const QList<TSetupDirective>& table = SetupDirectives();
        for (int i = 0; i < table.size(); ++i)
            result.insert(table[i].name.toLower(), i);
        return result;
    }();
    // Trims the argument with TrimText and lowers it to match the keys, so "AppName" and "appname"
    // find the same row. An unknown name yields -1.
    return byName.value(TrimText(name).toLower(), -1);
}

TNumberLimits NumberLimits(const QString& name)
{
    // Only these five Number directives have bounds, and the keys are in lower case.
    // ExtraDiskSpaceRequired is a Number row but is not listed here.
    static const QHash<QString, TNumberLimits> limits{
        {QStringLiteral("timestamprounding"), {0, 60}},
        {QStringLiteral("diskclustersize"), {1, 32768}},
        {QStringLiteral("reservebytes"), {0, std::numeric_limits<qint32>::max()}},
        {QStringLiteral("diskslicesize"), {262144, 2100000000}},
        {QStringLiteral("slicesperdisk"), {1, 26}},
    };
    // Lowers the name but does not trim it, unlike DirectiveIndex. An unlisted name gets a default
    // TNumberLimits, 0 up to the largest qint64. So "ExtraDiskSpaceRequired" takes any
    // non-negative value, while "SlicesPerDisk" gives {1, 26}.
    return limits.value(name.toLower());
}

QString LineBreakProblem(const QString& directive, const QString& text)
{
    // With no line break in the text the result is an empty string, which is the no-problem
    // answer.
    if (!HoldsLineBreak(text))
        return {};
    // %1 becomes the directive's name, as in "The AppName value holds a line break. ...".
    return QStringLiteral("The %1 value holds a line break. A directive is one line of the script, so its value cannot "
                          "hold one: remove the line break.")
        .arg(directive);
}

const QStringList& CompressionLevels()
{
    // Runs from Fast to Ultra64. "Normal", InternalCompressLevel's starting value, and "Max", the
    // level in Compression's "lzma2/Max", are both in it.
    static const QStringList levels{QStringLiteral("Fast"), QStringLiteral("Normal"), QStringLiteral("Max"),
                                    QStringLiteral("Ultra"), QStringLiteral("Ultra64")};
    return levels;
}

QString OtherDirectivesPage()
{
    // The caption of the page for [Setup] lines that no table row handles. No row in BuildTable
    // uses it, and SettingsPageCaptions lists it last.
    return QStringLiteral("Other Directives");
}

const QStringList& SettingsPageCaptions()
{
    // Every caption but the last is spelled exactly like a page assigned in BuildTable. The order
    // differs from the table's: "Log File" follows "Installation Pages" here though its rows are
    // built last, so navigation order comes from this list.
    static const QStringList captions{
        QStringLiteral("Appearance"), QStringLiteral("Application Details"), QStringLiteral("Application Directory"),
        QStringLiteral("Compiler Settings"), QStringLiteral("Compression"), QStringLiteral("Disk Spanning"),
        QStringLiteral("Installation Pages"), QStringLiteral("Log File"), QStringLiteral("Program Group"),
        QStringLiteral("System Requirements"), QStringLiteral("Uninstall"), QStringLiteral("User Information"),
        QStringLiteral("Version Information"), OtherDirectivesPage()};
    return captions;
}
