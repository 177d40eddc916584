#include "preferences/InnoPreferences.h"

#include "platform/CommaText.h"
#include "platform/CorvaneError.h"
#include "platform/DataFolder.h"
#include "platform/IniDocument.h"
#include "platform/InnoSetupLocations.h"
#include "preferences/SecretStore.h"

namespace {

const QString kSettings = QStringLiteral("settings");
const QString kInnoEditor = QStringLiteral("inno_editor");
const QString kPascalEditor = QStringLiteral("pascal_editor");
const QString kProxy = QStringLiteral("proxy");
const QString kView = QStringLiteral("view");
const QString kPasswordKey = QStringLiteral("proxy password");
constexpr int kMaxRecentFiles = 10;

bool isBlank(const QString& s)
{
    for (QChar c : s)
        if (c.unicode() > 32)
            return false;
    return true;
}

} // namespace

QString TInnoPreferences::DefaultFile()
{
    return platform::CommonAppData() + QLatin1String("settings.ini");
}

void TInnoPreferences::LoadPreferences(const QString& file)
{
    const TIniDocument ini = TIniDocument::FromFileIfExists(file);
    LoadFromIni(ini);
    if (ini.Value(kProxy, QStringLiteral("password")).isEmpty()) {
        FProxyPassword = secrets::ReadSecret(kPasswordKey);
        FStoredPassword = FProxyPassword;
        return;
    }
    // A password in the clear (an older file): the next save empties the key.
    StoreClearPassword();
}

void TInnoPreferences::ImportFromIni(const TIniDocument& ini)
{
    LoadFromIni(ini);
    if (!ini.Value(kProxy, QStringLiteral("password")).isEmpty())
        StoreClearPassword();
}

void TInnoPreferences::StoreClearPassword()
{
    try {
        secrets::WriteSecret(kPasswordKey, FProxyPassword);
        FStoredPassword = FProxyPassword;
    } catch (const ECorvaneError&) {
    }
}

void TInnoPreferences::SavePreferences(const QString& file)
{
    TIniDocument ini = TIniDocument::FromFileIfExists(file);
    SaveToIni(ini);
    ini.SaveToFile(file);
    if (FProxyPassword != FStoredPassword) {
        secrets::WriteSecret(kPasswordKey, FProxyPassword);
        FStoredPassword = FProxyPassword;
    }
}

void TInnoPreferences::LoadFromIni(const TIniDocument& ini)
{
    FCompilerDir = ini.Value(kSettings, QStringLiteral("compiler_dir"));
    FFontName = ini.Value(kSettings, QStringLiteral("font_name"), QStringLiteral("Courier New"));
    FFontSize = ini.ReadInteger(kSettings, QStringLiteral("font_size"), 9);
    FListViewFontSize = ini.ReadInteger(kSettings, QStringLiteral("list_view_font_size"), 8);
    FOpenLastProject = ini.ReadBool(kSettings, QStringLiteral("open_last_project"), false);
    FTabIndent = ini.ReadInteger(kSettings, QStringLiteral("tab_indent"), 2);
    FTabsToSpaces = ini.ReadBool(kSettings, QStringLiteral("tabs_to_spaces"), true);
    FTabPosition = ini.Value(kSettings, QStringLiteral("tab_position"), QStringLiteral("Below Script"));
    FInnoColorBackground = ini.ReadInteger(kInnoEditor, QStringLiteral("background"), kSystemWindowColor);
    FInnoColorActive = ini.ReadInteger(kInnoEditor, QStringLiteral("active_line"), kDefaultActiveLineColor);
    FPascalColorBackground = ini.ReadInteger(kPascalEditor, QStringLiteral("background"), kSystemWindowColor);
    FPascalColorActive = ini.ReadInteger(kPascalEditor, QStringLiteral("active_line"), kDefaultActiveLineColor);
    FRecentFiles = platform::FromCommaText(ini.Value(kSettings, QStringLiteral("recent_files")));
    FStartupSection = ini.Value(kSettings, QStringLiteral("startup_section"));
    FProxyBasicAuth = ini.ReadBool(kProxy, QStringLiteral("basic_auth"), false);
    FProxyServer = ini.Value(kProxy, QStringLiteral("server"));
    FProxyPort = ini.ReadInteger(kProxy, QStringLiteral("port"), 0);
    FProxyUsername = ini.Value(kProxy, QStringLiteral("username"));
    FUpdateServer = ini.Value(kProxy, QStringLiteral("update_server"));
    FInProcessSync = ini.ReadBool(kSettings, QStringLiteral("in_process_sync"), true);
    FCompilerCheck = ini.ReadBool(kSettings, QStringLiteral("compiler_check"), true);
    FUnusedNameHints = ini.ReadBool(kSettings, QStringLiteral("unused_name_hints"), true);
    FTheme = ini.Value(kView, QStringLiteral("theme"), QStringLiteral("System"));
    FFolding = ini.ReadBool(kView, QStringLiteral("folding"), true);
    FWordWrap = ini.ReadBool(kView, QStringLiteral("word_wrap"), false);
    FShowWhitespace = ini.ReadBool(kView, QStringLiteral("show_whitespace"), false);
    FShowLineEnds = ini.ReadBool(kView, QStringLiteral("show_line_ends"), false);
    FIndentationGuides = ini.ReadBool(kView, QStringLiteral("indentation_guides"), true);
    FHighlightOccurrences = ini.ReadBool(kView, QStringLiteral("highlight_occurrences"), true);
    FBraceMatching = ini.ReadBool(kView, QStringLiteral("brace_matching"), true);
    FChangeHistory = ini.ReadBool(kView, QStringLiteral("change_history"), true);

    // Only an empty or zero value takes the fallback; negative or huge values stay as read.
    if (FFontName.isEmpty())
        FFontName = QStringLiteral("Courier New");
    if (FFontSize == 0)
        FFontSize = 9;
    if (FListViewFontSize == 0)
        FListViewFontSize = 8;
    if (FTabIndent == 0)
        FTabIndent = 2;

    // Files written by this program hold no password (it lives in the secret store), so an
    // empty key leaves the password alone; only an older file's clear password replaces it.
    const QString password = ini.Value(kProxy, QStringLiteral("password"));
    if (!password.isEmpty())
        FProxyPassword = password;
    FRecentFiles.removeIf(isBlank);
}

void TInnoPreferences::SaveToIni(TIniDocument& ini) const
{
    // A folder found at start-up is looked for again at the next one, so it is not stored.
    const bool found = !FFoundCompilerDir.isEmpty() && FCompilerDir == FFoundCompilerDir;
    ini.SetValue(kSettings, QStringLiteral("compiler_dir"), found ? QString() : FCompilerDir);
    ini.SetValue(kSettings, QStringLiteral("font_name"), FFontName);
    ini.WriteInteger(kSettings, QStringLiteral("font_size"), FFontSize);
    ini.WriteInteger(kSettings, QStringLiteral("list_view_font_size"), FListViewFontSize);
    ini.WriteBool(kSettings, QStringLiteral("open_last_project"), FOpenLastProject);
    ini.WriteInteger(kInnoEditor, QStringLiteral("background"), FInnoColorBackground);
    ini.WriteInteger(kInnoEditor, QStringLiteral("active_line"), FInnoColorActive);
    ini.WriteInteger(kPascalEditor, QStringLiteral("background"), FPascalColorBackground);
    ini.WriteInteger(kPascalEditor, QStringLiteral("active_line"), FPascalColorActive);
    ini.SetValue(kSettings, QStringLiteral("recent_files"), platform::ToCommaText(FRecentFiles));
    ini.SetValue(kSettings, QStringLiteral("startup_section"), FStartupSection);
    ini.WriteBool(kProxy, QStringLiteral("basic_auth"), FProxyBasicAuth);
    ini.SetValue(kProxy, QStringLiteral("server"), FProxyServer);
    ini.WriteInteger(kProxy, QStringLiteral("port"), FProxyPort);
    ini.SetValue(kProxy, QStringLiteral("username"), FProxyUsername);
    ini.SetValue(kProxy, QStringLiteral("password"), QString()); // kept in the secret store
    // Written only when set, so that the product's own address can change with a new version.
    if (!FUpdateServer.isEmpty() || ini.HasKey(kProxy, QStringLiteral("update_server")))
        ini.SetValue(kProxy, QStringLiteral("update_server"), FUpdateServer);
    // A switch that is on unless turned off is written only when set in the file or turned off,
    // like the update server.
    const auto writeSwitch = [&ini](const QString& key, bool on) {
        if (!on || ini.HasKey(kSettings, key))
            ini.WriteBool(kSettings, key, on);
    };
    writeSwitch(QStringLiteral("in_process_sync"), FInProcessSync);
    writeSwitch(QStringLiteral("compiler_check"), FCompilerCheck);
    writeSwitch(QStringLiteral("unused_name_hints"), FUnusedNameHints);
    ini.WriteInteger(kSettings, QStringLiteral("tab_indent"), FTabIndent);
    ini.WriteBool(kSettings, QStringLiteral("tabs_to_spaces"), FTabsToSpaces);
    ini.SetValue(kSettings, QStringLiteral("tab_position"), FTabPosition);
    // The view section is written once one of its values differs from the default, so a file
    // that never had one keeps its layout.
    const TInnoPreferences defaults;
    const bool viewDefault = FTheme == defaults.FTheme && FFolding == defaults.FFolding && FWordWrap == defaults.FWordWrap
                          && FShowWhitespace == defaults.FShowWhitespace && FShowLineEnds == defaults.FShowLineEnds
                          && FIndentationGuides == defaults.FIndentationGuides
                          && FHighlightOccurrences == defaults.FHighlightOccurrences
                          && FBraceMatching == defaults.FBraceMatching && FChangeHistory == defaults.FChangeHistory;
    if (viewDefault && !ini.HasSection(kView))
        return;
    ini.SetValue(kView, QStringLiteral("theme"), FTheme);
    ini.WriteBool(kView, QStringLiteral("folding"), FFolding);
    ini.WriteBool(kView, QStringLiteral("word_wrap"), FWordWrap);
    ini.WriteBool(kView, QStringLiteral("show_whitespace"), FShowWhitespace);
    ini.WriteBool(kView, QStringLiteral("show_line_ends"), FShowLineEnds);
    ini.WriteBool(kView, QStringLiteral("indentation_guides"), FIndentationGuides);
    ini.WriteBool(kView, QStringLiteral("highlight_occurrences"), FHighlightOccurrences);
    ini.WriteBool(kView, QStringLiteral("brace_matching"), FBraceMatching);
    ini.WriteBool(kView, QStringLiteral("change_history"), FChangeHistory);
}

void TInnoPreferences::AddRecentFile(const QString& file)
{
    if (isBlank(file))
        return;
    for (qsizetype i = 0; i < FRecentFiles.size(); ++i) {
        if (FRecentFiles[i].compare(file, Qt::CaseInsensitive) == 0) {
            FRecentFiles.removeAt(i);
            break;
        }
    }
    FRecentFiles.prepend(file);
    while (FRecentFiles.size() > kMaxRecentFiles)
        FRecentFiles.removeLast();
}

void TInnoPreferences::FillCompilerDir()
{
    // A lone separator is what an earlier start saved when no Inno Setup was found; look again.
    if (FCompilerDir.isEmpty() || FCompilerDir == QLatin1String("/") || FCompilerDir == QLatin1String("\\")) {
        FCompilerDir = platform::DefaultCompilerDir();
        FFoundCompilerDir = FCompilerDir;
    }
}
