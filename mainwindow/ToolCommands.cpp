#include "mainwindow/ToolCommands.h"

#include "compile/ui/CompileWindow.h"
#include "editors/MessageBoxes.h"
#include "mainwindow/InternetShortcutDialog.h"
#include "mainwindow/MainActions.h"
#include "mainwindow/MainWindow.h"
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

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

void TfrmMain::ConnectToolCommands()
{
    TMainActions& a = *FActions;
    auto* tools = new TToolCommands(*this);
    const auto on = [this](QAction* action, auto command) {
        connect(action, &QAction::triggered, this, [this, command] { Guarded(command); });
    };
    on(a.actCompile, [this] { CompileScript(false); });
    on(a.actCompileAndRun, [this] { CompileScript(true); });
    on(a.actRunSetup, [this] { RunSetup(); });
    on(a.actWizard, [tools] { tools->Wizard(); });
    on(a.actOpenInInnoSetup, [tools] { tools->OpenInInnoSetup(); });
    on(a.actOpenInnoSetup, [tools] { tools->OpenInnoSetup(); });
    on(a.actCreateInternetShortcut, [tools] { tools->CreateInternetShortcut(); });
    on(a.actCreateUninstallIcon, [tools] { tools->CreateUninstallIcon(); });
    on(a.actConvertToRelative, [tools] { tools->ConvertSelectedPaths(false); });
    on(a.actConvertToAbsolute, [tools] { tools->ConvertSelectedPaths(true); });
    connect(a.actUseRelativePaths, &QAction::triggered, this,
            [this, tools](bool checked) { Guarded([tools, checked] { tools->UseRelativePaths(checked); }); });
    on(a.actVerifyFiles, [tools] { tools->VerifyFiles(); });
    on(a.actOpenFileSourceFiler, [tools] { tools->OpenSourceFolder(); });
    on(a.actInnoSetupHelp, [this, tools] { tools->OpenHelpFile(FPreferences->CompilerDir() + QStringLiteral("ISetup.chm")); });
    on(a.actISPPHelp, [this, tools] { tools->OpenHelpFile(FPreferences->CompilerDir() + QStringLiteral("ISPP.chm")); });
    on(a.actInnoToolsHelp,
       [tools] { tools->OpenHelpFile(TToolCommands::InnoToolsDownloaderDir() + QStringLiteral("ITDHelp.chm")); });
    on(a.actInnoSetupExtensionsKB, [tools] { tools->OpenWebPage(webaddress::KnowledgeBase()); });
    on(a.actVisitWebsite, [tools] { tools->OpenWebPage(webaddress::HomePage()); });
    on(a.actFacebook, [tools] { tools->OpenWebPage(webaddress::FacebookPage()); });

    for (QAction* command : {a.actCompile, a.actCompileAndRun, a.actRunSetup, a.actWizard, a.actOpenInInnoSetup,
                             a.actOpenInnoSetup, a.actCreateInternetShortcut,
                             a.actCreateUninstallIcon, a.actConvertToRelative, a.actConvertToAbsolute,
                             a.actUseRelativePaths, a.actVerifyFiles, a.actOpenFileSourceFiler, a.actInnoSetupHelp,
                             a.actISPPHelp, a.actInnoToolsHelp, a.actInnoSetupExtensionsKB, a.actVisitWebsite,
                             a.actFacebook}) {
        a.Landed.insert(command);
        command->setEnabled(true);
    }
    // Only with Inno Tools Downloader installed is there a help file to open.
    a.SetEnabled(a.actInnoToolsHelp, !TToolCommands::InnoToolsDownloaderDir().isEmpty());
    ConnectUpdateCommands(*this);
}

void TfrmMain::CompileScript(bool andRun)
{
    // Without a compiler the user learns what to do rather than reading a failed run's log.
    if (!platform::HoldsCompiler(FPreferences->CompilerDir())) {
        TMessageBoxes::Current().Information(this, platform::MissingCompilerAdvice());
        return;
    }
    // Compile and Run starts the setup only when this compile made it: an earlier setup would not
    // match the script. A failed run stays open with Find Error.
    const TCompileRequest request{andRun ? TCompileRequest::TCloseWhen::Succeeded : TCompileRequest::TCloseWhen::Never,
                                  FHostCommand, FHosts.get()};
    const bool succeeded = ShowCompileWindow(this, {FScript.get(), FPreferences.get(), this}, request);
    UpdateCommandStates();
    RefreshPage(FActivePage);
    if (andRun && succeeded)
        RunSetup();
}

bool TfrmMain::RunSetup()
{
    if (!FOutputExeFilename.isEmpty() && QFileInfo(FOutputExeFilename).isFile()) {
        if (ShellOpen(FOutputExeFilename))
            return true;
        TMessageBoxes::Current().Error(this, QStringLiteral("The setup program could not be started...\r\n\r\n")
                                                 + FOutputExeFilename);
        return false;
    }
    TMessageBoxes::Current().Information(this, QStringLiteral("The following setup file could not be found...\r\n\r\n")
                                                   + FOutputExeFilename
                                                   + QStringLiteral("\r\n\r\nPlease re-compile your script."));
    return false;
}

TToolCommands::TToolCommands(TfrmMain& window) : QObject(&window), FWindow(window) {}

QString TToolCommands::Compil32() const
{
    return FWindow.SelectedPreferences()->CompilerDir() + QStringLiteral("Compil32.exe");
}

QString TToolCommands::FoundCompil32()
{
    const QString program = Compil32();
    if (QFileInfo(program).isFile())
        return program;
    TMessageBoxes::Current().Error(&FWindow, QStringLiteral("Inno Setup's editor could not be found...\r\n\r\n") + program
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
    if (!FWindow.QuerySaveChanges())
        return;
    const QString program = FoundCompil32();
    if (program.isEmpty())
        return;
    const QString exchange = TfrmMain::TempDir() + QStringLiteral("Corvane.tmp");
    QFile::remove(exchange);

    FWindow.setEnabled(false);
    const auto restore = qScopeGuard([this] {
        QApplication::restoreOverrideCursor();
        FWindow.setEnabled(true);
    });
    // The file name as Compil32.exe sees it under Wine.
    const QString error = RunProgramAndWait(
        program, {QStringLiteral("/wizard"), QStringLiteral("Inno Setup Script Wizard"), platform::WindowsPathFromHost(exchange)});
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (!error.isEmpty()) {
        TMessageBoxes::Current().Error(&FWindow, QStringLiteral("Inno Setup's script wizard could not be run...\r\n\r\n")
                                                     + program + QStringLiteral("\r\n\r\n") + error);
        return;
    }
    QFile file(exchange);
    if (!file.exists())
        return; // the wizard was cancelled
    TInnoScript probe;
    probe.LoadFromFile(exchange); // decodes as a script file is decoded
    FWindow.ResetScript(false);
    FWindow.SelectedScript()->SetText(probe.Text());
    FWindow.SelectNavigationEntry(FWindow.NavigationEntry(TPageId::pageScript));
    FWindow.RefreshPage(TPageId::pageScript);
    QFile::remove(exchange);
}

void TToolCommands::OpenInInnoSetup()
{
    const QString program = FoundCompil32();
    if (program.isEmpty())
        return;
    TInnoScript& script = *FWindow.SelectedScript();
    if (script.Changed() || script.Filename().isEmpty()) {
        TMessageBoxes::Current().Information(&FWindow, QStringLiteral("The script has been modified since it was last "
                                                                      "saved...\r\n\r\nYou will need to save the changes "
                                                                      "before you can open it within Inno Setup"));
        return;
    }
    const QString error = StartProgram(program, {platform::WindowsPathFromHost(script.Filename())});
    if (!error.isEmpty())
        TMessageBoxes::Current().Error(&FWindow, QStringLiteral("Inno Setup could not be started...\r\n\r\n") + program
                                                     + QStringLiteral("\r\n\r\n") + error);
}

void TToolCommands::OpenInnoSetup()
{
    TInnoScript& script = *FWindow.SelectedScript();
    if (script.Filename().isEmpty() || !QFileInfo(script.Filename()).isFile()) {
        TMessageBoxes::Current().Information(&FWindow,
                                             QStringLiteral("The script must first be saved before you can open it in InnoSetup"));
        return;
    }
    if (!FWindow.QuerySaveChanges())
        return;
    const QString program = FoundCompil32();
    if (program.isEmpty())
        return;
    const QString error = RunProgramAndWait(program, {platform::WindowsPathFromHost(script.Filename())});
    if (!error.isEmpty())
        TMessageBoxes::Current().Error(&FWindow, QStringLiteral("Inno Setup could not be started...\r\n\r\n") + program
                                                     + QStringLiteral("\r\n\r\n") + error);
}

void TToolCommands::CreateInternetShortcut()
{
    QString filename;
    QString url;
    if (!TfrmInternetShortcut::Execute(&FWindow, filename, url))
        return;
    TInnoScript& script = *FWindow.SelectedScript();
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
    TInnoScript& script = *FWindow.SelectedScript();
    const QString appName = script.GetScriptValue(QStringLiteral("AppName"));
    if (appName.isEmpty()) {
        TMessageBoxes::Current().Warning(&FWindow, QStringLiteral("Unable to create uninstallation icon...\r\n\r\nPlease "
                                                                  "specify an \"AppName\" value in the \"Setup\" script "
                                                                  "section."));
        return;
    }
    TInnoScriptIcon icon;
    icon.SetName(QStringLiteral("{group}\\{cm:UninstallProgram, ") + appName + QLatin1Char('}'));
    icon.SetFilename(QStringLiteral("{uninstallexe}"));
    script.AddItem(&icon);
    FWindow.RefreshPage(FWindow.ActivePage());
    TMessageBoxes::Current().Information(&FWindow, QStringLiteral("Uninstallation icon created successfully."));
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
    if (TMessageBoxes::Current().Question(&FWindow, question, TMessageBoxes::YesNo) != TMessageBoxes::Yes)
        return;
    TInnoScript& script = *FWindow.SelectedScript();
    script.BeginEdit();
    for (TInnoScriptFile* file : files)
        file->ConvertFilePath(absolute, script.ScriptFolder());
    script.EndEdit();
    FWindow.RefreshPage(TPageId::pageFiles);
}

void TToolCommands::UseRelativePaths(bool checked)
{
    FWindow.SelectedScript()->SetSetupValue(QStringLiteral("[Corvane_Settings]"), QStringLiteral("UseRelativePaths"),
                                            checked ? QStringLiteral("true") : QStringLiteral("false"));
    FWindow.UpdateCommandStates();
}

void TToolCommands::VerifyFiles()
{
    TInnoScript& script = *FWindow.SelectedScript();
    const QStringList defines = script.ISPP_Defines();
    script.ScriptFiles().Refresh();
    QStringList missing;
    if (script.ScriptFiles().Verify(defines, missing, script.ScriptFolder())) {
        TMessageBoxes::Current().Information(&FWindow, QStringLiteral("All files exist."));
        return;
    }
    // Hundreds of missing files make a list that scrolls, not a box taller than the screen.
    TMessageBoxes::Current().WarningList(&FWindow, QStringLiteral("The following files do not appear to exist..."), missing);
}

void TToolCommands::OpenSourceFolder()
{
    TSectionListView* list = FWindow.ActivePageList();
    if (!list || list->FocusedRow() < 0)
        return;
    const auto* file = dynamic_cast<const TInnoScriptFile*>(list->Rows()->EntryAt(list->FocusedRow()));
    if (!file)
        return;
    TInnoScript& script = *FWindow.SelectedScript();
    const QString source = script.ParseStrConstants(file->Source());
    const QString host = platform::HostPathFromWindows(source, script.ScriptFolder());
    const QString folder = host.isEmpty() ? QString() : QFileInfo(host).absolutePath();
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        TMessageBoxes::Current().Error(&FWindow, QStringLiteral("The source folder could not be opened...\r\n\r\n")
                                                     + (folder.isEmpty() ? source : folder)
                                                     + QStringLiteral("\r\n\r\nThe folder does not exist."));
        return;
    }
    if (!ShellOpen(folder))
        TMessageBoxes::Current().Error(&FWindow, QStringLiteral("The source folder could not be opened...\r\n\r\n") + folder
                                                     + QStringLiteral("\r\n\r\nNo file manager is set up to open folders."));
}

void TToolCommands::OpenHelpFile(const QString& file)
{
    if (!QFileInfo(file).isFile()) {
        TMessageBoxes::Current().Error(&FWindow, QStringLiteral("The help file could not be found...\r\n\r\n") + file);
        return;
    }
    if (!HasOpenerFor(file) || !OpenUrl(QUrl::fromLocalFile(file)))
        TMessageBoxes::Current().Error(
            &FWindow, QStringLiteral("No program is set up to open the help file...\r\n\r\n") + file
                          + QStringLiteral("\r\n\r\nInstall a viewer for Windows help files (\".chm\"), for example the "
                                           "package \"xchm\" or \"kchmviewer\", and try again."));
}

void TToolCommands::OpenWebPage(const QString& address)
{
    if (!OpenUrl(QUrl(address)))
        TMessageBoxes::Current().Error(&FWindow, QStringLiteral("The web page could not be opened...\r\n\r\n") + address
                                                     + QStringLiteral("\r\n\r\nNo web browser is set up on this "
                                                                      "desktop."));
}
