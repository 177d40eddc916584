#pragma once

#include <QObject>
#include <QString>

class ICommandWindow;

// The Tools, Project and Help commands that act on the script as a whole: ready-made entries,
// path conversion and checks of the [Files] sources, Inno Setup's own IDE and script wizard, the
// help files and the web pages.
class TToolCommands final : public QObject {
    Q_OBJECT
public:
    explicit TToolCommands(ICommandWindow& window);

    void Wizard();
    void OpenInInnoSetup();
    void OpenInnoSetup();
    void CreateInternetShortcut();
    void CreateUninstallIcon();
    void ConvertSelectedPaths(bool absolute);
    void UseRelativePaths(bool checked);
    void VerifyFiles();
    void OpenSourceFolder();
    // A help file of Inno Setup (or of a tool for it), in the desktop's program for its type.
    void OpenHelpFile(const QString& file);
    // Inno Setup's help at the topic of the word at the caret of the active editor (F1); the
    // whole help when there is no such word or the viewer cannot be told a page.
    void OpenHelpAtCaret();
    void OpenWebPage(const QString& address);

    // Inno Setup's IDE in the compiler folder.
    QString Compil32() const;
    // The Inno Tools Downloader folder as registered, ending in a separator; empty when none.
    static QString InnoToolsDownloaderDir();

private:
    // Compil32.exe when it exists; otherwise says so and gives an empty name.
    QString FoundCompil32();

    ICommandWindow& FWindow;
};
