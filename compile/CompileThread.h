#pragma once

#include "compile/CompileAction.h"

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <QThread>
#include <atomic>
#include <memory>

class TCompilerHost;
class TCompilerHostPool;
class TInnoScript;

// Compiles one script in the background: runs the pre-compile actions, hands the script lines to
// Inno Setup's compiler (through the compiler host, CompilerHost.h) with the user's code-signing
// tools, runs the post-compile actions, and reports everything as OnProgress messages: text lines
// (progress -1, -1), progress reports (empty text), "EXE=" + setup file, "ERROR|" + line + "|" +
// file + "|" + text (the file percent-encoded, empty for the script itself), and "FINISHED". The signal is
// emitted on this thread; receivers on the user-interface thread get it queued, in order. The
// thread owns no window.
//
// Everything it needs from the document is copied when it is created, on the document's thread.
class TCompileThread : public QThread {
    Q_OBJECT
public:
    enum class TOutcome {
        Succeeded,           // the compiler reported the setup file and every action ran
        CompileFailed,       // the compiler reported an error, or ended unexpectedly
        Cancelled,           // abort request, or an action with AbortOnError failed
        CompilerUnavailable, // the compiler could not be loaded
    };

    // Clears the compile-abort flag and copies the script's lines, file name, compiler folder and
    // compile actions (re-read from its text; its changed flag is kept). signTools: entries of the
    // form name=command, in registry order.
    explicit TCompileThread(TInnoScript& script, const QStringList& signTools = {}, QObject* parent = nullptr);
    ~TCompileThread() override;

    QString Filename() const { return FFilename; }
    QString InnoSetupDir() const { return FInnoSetupDir; }
    const QStringList& Script() const { return FScript; }
    bool Unicode() const { return FUnicode; }
    bool Cancelled() const { return FCancelled; }
    // Set when the compiler reported the setup file.
    bool Complete() const { return FComplete; }
    TOutcome Outcome() const { return FOutcome; }

    // The compiler host to start: program and arguments. Defaults to the one next to Corvane.
    void SetHostCommand(const QStringList& command) { FHostCommand = command; }
    // Takes a kept compiler host from the pool for this run, and gives it back after a clean run.
    // Call on the creating thread, after SetHostCommand and before start().
    void SetHostPool(TCompilerHostPool* pool);
    // Ends the run without post-compile actions or "FINISHED"; the running action still ends on
    // its own. With the UTF-16 library the compiler then gets no more script lines and nothing more
    // it reports is sent; the 8-bit library goes on reporting.
    void Cancel() { FCancelled = true; }

Q_SIGNALS:
    void OnProgress(const QString& msg, int progress, int max);

protected:
    void run() override { Execute(); }

private:
    void Execute();
    void Execute(TCompilerHost& host, bool loaded);
    void DoProgress(const QString& msg, int progress = -1, int max = -1);
    // Runs the actions with their heading and closing lines; false when the run must end here.
    bool RunActions(const QList<TCompileAction>& actions, bool post);
    bool RunCompiler(TCompilerHost& host);
    void ReportCancelled();
    void ReportFailure(TCompilerHost& host, const QStringList& fields);
    // After a run that did not end in success: a setup program this run wrote is unfinished (a
    // killed compiler leaves it cut off); it is deleted and the log says so.
    void RemoveUnfinishedOutput(const QDateTime& compileStart);

    QString FFilename;
    QString FOutputFile; // the setup program the compile writes; empty when not known beforehand
    QString FInnoSetupDir;
    QStringList FScript;
    QStringList FSignTools;
    QList<TCompileAction> FPreCompileActions;
    QList<TCompileAction> FPostCompileActions;
    QStringList FHostCommand;
    TCompilerHostPool* FPool = nullptr;
    std::unique_ptr<TCompilerHost> FKeptHost;
    bool FUnicode = true;
    std::atomic<bool> FCancelled{false}; // Cancel() may come from another thread
    bool FComplete = false;
    bool FFailed = false;
    bool FWritingOutput = false; // the compiler began writing the setup program
    TOutcome FOutcome = TOutcome::CompilerUnavailable;
};
