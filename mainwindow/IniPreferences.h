#pragma once

#include "editors/PreferencesPort.h"

// The preferences read from and written to "settings.ini" (section "settings"), for as long as
// the program has no fuller preferences store of its own. Keys it does not know are kept.
class TIniPreferences final : public IPreferencesPort {
public:
    void LoadPreferences(const QString& file) override;
    void SavePreferences(const QString& file) override;

    QString CompilerDir() const override { return FCompilerDir; }
    void SetCompilerDir(const QString& dir) override { FCompilerDir = dir; }
    QString FontName() const override { return FFontName; }
    int FontSize() const override { return FFontSize; }
    int ListViewFontSize() const override { return FListViewFontSize; }
    bool OpenLastProject() const override { return FOpenLastProject; }
    QStringList RecentFiles() const override { return FRecentFiles; }
    void AddRecentFile(const QString& file) override;
    QString StartupSection() const override { return FStartupSection; }
    int TabIndent() const override { return FTabIndent; }
    bool TabsToSpaces() const override { return FTabsToSpaces; }
    QString TabPosition() const override { return FTabPosition; }

    // The recent-file list as one line: comma-separated, entries with blanks, commas or quotes quoted.
    static QString JoinRecent(const QStringList& files);
    static QStringList SplitRecent(const QString& line);

private:
    QString FCompilerDir;
    QString FFontName = QStringLiteral("Courier New");
    int FFontSize = 9;
    int FListViewFontSize = 8;
    bool FOpenLastProject = false;
    QStringList FRecentFiles;
    QString FStartupSection;
    int FTabIndent = 2;
    bool FTabsToSpaces = true;
    QString FTabPosition = QStringLiteral("Below Script");
};
