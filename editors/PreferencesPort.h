#pragma once

#include <QString>
#include <QStringList>

// The preferences as the windows use them. The main window owns the one instance; every window
// reaches it through TfrmInnoBase::Preferences(). Property names follow the preferences store.
class IPreferencesPort {
public:
    virtual ~IPreferencesPort() = default;

    virtual void LoadPreferences(const QString& file) = 0;
    // Throws ECorvaneError when the file cannot be written.
    virtual void SavePreferences(const QString& file) = 0;

    // Fills an empty CompilerDir from Inno Setup's installation (start-up fallback).
    virtual void FillCompilerDir() = 0;
    virtual QString CompilerDir() const = 0;
    virtual void SetCompilerDir(const QString& dir) = 0;
    virtual QString FontName() const = 0;
    virtual int FontSize() const = 0;
    virtual int ListViewFontSize() const = 0;
    virtual bool OpenLastProject() const = 0;
    virtual QStringList RecentFiles() const = 0;
    // Records a script as the most recent one (at most 10, newest first).
    virtual void AddRecentFile(const QString& file) = 0;
    virtual QString StartupSection() const = 0;
    virtual int TabIndent() const = 0;
    virtual bool TabsToSpaces() const = 0;
    virtual QString TabPosition() const = 0;
};
