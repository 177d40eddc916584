#include "mainwindow/ToolCommands.h"
#include "catalogue/HelpFile.h"
#include "catalogue/HelpTopic.h"

#include "compile/ui/CompileWindow.h"
#include "editors/MessageBoxes.h"
#include "mainwindow/InternetShortcutDialog.h"
#include "mainwindow/MainActions.h"
#include "editors/InnoBaseForm.h"
#include "mainwindow/CommandWindow.h"
#include "editors/InnoMainWindow.h"
#include "model/ScriptSession.h"
#include "mainwindow/SectionListView.h"
#include "mainwindow/UpdateCommands.h"
#include "model/ActionEntries.h"
#include "model/FileDirEntries.h"
#include "model/IniRegistryEntries.h"
#include "model/InnoScript.h"
#include "platform/InnoSetupLocations.h"
#include "platform/WebAddresses.h"
#include "platform/WindowsPaths.h"
#include "platform/WineRegistry.h"
#include "preferences/InnoPreferences.h"
#include "widgets/ShellOpen.h"
#include "widgets/Scintilla.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

TToolCommands::TToolCommands(ICommandWindow& window)
    : QObject(window.Widget())
    , FWindow(window)
{
    TMainActions& a = *window.Actions();
    QWidget* parent = window.Widget();
    const auto on = [this, parent](QAction* action, auto command) { OnCommand(action, this, parent, command); };
    on(a.actWizard, [this] { Wizard(); });
    on(a.actOpenInInnoSetup, [this] { OpenInInnoSetup(); });
    on(a.actOpenInnoSetup, [this] { OpenInnoSetup(); });
    on(a.actCreateInternetShortcut, [this] { CreateInternetShortcut(); });
    on(a.actCreateUninstallIcon, [this] { CreateUninstallIcon(); });
    on(a.actConvertToRelative, [this] { ConvertSelectedPaths(false); });
    on(a.actConvertToAbsolute, [this] { ConvertSelectedPaths(true); });
    connect(a.actUseRelativePaths, &QAction::triggered, this,
            [this, parent](bool checked) { RunGuarded(parent, [this, checked] { UseRelativePaths(checked); }); });
    on(a.actVerifyFiles, [this] { VerifyFiles(); });
    on(a.actOpenFileSourceFiler, [this] { OpenSourceFolder(); });
    on(a.actInnoSetupHelp, [this] { OpenHelpAtCaret(); });
    on(a.actISPPHelp, [this] { OpenHelpFile(FWindow.SelectedPreferences()->CompilerDir() + QStringLiteral("ISPP.chm")); });
    on(a.actInnoToolsHelp, [this] { OpenHelpFile(InnoToolsDownloaderDir() + QStringLiteral("ITDHelp.chm")); });
    on(a.actInnoSetupExtensionsKB, [this] { OpenWebPage(webaddress::KnowledgeBase()); });
    on(a.actVisitWebsite, [this] { OpenWebPage(webaddress::HomePage()); });
    on(a.actFacebook, [this] { OpenWebPage(webaddress::FacebookPage()); });

    for (QAction* command : {a.actWizard, a.actOpenInInnoSetup, a.actOpenInnoSetup, a.actCreateInternetShortcut,
                             a.actCreateUninstallIcon, a.actConvertToRelative, a.actConvertToAbsolute,
                             a.actUseRelativePaths, a.actVerifyFiles, a.actOpenFileSourceFiler, a.actInnoSetupHelp,
                             a.actISPPHelp, a.actInnoToolsHelp, a.actInnoSetupExtensionsKB, a.actVisitWebsite,
                             a.actFacebook}) {
        a.Landed.insert(command);
        command->setEnabled(true);
    }
    // Only with Inno Tools Downloader installed is there a help file to open.
    a.SetEnabled(a.actInnoToolsHelp, !InnoToolsDownloaderDir().isEmpty());
    ConnectUpdateCommands(window);
}

QString TToolCommands::Compil32() const
{
    return FWindow.SelectedPreferences()->CompilerDir() + QStringLiteral("Compil32.exe");
}

QString TToolCommands::FoundCompil32()
{
    const QString program = Compil32();
    if (QFileInfo(program).isFile())
        return program;
    TMessageBoxes::Current().Error(FWindow.Widget(), QStringLiteral("Inno Setup's editor could not be found...\r\n\r\n") + program
                                                 + QStringLiteral("\r\n\r\nPlease check the Inno Setup folder in the "
                                                                  "preferences."));
    return {};
}

QString TToolCommands::InnoToolsDownloaderDir()
{
    const QString location = platform::ReadRegistryString(
        platform::TRegistryRoot::LocalMachine,
        QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\InnoTools Downloader_is1"),
        QStringLiteral("InstallLocation"));
    if (location.isEmpty())
        return {};
    QString folder = platform::HostPathFromWindows(location, QDir::rootPath());
    if (folder.isEmpty())
        return {};
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

void TToolCommands::Wizard()
{
    if (!FWindow.Session().QuerySaveChanges())
        return;
    const QString program = FoundCompil32();
    if (program.isEmpty())
        return;
    const QString exchange = TfrmInnoBase::TempDir() + QStringLiteral("Corvane.tmp");
    QFile::remove(exchange);

    FWindow.Widget()->setEnabled(false);
    const auto restore = qScopeGuard([this] {
        QApplication::restoreOverrideCursor();
        FWindow.Widget()->setEnabled(true);
    });
    // The file name as Compil32.exe sees it under Wine.
    const QString error = RunProgramAndWait(
        program, {QStringLiteral("/wizard"), QStringLiteral("Inno Setup Script Wizard"), platform::WindowsPathFromHost(exchange)});
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (!error.isEmpty()) {
        TMessageBoxes::Current().Error(FWindow.Widget(), QStringLiteral("Inno Setup's script wizard could not be run...\r\n\r\n")
                                                     + program + QStringLiteral("\r\n\r\n") + error);
        return;
    }
    QFile file(exchange);
    if (!file.exists())
        return; // the wizard was cancelled
    TInnoScript probe;
    probe.LoadFromFile(exchange); // decodes as a script file is decoded
    FWindow.Session().New();
    FWindow.Session().Document().SetText(probe.Text());
    FWindow.SelectPage(TPageId::pageScript);
    FWindow.RefreshPage(TPageId::pageScript);
    QFile::remove(exchange);
}

void TToolCommands::OpenInInnoSetup()
{
    const QString program = FoundCompil32();
    if (program.isEmpty())
        return;
    TInnoScript& script = FWindow.Session().Document();
    if (script.Changed() || script.Filename().isEmpty()) {
        TMessageBoxes::Current().Information(FWindow.Widget(), QStringLiteral("The script has been modified since it was last "
                                                                      "saved...\r\n\r\nYou will need to save the changes "
                                                                      "before you can open it within Inno Setup"));
        return;
    }
    const QString error = StartProgram(program, {platform::WindowsPathFromHost(script.Filename())});
    if (!error.isEmpty())
        TMessageBoxes::Current().Error(FWindow.Widget(), QStringLiteral("Inno Setup could not be started...\r\n\r\n") + program
                                                     + QStringLiteral("\r\n\r\n") + error);
}

void TToolCommands::OpenInnoSetup()
{
    TInnoScript& script = FWindow.Session().Document();
    if (script.Filename().isEmpty() || !QFileInfo(script.Filename()).isFile()) {
        TMessageBoxes::Current().Information(FWindow.Widget(),
                                             QStringLiteral("The script must first be saved before you can open it in InnoSetup"));
        return;
    }
    if (!FWindow.Session().QuerySaveChanges())
        return;
    const QString program = FoundCompil32();
    if (program.isEmpty())
        return;
    const QString error = RunProgramAndWait(program, {platform::WindowsPathFromHost(script.Filename())});
    if (!error.isEmpty())
        TMessageBoxes::Current().Error(FWindow.Widget(), QStringLiteral("Inno Setup could not be started...\r\n\r\n") + program
                                                     + QStringLiteral("\r\n\r\n") + error);
}

void TToolCommands::CreateInternetShortcut()
{
    QString filename;
    QString url;
    if (!TfrmInternetShortcut::Execute(FWindow.Widget(), filename, url))
        return;
    TInnoScript& script = FWindow.Session().Document();
    TInnoScriptIniEntry ini;
    ini.SetFilename(filename);
    ini.SetSection(QStringLiteral("InternetShortcut"));
    ini.SetKey(QStringLiteral("URL"));
    ini.SetStringValue(url);
    TInnoScriptUninstallDeleteAction removal;
    removal.SetDeleteType(QStringLiteral("files"));
    removal.SetName(filename);
    script.BeginEdit();
    script.AddItem(&ini);
    script.AddItem(&removal);
    script.EndEdit();
    FWindow.RefreshPage(FWindow.ActivePage());
}

void TToolCommands::CreateUninstallIcon()
{
    TInnoScript& script = FWindow.Session().Document();
    const QString appName = script.GetScriptValue(QStringLiteral("AppName"));
    if (appName.isEmpty()) {
        TMessageBoxes::Current().Warning(FWindow.Widget(), QStringLiteral("Unable to create uninstallation icon...\r\n\r\nPlease "
                                                                  "specify an \"AppName\" value in the \"Setup\" script "
                                                                  "section."));
        return;
    }
    TInnoScriptIcon icon;
    icon.SetName(QStringLiteral("{group}\\{cm:UninstallProgram, ") + appName + QLatin1Char('}'));
    icon.SetFilename(QStringLiteral("{uninstallexe}"));
    script.AddItem(&icon);
    FWindow.RefreshPage(FWindow.ActivePage());
    TMessageBoxes::Current().Information(FWindow.Widget(), QStringLiteral("Uninstallation icon created successfully."));
}

void TToolCommands::ConvertSelectedPaths(bool absolute)
{
    TSectionListView* list = FWindow.ActivePage() == TPageId::pageFiles ? FWindow.ActivePageList() : nullptr;
    if (!list)
        return;
    QList<int> rows;
    for (const QModelIndex& index : list->selectionModel()->selectedRows())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    QList<TInnoScriptFile*> files;
    for (int row : rows)
        if (auto* file = dynamic_cast<TInnoScriptFile*>(list->Rows()->EntryAt(row)))
            files.append(file);
    if (files.isEmpty())
        return;
    const QString question = absolute
                                 ? QStringLiteral("Convert the selected files to use absolute paths...\r\n\r\nAre you sure?")
                                 : QStringLiteral("Convert the selected files to use relative paths...\r\n\r\nAre you sure?");
    if (TMessageBoxes::Current().Question(FWindow.Widget(), question, TMessageBoxes::YesNo) != TMessageBoxes::Yes)
        return;
    TInnoScript& script = FWindow.Session().Document();
    script.BeginEdit();
    for (TInnoScriptFile* file : files)
        file->ConvertFilePath(absolute, script.ScriptFolder());
    script.EndEdit();
    FWindow.RefreshPage(TPageId::pageFiles);
}

void TToolCommands::UseRelativePaths(bool checked)
{
    FWindow.Session().Document().SetSetupValue(QStringLiteral("[Corvane_Settings]"), QStringLiteral("UseRelativePaths"),
                                            checked ? QStringLiteral("true") : QStringLiteral("false"));
    FWindow.UpdateCommandStates();
}

void TToolCommands::VerifyFiles()
{
    TInnoScript& script = FWindow.Session().Document();
    const QStringList defines = script.ISPP_Defines();
    script.ScriptFiles().Refresh();
    QStringList missing;
    if (script.ScriptFiles().Verify(defines, missing, script.ScriptFolder())) {
        TMessageBoxes::Current().Information(FWindow.Widget(), QStringLiteral("All files exist."));
        return;
    }
    // Hundreds of missing files make a list that scrolls, not a box taller than the screen.
    TMessageBoxes::Current().WarningList(FWindow.Widget(), QStringLiteral("The following files do not appear to exist..."), missing);
}

void TToolCommands::OpenSourceFolder()
{
    TSectionListView* list = FWindow.ActivePageList();
    if (!list || list->FocusedRow() < 0)
        return;
    const auto* file = dynamic_cast<const TInnoScriptFile*>(list->Rows()->EntryAt(list->FocusedRow()));
    if (!file)
        return;
    TInnoScript& script = FWindow.Session().Document();
    const QString source = script.ParseStrConstants(file->Source());
    const QString host = platform::HostPathFromWindows(source, script.ScriptFolder());
    const QString folder = host.isEmpty() ? QString() : QFileInfo(host).absolutePath();
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        TMessageBoxes::Current().Error(FWindow.Widget(), QStringLiteral("The source folder could not be opened...\r\n\r\n")
                                                     + (folder.isEmpty() ? source : folder)
                                                     + QStringLiteral("\r\n\r\nThe folder does not exist."));
        return;
    }
    if (!ShellOpen(folder))
        TMessageBoxes::Current().Error(FWindow.Widget(), QStringLiteral("The source folder could not be opened...\r\n\r\n") + folder
                                                     + QStringLiteral("\r\n\r\nNo file manager is set up to open folders."));
}

void TToolCommands::OpenHelpFile(const QString& file)
{
    if (!QFileInfo(file).isFile()) {
        TMessageBoxes::Current().Error(FWindow.Widget(), QStringLiteral("The help file could not be found...\r\n\r\n") + file);
        return;
    }
    if (!HasOpenerFor(file) || !OpenUrl(QUrl::fromLocalFile(file)))
        TMessageBoxes::Current().Error(
            FWindow.Widget(), QStringLiteral("No program is set up to open the help file...\r\n\r\n") + file
                          + QStringLiteral("\r\n\r\nInstall a viewer for Windows help files (\".chm\"), for example the "
                                           "package \"xchm\" or \"kchmviewer\", and try again."));
}

void TToolCommands::OpenHelpAtCaret()
{
    const QString file = FWindow.SelectedPreferences()->CompilerDir() + QStringLiteral("ISetup.chm");
    QsciScintilla* editor = FWindow.ActiveSynEdit();
    if (editor && QFileInfo(file).isFile()) {
        int line = 0;
        int column = 0;
        editor->getCursorPosition(&line, &column);
        // The [Code] page's editor shows [Code] lines only; the others are read back to their header.
        QString section = FWindow.ActivePage() == TPageId::pageCode ? QStringLiteral("Code") : QString();
        static const QRegularExpression header(QStringLiteral("^\\s*\\[([^\\]]+)\\]"));
        for (int i = line; section.isEmpty() && i >= 0; --i)
            if (const QRegularExpressionMatch match = header.match(editor->text(i)); match.hasMatch())
                section = match.captured(1).trimmed();
        QString text = editor->text(line);
        while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
            text.chop(1);
        const THelpFile help(file);
        const QString page = help.IsOpen() ? HelpTopicAt(help, text, column, section) : QString();
        if (!page.isEmpty() && OpenHelpPage(file, page))
            return;
    }
    OpenHelpFile(file);
}

void TToolCommands::OpenWebPage(const QString& address)
{
    if (!OpenUrl(QUrl(address)))
        TMessageBoxes::Current().Error(FWindow.Widget(), QStringLiteral("The web page could not be opened...\r\n\r\n") + address
                                                     + QStringLiteral("\r\n\r\nNo web browser is set up on this "
                                                                      "desktop."));
}
