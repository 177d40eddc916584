#include "mainwindow/CompileCommands.h"

#include "compile/CompilerHostPool.h"
#include "compile/ui/CompileWindow.h"
#include "editors/MessageBoxes.h"
#include "mainwindow/CommandWindow.h"
#include "mainwindow/MainActions.h"
#include "model/InnoScript.h"
#include "model/ScriptSession.h"
#include "platform/CorvaneError.h"
#include "platform/InnoSetupLocations.h"
#include "preferences/InnoPreferences.h"
#include "widgets/ShellOpen.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>

TCompileCommands::TCompileCommands(ICommandWindow& window)
    : QObject(window.Widget())
    , FWindow(window)
    , FHosts(std::make_unique<TCompilerHostPool>())
{
    TMainActions& a = *window.Actions();
    QWidget* parent = window.Widget();
    const auto on = [this, parent](QAction* action, auto command) { OnCommand(action, this, parent, command); };
    on(a.actCompile, [this] { CompileScript(false); });
    on(a.actCompileAndRun, [this] { CompileScript(true); });
    on(a.actRunSetup, [this] { RunSetup(); });
    for (QAction* command : {a.actCompile, a.actCompileAndRun, a.actRunSetup}) {
        a.Landed.insert(command);
        command->setEnabled(true);
    }
}

TCompileCommands::~TCompileCommands() = default;

bool TCompileCommands::CompileModeRequested(const QStringList& arguments)
{
    const QString mode = arguments.value(1).toLower();
    return mode == QLatin1String("/compile") || mode == QLatin1String("/compiletest");
}

void TCompileCommands::CompileScript(bool andRun)
{
    QWidget* parent = FWindow.Widget();
    // Without a compiler the user learns what to do rather than reading a failed run's log.
    if (!platform::HoldsCompiler(FWindow.SelectedPreferences()->CompilerDir())) {
        TMessageBoxes::Current().Information(parent, platform::MissingCompilerAdvice());
        return;
    }
    // Compile and Run starts the setup only when this compile made it: an earlier setup would not
    // match the script. A failed run stays open with Find Error.
    const TCompileRequest request{andRun ? TCompileRequest::TCloseWhen::Succeeded : TCompileRequest::TCloseWhen::Never,
                                  FHostCommand, FHosts.get()};
    const bool succeeded = ShowCompileWindow(
        parent, {&FWindow.Session().Document(), FWindow.SelectedPreferences(), FWindow.Requests()}, request);
    FWindow.UpdateCommandStates();
    FWindow.RefreshPage(FWindow.ActivePage());
    if (andRun && succeeded)
        RunSetup();
}

bool TCompileCommands::RunSetup()
{
    QWidget* parent = FWindow.Widget();
    if (!FOutputFile.isEmpty() && QFileInfo(FOutputFile).isFile()) {
        if (ShellOpen(FOutputFile))
            return true;
        TMessageBoxes::Current().Error(parent, QStringLiteral("The setup program could not be started...\r\n\r\n")
                                                   + FOutputFile);
        return false;
    }
    TMessageBoxes::Current().Information(parent, QStringLiteral("The following setup file could not be found...\r\n\r\n")
                                                     + FOutputFile
                                                     + QStringLiteral("\r\n\r\nPlease re-compile your script."));
    return false;
}

void TCompileCommands::CompileFromCommandLine(const QString& file, bool runSetup)
{
    const TCompileResult result = CommandLineCompileResult(file, runSetup);
    if (!result.reason.isEmpty())
        TStandardErrorMessageBoxes::Print(result.reason);
    FExitCode = result.exitCode;
    // Ends the loop before the queued start-up section could run.
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

TCompileResult TCompileCommands::CommandLineCompileResult(const QString& file, bool runSetup)
{
    // Unattended, so every way out says why and takes its exit code; nothing waits for a user.
    if (!QFileInfo(file).isFile())
        return {TCompileResult::BadInput, QStringLiteral("The script could not be found: ") + file};
    try {
        FWindow.Session().Open(file);
    } catch (const ECorvaneError& e) {
        return {TCompileResult::BadInput, e.message()};
    }
    if (!platform::HoldsCompiler(FWindow.SelectedPreferences()->CompilerDir()))
        return {TCompileResult::CompilerUnavailable, platform::MissingCompilerAdvice()};
    TfrmCompiling window({&FWindow.Session().Document(), FWindow.SelectedPreferences(), FWindow.Requests()},
                         {TCompileRequest::TCloseWhen::Always, FHostCommand, nullptr}, FWindow.Widget());
    window.exec();
    const TCompileResult result = window.Result();
    // Only a setup program this compile made is started; RunSetup says why when it cannot be.
    if (runSetup && result.exitCode == TCompileResult::Succeeded && !RunSetup())
        return {TCompileResult::CompileFailed, {}};
    return result;
}
