#pragma once

#include <QDateTime>
#include <QMutex>
#include <QStringList>
#include <memory>

class QThread;
class TCompilerHost;

// Keeps the compiler host (and under Wine its Wine process) running between the compiles of one
// program run, with ISCmplr.dll loaded, so that compiling the same script again does not pay for
// starting Wine and loading the compiler each time. A host is kept only after a run that ended
// cleanly; a host that has ended since, or one for another compiler folder (or a compiler library
// changed on disk), is replaced by a new one.
class TCompilerHostPool {
public:
    TCompilerHostPool();
    ~TCompilerHostPool();
    TCompilerHostPool(const TCompilerHostPool&) = delete;
    TCompilerHostPool& operator=(const TCompilerHostPool&) = delete;

    // On the pool's thread, before a run: the kept host for this host command and compiler
    // folder, handed to the run's thread; none when there is no such host.
    std::unique_ptr<TCompilerHost> Take(const QStringList& hostCommand, const QString& compilerDir, QThread* runThread);
    // On the run's thread, after a run whose host can serve another: keeps it.
    void Give(std::unique_ptr<TCompilerHost> host, const QStringList& hostCommand, const QString& compilerDir);
    // A run started a new host (for tests and benchmarks: how often the pool could not help).
    void NoteStarted();
    int HostsStarted() const;

private:
    // What identifies the compiler a host loaded.
    static QString Key(const QStringList& hostCommand, const QString& compilerDir);

    mutable QMutex FLock;
    QThread* FHome;
    std::unique_ptr<TCompilerHost> FIdle;
    QString FIdleKey;
    int FStarted = 0;
};
