#include "compile/CompilerHost.h"

#include "compile/CompileAbort.h"
#include "compile/ExecutableKind.h"
#include "compile/ProgramCommand.h"
#include "platform/WindowsPaths.h"
#include "tools/iscmplr-host/HostProtocol.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace {

constexpr qint64 AbortGraceMs = 10000;

std::string Utf8(const QString& text)
{
    return text.toStdString();
}

// Off: the hosts started from now on serve the compiler's events through the kernel.
std::atomic<bool> gInProcessSync{true};

} // namespace

QStringList DefaultCompilerHostCommand()
{
    // Beside the program in the build folder; under lib/corvane in an installed tree.
    const QString programDir = QCoreApplication::applicationDirPath();
    const QString beside = programDir + QLatin1String("/iscmplr-host.exe");
    const QString installed = QDir::cleanPath(programDir + QLatin1String("/../lib/corvane/iscmplr-host.exe"));
    return {QFileInfo::exists(beside) || !QFileInfo::exists(installed) ? beside : installed};
}

void SetCompilerHostInProcessSync(bool on)
{
    gInProcessSync = on;
}

TCompilerHost::TCompilerHost(QStringList hostCommand) : FHostCommand(std::move(hostCommand)) {}

TCompilerHost::~TCompilerHost()
{
    Stop();
}

void TCompilerHost::Stop()
{
    if (FProcess.state() != QProcess::NotRunning) {
        FProcess.kill();
        FProcess.waitForFinished(-1);
    }
}

bool TCompilerHost::Load(const QString& compilerDir)
{
    const QString hostDir = platform::HostPathFromWindows(compilerDir, QDir::currentPath());
    const QString host = FHostCommand.value(0);
    if (hostDir.isEmpty() || !QFileInfo(hostDir).isDir()) {
        FError = QStringLiteral("the folder does not exist");
        return false;
    }
    if (QDir(hostDir).entryList({QStringLiteral("ISCmplr.dll")}, QDir::Files).isEmpty()) {
        FError = QStringLiteral("ISCmplr.dll is not in that folder");
        return false;
    }
    if (!QFileInfo(host).isFile()) {
        FError = QStringLiteral("the compiler host %1 is missing").arg(host);
        return false;
    }
    FUnderWine = false;
#ifndef Q_OS_WIN
    FUnderWine = IsWindowsExecutable(host);
#endif
    TProgramCommand command = TProgramCommand::For(host, FHostCommand.mid(1));
    if (!gInProcessSync)
        command.environment.insert(QStringLiteral("CORVANE_IN_PROCESS_SYNC"), QStringLiteral("0"));
    command.ApplyTo(FProcess);
    FProcess.setProcessChannelMode(QProcess::SeparateChannels);
    FProcess.setStandardErrorFile(QProcess::nullDevice());
    FProcess.start();
    if (!FProcess.waitForStarted(-1)) {
        FError = QStringLiteral("the compiler host could not be started (%1)").arg(FProcess.errorString());
        return false;
    }
    Send(hostprotocol::CmdLoad, CompilerPath(hostDir));

    QByteArray line;
    const Read read = WaitForLine(line, true);
    if (read == Read::Aborted) {
        FError = QStringLiteral("cancelled");
        return false;
    }
    if (read == Read::Ended) {
        FError = QStringLiteral("the compiler host ended before loading it (exit code %1)").arg(FProcess.exitCode());
        return false;
    }
    const std::vector<std::string> parts = hostprotocol::ParseLine(line.toStdString());
    if (parts[0] == hostprotocol::EvLoaded && parts.size() >= 4) {
        FUnicode = parts[1] == "W";
        FTitle = QString::fromStdString(parts[2]);
        FVersion = QString::fromStdString(parts[3]);
        return true;
    }
    FError = parts.size() > 1 ? QString::fromStdString(parts[1]) : QString::fromUtf8(line);
    return false;
}

void TCompilerHost::Compile(const QString& sourceFolder, const QStringList& options, const QStringList& lines,
                            const std::atomic<bool>& cancelled)
{
    FCancelled = &cancelled;
    FCancelSent = false;
    FAbortSent = false;
    FDone = false;
    QString source = CompilerPath(sourceFolder);
    const QChar delimiter = FUnderWine ? QLatin1Char('\\') : QDir::separator();
    if (!source.endsWith(delimiter))
        source += delimiter;
    std::string batch = hostprotocol::FormatLine(hostprotocol::CmdSource, {Utf8(source)});
    for (const QString& option : options)
        batch += hostprotocol::FormatLine(hostprotocol::CmdOption, {Utf8(option)});
    for (const QString& line : lines)
        batch += hostprotocol::FormatLine(hostprotocol::CmdLine, {Utf8(line)});
    if (cancelled) {
        batch += hostprotocol::FormatLine(hostprotocol::CmdCancel);
        FCancelSent = true;
    }
    batch += hostprotocol::FormatLine(hostprotocol::CmdCompile);
    FProcess.write(batch.data(), qint64(batch.size()));
}

TCompilerHost::Read TCompilerHost::Next(Event& event)
{
    QByteArray line;
    const Read read = WaitForLine(line, false);
    if (read != Read::Event) {
        if (read == Read::Ended)
            FError = FProcess.exitStatus() == QProcess::CrashExit
                         ? QStringLiteral("the compiler host crashed")
                         : QStringLiteral("the compiler host ended with exit code %1").arg(FProcess.exitCode());
        return read;
    }
    const std::vector<std::string> parts = hostprotocol::ParseLine(line.toStdString());
    event.keyword = QString::fromStdString(parts[0]);
    if (parts[0] == hostprotocol::EvDone)
        FDone = true;
    event.fields.clear();
    for (size_t i = 1; i < parts.size(); ++i)
        event.fields.append(QString::fromStdString(parts[i]));
    return Read::Event;
}

TCompilerHost::Read TCompilerHost::WaitForLine(QByteArray& line, bool loading)
{
    for (;;) {
        if (FProcess.canReadLine()) {
            line = FProcess.readLine();
            line.chop(1);
            return Read::Event;
        }
        if (FProcess.state() == QProcess::NotRunning) {
            return Read::Ended;
        }
        if (!loading && !FCancelSent && FCancelled && *FCancelled) {
            Send(hostprotocol::CmdCancel);
            FCancelSent = true;
        }
        if (AbortRequested()) {
            // While loading nothing is worth waiting for; while compiling the host is told and
            // stops at the compiler's next callback.
            if (loading) {
                Stop();
                return Read::Aborted;
            }
            if (!FAbortSent) {
                Send(hostprotocol::CmdAbort);
                FAbortSent = true;
                FAbortSentAt = QDateTime::currentMSecsSinceEpoch();
            } else if (QDateTime::currentMSecsSinceEpoch() - FAbortSentAt > AbortGraceMs) {
                Stop();
                return Read::Aborted;
            }
        }
        FProcess.waitForReadyRead(50);
    }
}

bool TCompilerHost::AbortRequested() const
{
    return FAbortFlag ? FAbortFlag->load() : CompileAbortRequested();
}

bool TCompilerHost::EndRun()
{
    if (!FDone || !Running())
        return false;
    Send(hostprotocol::CmdEnd);
    FDone = false;
    FCancelled = nullptr;
    return true;
}

void TCompilerHost::Send(const char* keyword, const QString& field)
{
    const std::string text = field.isNull() ? hostprotocol::FormatLine(keyword) : hostprotocol::FormatLine(keyword, {Utf8(field)});
    FProcess.write(text.data(), qint64(text.size()));
}

QString TCompilerHost::CompilerPath(const QString& hostPath) const
{
    return FUnderWine ? platform::WindowsPathFromHost(hostPath) : QDir::toNativeSeparators(hostPath);
}

QString TCompilerHost::HostPath(const QString& compilerPath) const
{
    if (!FUnderWine || compilerPath.isEmpty())
        return compilerPath;
    const QString host = platform::HostPathFromWindows(compilerPath, QDir::currentPath());
    return host.isEmpty() ? compilerPath : host;
}
