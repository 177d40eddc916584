#pragma once

#include <QString>
#include <QStringList>

class TIniDocument;

// Colour codes as the preferences store them: red + green*256 + blue*65536, or 0xFF000000 plus
// the index of a system colour (read as a signed 32-bit number).
constexpr int kSystemWindowColor = static_cast<int>(0xFF000005u); // the window background, -16777211
constexpr int kDefaultActiveLineColor = 16049113;                 // a pale blue

// The user's preferences for the whole program, kept in "settings.ini" in the data folder.
// The proxy password is kept in the desktop's secret store, never in the file.
class TInnoPreferences {
public:
    // Every value empty, zero or false until loaded, but the view section's, which start at their
    // defaults.
    TInnoPreferences() = default;

    bool operator==(const TInnoPreferences&) const = default;

    // "settings.ini" in the per-user data folder.
    static QString DefaultFile();

    // Reads the file (a missing one reads as empty, giving every default); throws ECorvaneError
    // when it exists but cannot be read. A password found in the file is moved into the secret
    // store; otherwise the password comes from the store.
    void LoadPreferences(const QString& file);
    // Writes every value into the file, keeping what else it holds; the password goes to the
    // secret store. Throws ECorvaneError, leaving the old file whole.
    void SavePreferences(const QString& file);
    // Reads every value / writes every value, without touching a file; used for import and
    // export as well. The password is read only when the document holds one in the clear (an
    // older file) and is always written empty.
    void LoadFromIni(const TIniDocument& ini);
    void SaveToIni(TIniDocument& ini) const;
    // The preferences dialog's import: LoadFromIni, and a password the document holds in the
    // clear is moved into the secret store at once, as loading the file does.
    void ImportFromIni(const TIniDocument& ini);

    // Records a script as the most recent one: at most 10, newest first, no duplicates.
    void AddRecentFile(const QString& file);
    // At start-up: an empty compiler folder (or the lone separator saved when none was found)
    // becomes the one platform::DefaultCompilerDir finds, else "/" alone. A folder found this
    // way is not written by SaveToIni unless the user changes it, so each start looks again.
    void FillCompilerDir();

    QString CompilerDir() const { return FCompilerDir; }
    void SetCompilerDir(const QString& v) { FCompilerDir = v; }
    QString FontName() const { return FFontName; }
    void SetFontName(const QString& v) { FFontName = v; }
    int FontSize() const { return FFontSize; }
    void SetFontSize(int v) { FFontSize = v; }
    int ListViewFontSize() const { return FListViewFontSize; }
    void SetListViewFontSize(int v) { FListViewFontSize = v; }
    bool OpenLastProject() const { return FOpenLastProject; }
    void SetOpenLastProject(bool v) { FOpenLastProject = v; }
    QStringList RecentFiles() const { return FRecentFiles; }
    void SetRecentFiles(const QStringList& v) { FRecentFiles = v; }
    QString StartupSection() const { return FStartupSection; }
    void SetStartupSection(const QString& v) { FStartupSection = v; }
    int TabIndent() const { return FTabIndent; }
    void SetTabIndent(int v) { FTabIndent = v; }
    bool TabsToSpaces() const { return FTabsToSpaces; }
    void SetTabsToSpaces(bool v) { FTabsToSpaces = v; }
    QString TabPosition() const { return FTabPosition; }
    void SetTabPosition(const QString& v) { FTabPosition = v; }
    int InnoColorBackground() const { return FInnoColorBackground; }
    void SetInnoColorBackground(int v) { FInnoColorBackground = v; }
    int InnoColorActive() const { return FInnoColorActive; }
    void SetInnoColorActive(int v) { FInnoColorActive = v; }
    int PascalColorBackground() const { return FPascalColorBackground; }
    void SetPascalColorBackground(int v) { FPascalColorBackground = v; }
    int PascalColorActive() const { return FPascalColorActive; }
    void SetPascalColorActive(int v) { FPascalColorActive = v; }
    bool ProxyBasicAuth() const { return FProxyBasicAuth; }
    void SetProxyBasicAuth(bool v) { FProxyBasicAuth = v; }
    QString ProxyServer() const { return FProxyServer; }
    void SetProxyServer(const QString& v) { FProxyServer = v; }
    int ProxyPort() const { return FProxyPort; }
    void SetProxyPort(int v) { FProxyPort = v; }
    QString ProxyUsername() const { return FProxyUsername; }
    void SetProxyUsername(const QString& v) { FProxyUsername = v; }
    QString ProxyPassword() const { return FProxyPassword; }
    void SetProxyPassword(const QString& v) { FProxyPassword = v; }
    // The address of the product's update server, from "update_server" in the proxy section;
    // empty means the product's own. Only the file sets it (tests point it at a local server).
    QString UpdateServer() const { return FUpdateServer; }
    void SetUpdateServer(const QString& v) { FUpdateServer = v; }
    // Whether the compiler host serves the compiler's events and semaphores in its own process
    // under Wine ("in_process_sync" in the settings section, on unless "0"). Only the file sets it.
    bool InProcessSync() const { return FInProcessSync; }
    void SetInProcessSync(bool v) { FInProcessSync = v; }
    // Whether the real compiler checks the script in the background while the user types
    // ("compiler_check" in the settings section, on unless "0").
    bool CompilerCheck() const { return FCompilerCheck; }
    void SetCompilerCheck(bool v) { FCompilerCheck = v; }
    // Whether the Problems pane shows a hint for each name the script defines and never uses
    // ("unused_name_hints" in the settings section, on unless "0").
    bool UnusedNameHints() const { return FUnusedNameHints; }
    void SetUnusedNameHints(bool v) { FUnusedNameHints = v; }
    // The look of the window: "Light", "Dark" or "System" (the desktop's), in the view section.
    QString Theme() const { return FTheme; }
    void SetTheme(const QString& v) { FTheme = v; }
    // How the editors show the text (the view section).
    bool Folding() const { return FFolding; }
    void SetFolding(bool v) { FFolding = v; }
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool v) { FWordWrap = v; }
    bool ShowWhitespace() const { return FShowWhitespace; }
    void SetShowWhitespace(bool v) { FShowWhitespace = v; }
    bool ShowLineEnds() const { return FShowLineEnds; }
    void SetShowLineEnds(bool v) { FShowLineEnds = v; }
    bool IndentationGuides() const { return FIndentationGuides; }
    void SetIndentationGuides(bool v) { FIndentationGuides = v; }
    bool HighlightOccurrences() const { return FHighlightOccurrences; }
    void SetHighlightOccurrences(bool v) { FHighlightOccurrences = v; }
    bool BraceMatching() const { return FBraceMatching; }
    void SetBraceMatching(bool v) { FBraceMatching = v; }
    // The margin that marks the lines changed since the file was opened.
    bool ChangeHistory() const { return FChangeHistory; }
    void SetChangeHistory(bool v) { FChangeHistory = v; }

private:
    // Moves a password read in the clear into the secret store; when the store cannot take it
    // now, the next save tries again and reports the failure.
    void StoreClearPassword();

    QString FCompilerDir;
    QString FFoundCompilerDir; // what FillCompilerDir put in, empty when it found nothing to fill
    QString FFontName;
    int FFontSize = 0;
    int FListViewFontSize = 0;
    bool FOpenLastProject = false;
    QStringList FRecentFiles;
    QString FStartupSection;
    int FTabIndent = 0;
    bool FTabsToSpaces = false;
    QString FTabPosition;
    int FInnoColorBackground = 0;
    int FInnoColorActive = 0;
    int FPascalColorBackground = 0;
    int FPascalColorActive = 0;
    bool FProxyBasicAuth = false;
    QString FProxyServer;
    int FProxyPort = 0;
    QString FProxyUsername;
    QString FProxyPassword;
    QString FUpdateServer;
    bool FInProcessSync = true;
    bool FCompilerCheck = true;
    bool FUnusedNameHints = true;
    QString FTheme = QStringLiteral("System");
    bool FFolding = true;
    bool FWordWrap = false;
    bool FShowWhitespace = false;
    bool FShowLineEnds = false;
    bool FIndentationGuides = true;
    bool FHighlightOccurrences = true;
    bool FBraceMatching = true;
    bool FChangeHistory = true;
    // What the secret store holds as far as this object knows, so a save writes only changes.
    QString FStoredPassword;
};
