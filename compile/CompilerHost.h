#pragma once

#include <QProcess>
#include <QStringList>

#include <atomic>

// Corvane's end of the compiler host (tools/iscmplr-host/HostProtocol.h): starts the host program
// (under Wine when it is a Windows program on Linux), loads the compiler, sends the script and
// reads the relayed callbacks. Used on the compile thread only; every wait gives up on an abort
// request, so nothing here can hang the run.
class TCompilerHost {
public:
    struct Event {
        QString keyword;
        QStringList fields;
        QString Field(int i) const { return fields.value(i); }
    };
    enum class Read { Event, Ended, Aborted };

    explicit TCompilerHost(QStringList hostCommand);
    ~TCompilerHost();

    // Starts the host and loads ISCmplr.dll from compilerDir (a host or Windows path). On failure
    // ErrorText() says why in plain words.
    bool Load(const QString& compilerDir);
    bool Unicode() const { return FUnicode; }
    QString Title() const { return FTitle; }
    QString Version() const { return FVersion; }

    // Sends the source folder (a host path), the options and the lines, and starts the compiler.
    // Once cancelled is set (before or during the compile) the host is told CANCEL.
    void Compile(const QString& sourceFolder, const QStringList& options, const QStringList& lines,
                 const std::atomic<bool>& cancelled);
    // The next relayed callback. Forwards an abort request to the host once; a host that has not
    // ended 10 seconds after it is ended by force.
    Read Next(Event& event);

    QString ErrorText() const { return FError; }
    // A stop request of this host's own instead of the program-wide compile abort (CompileAbort.h),
    // for runs the user did not start: the background check stops when its flag is set, and the
    // user's Abort of a compile leaves it alone. Set before Load; the flag must outlive the host's
    // use of it.
    void SetAbortFlag(const std::atomic<bool>* flag) { FAbortFlag = flag; }

    // After a run that ended with the compiler's return (DONE): tells the host the run is over, so
    // that it waits for the next compile with the compiler still loaded. False when the host
    // cannot serve another run (it ended, was stopped, or never finished this one).
    bool EndRun();
    bool Running() const { return FProcess.state() == QProcess::Running; }
    // The host's process belongs to one thread at a time; the compile thread takes it for a run.
    void MoveToThread(QThread* thread) { FProcess.moveToThread(thread); }
    // A path the compiler reported, as a host path, and a host path as the compiler sees it.
    QString HostPath(const QString& compilerPath) const;
    QString CompilerPath(const QString& hostPath) const;

private:
    bool AbortRequested() const;
    void Send(const char* keyword, const QString& field = {});
    Read WaitForLine(QByteArray& line, bool loading);
    void Stop();

    QStringList FHostCommand;
    bool FUnderWine = false;
    QProcess FProcess;
    bool FUnicode = true;
    QString FTitle;
    QString FVersion;
    QString FError;
    const std::atomic<bool>* FCancelled = nullptr;
    const std::atomic<bool>* FAbortFlag = nullptr; // none: the program-wide compile abort
    bool FCancelSent = false;
    bool FAbortSent = false;
    bool FDone = false; // the compiler's call returned in the current run
    qint64 FAbortSentAt = 0;
};

// The compiler host that ships next to Corvane's programs.
QStringList DefaultCompilerHostCommand();

// The preference that turns off the host's in-process events (see InProcessSync.h): hosts
// started from now on get CORVANE_IN_PROCESS_SYNC=0 in their environment. When it is on, a
// user's own setting of that variable reaches them as it is.
void SetCompilerHostInProcessSync(bool on);
