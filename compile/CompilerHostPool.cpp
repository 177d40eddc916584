#include "compile/CompilerHostPool.h"

#include "compile/CompilerHost.h"
#include "platform/WindowsPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>

TCompilerHostPool::TCompilerHostPool() : FHome(QThread::currentThread()) {}

TCompilerHostPool::~TCompilerHostPool() = default;

QString TCompilerHostPool::Key(const QStringList& hostCommand, const QString& compilerDir)
{
    const QString folder = platform::HostPathFromWindows(compilerDir, QDir::currentPath());
    const QFileInfo library(QDir(folder).filePath(QStringLiteral("ISCmplr.dll")));
    return hostCommand.join(QLatin1Char('\n')) + QLatin1Char('\n') + QDir::cleanPath(folder) + QLatin1Char('\n')
         + QString::number(library.lastModified().toMSecsSinceEpoch()) + QLatin1Char('/') + QString::number(library.size());
}

std::unique_ptr<TCompilerHost> TCompilerHostPool::Take(const QStringList& hostCommand, const QString& compilerDir,
                                                       QThread* runThread)
{
    QMutexLocker lock(&FLock);
    std::unique_ptr<TCompilerHost> host = std::move(FIdle);
    if (!host)
        return {};
    if (!host->Running() || FIdleKey != Key(hostCommand, compilerDir))
        return {}; // ended meanwhile, or another compiler: it goes, and the run starts a new one
    host->MoveToThread(runThread);
    return host;
}

void TCompilerHostPool::Give(std::unique_ptr<TCompilerHost> host, const QStringList& hostCommand,
                             const QString& compilerDir)
{
    host->MoveToThread(FHome);
    const QString key = Key(hostCommand, compilerDir);
    QMutexLocker lock(&FLock);
    FIdle = std::move(host);
    FIdleKey = key;
}

void TCompilerHostPool::NoteStarted()
{
    QMutexLocker lock(&FLock);
    ++FStarted;
}

int TCompilerHostPool::HostsStarted() const
{
    QMutexLocker lock(&FLock);
    return FStarted;
}
