#pragma once

#include "compile/CompileResult.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class ICommandWindow;
class TCompilerHostPool;

// Compile, Compile and Run, Run Setup, and the unattended command-line compile ("SCRIPT /compile"
// or "/compiletest"): the compile window on the session's document, with the compiler host kept
// running between compiles.
class TCompileCommands final : public QObject {
    Q_OBJECT
public:
    explicit TCompileCommands(ICommandWindow& window);
    ~TCompileCommands() override;

    // Whether the command line asks for an unattended compile.
    static bool CompileModeRequested(const QStringList& arguments);

    // The compiler host to start ("program", "arguments"...); the one next to Corvane when empty.
    void SetHostCommand(const QStringList& command) { FHostCommand = command; }
    // The setup program the last compile made.
    void SetOutputFile(const QString& file) { FOutputFile = file; }
    bool HasOutputFile() const { return !FOutputFile.isEmpty(); }

    // Compile (andRun off) and Compile and Run.
    void CompileScript(bool andRun);
    // Starts the setup program of the last compile, or says that there is none; false then.
    bool RunSetup();
    // Loads and compiles the script unattended, and with runSetup starts the setup it made; the
    // outcome's exit code is ExitCode, its reason goes to standard error, then the event loop ends.
    void CompileFromCommandLine(const QString& file, bool runSetup);
    int ExitCode() const { return FExitCode; }

private:
    TCompileResult CommandLineCompileResult(const QString& file, bool runSetup);

    ICommandWindow& FWindow;
    QStringList FHostCommand;
    std::unique_ptr<TCompilerHostPool> FHosts;
    QString FOutputFile;
    int FExitCode = 0;
};
