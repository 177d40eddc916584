#pragma once

#include "editors/PreferencesPort.h"
#include "preferences/InnoPreferences.h"

// The preferences store as the windows use it.
class TPreferencesAdapter final : public IPreferencesPort {
public:
    TInnoPreferences& Store() { return FStore; }

    void LoadPreferences(const QString& file) override { FStore.LoadPreferences(file); }
    void SavePreferences(const QString& file) override { FStore.SavePreferences(file); }
    void FillCompilerDir() override { FStore.FillCompilerDir(); }

    QString CompilerDir() const override { return FStore.CompilerDir(); }
    void SetCompilerDir(const QString& dir) override { FStore.SetCompilerDir(dir); }
    QString FontName() const override { return FStore.FontName(); }
    int FontSize() const override { return FStore.FontSize(); }
    int ListViewFontSize() const override { return FStore.ListViewFontSize(); }
    bool OpenLastProject() const override { return FStore.OpenLastProject(); }
    QStringList RecentFiles() const override { return FStore.RecentFiles(); }
    void AddRecentFile(const QString& file) override { FStore.AddRecentFile(file); }
    QString StartupSection() const override { return FStore.StartupSection(); }
    int TabIndent() const override { return FStore.TabIndent(); }
    bool TabsToSpaces() const override { return FStore.TabsToSpaces(); }
    QString TabPosition() const override { return FStore.TabPosition(); }

private:
    TInnoPreferences FStore;
};
