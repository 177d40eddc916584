#include "compile/ActionRunner.h"

#include "compile/CompileAbort.h"
#include "compile/CompileAction.h"
#include "compile/ExecutableKind.h"
#include "compile/ProgramCommand.h"
#include "platform/AnsiCodePage.h"
#include "platform/WindowsPaths.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringDecoder>

namespace {

constexpr qint64 ChunkSize = 2400;

// Waits for the process to end, giving up (and ending it) on an abort request.
bool WaitUnlessAborted(QProcess& process)
{
    while (!process.waitForFinished(50)) {
        if (process.state() == QProcess::NotRunning)
            break;
        if (CompileAbortRequested()) {
            process.kill();
            process.waitForFinished(-1);
            return false;
        }
    }
    return true;
}

} // namespace

QString TActionRunner::ResolveProgram(const QString& program) const
{
    const bool bareName = !program.contains(QLatin1Char('/')) && !program.contains(QLatin1Char('\\'))
                          && !platform::HasDriveLetter(program);
    if (bareName) {
        const QString found = QStandardPaths::findExecutable(program);
        if (!found.isEmpty())
            return found;
    }
    return platform::HostPathFromWindows(program, FScriptFolder);
}

TActionRunner::Result TActionRunner::Run(const TCompileAction& action)
{
    const QString file = ResolveProgram(action.program);
    const TExecutableKind kind = file.isEmpty() ? TExecutableKind::Missing : ExecutableKindOf(file);
    switch (kind) {
    case TExecutableKind::Missing:
        return {Result::NotStarted, 0, QStringLiteral("Unable to run %1: the file does not exist.").arg(action.program)};
    case TExecutableKind::WindowsConsole:
    case TExecutableKind::Native:
        if (!action.cmdPrompt)
            return RunCaptured(file, action.parameters, kind == TExecutableKind::WindowsConsole);
        break;
    case TExecutableKind::WindowsOther:
    case TExecutableKind::Document:
        break;
    }
    return RunOpened(file, action.parameters, action, kind == TExecutableKind::WindowsConsole || kind == TExecutableKind::WindowsOther);
}

QString TActionRunner::WorkingFolder(const QString& file) const
{
    // A script not saved yet has no folder: the program's own is the next best.
    return FScriptFolder.isEmpty() ? QFileInfo(file).absolutePath() : FScriptFolder;
}

TActionRunner::Result TActionRunner::RunCaptured(const QString& file, const QString& parameters, bool windows)
{
    QProcess process;
    TProgramCommand::For(file, QProcess::splitCommand(parameters)).ApplyTo(process);
    // An action works on the script's files: relative paths it writes land beside the script.
    process.setWorkingDirectory(WorkingFolder(file));
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start();
    if (!process.waitForStarted(-1))
        return {Result::NotStarted, 0, QStringLiteral("Unable to run %1: %2").arg(file, process.errorString())};
    // A program that reads its input sees its end instead of waiting for ever.
    process.closeWriteChannel();

    // Windows programs write in the ANSI code page, native ones in UTF-8; the decoder keeps a
    // character that straddles two chunks whole.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString collected;
    for (;;) {
        if (CompileAbortRequested()) {
            process.kill();
            process.waitForFinished(-1);
            return {Result::Aborted, 0, {}};
        }
        if (process.bytesAvailable() == 0) {
            if (process.state() == QProcess::NotRunning)
                break;
            process.waitForReadyRead(50);
            continue;
        }
        const QByteArray chunk = process.read(ChunkSize);
        const QString text = windows ? platform::DecodeAnsi(chunk) : QString(utf8.decode(chunk));
        collected += text;
        FSend(text);
    }
    FSend(collected);
    const bool crashed = process.exitStatus() == QProcess::CrashExit;
    return {Result::Exited, crashed && process.exitCode() == 0 ? 1 : process.exitCode(), {}};
}

TActionRunner::Result TActionRunner::RunOpened(const QString& file, const QString& parameters,
                                               const TCompileAction& action, bool windows)
{
    QProcess process;
    const QStringList arguments = QProcess::splitCommand(parameters);
#ifdef Q_OS_WIN
    // "start" opens documents and programs alike; /wait keeps the exit of the run in step.
    QStringList start{QStringLiteral("/c"), QStringLiteral("start"), QString(), QStringLiteral("/wait")};
    if (action.runMinimized)
        start << QStringLiteral("/min");
    process.setProgram(QStringLiteral("cmd"));
    process.setArguments(start + QStringList{file} + arguments);
    Q_UNUSED(windows);
#else
    if (windows) {
        // Wine's own "start" opens the program with the requested window state and waits.
        TProgramCommand command = TProgramCommand::For(file, arguments);
        QStringList start{QStringLiteral("start"), QStringLiteral("/wait")};
        if (action.runMinimized)
            start << QStringLiteral("/min");
        command.arguments = start + QStringList{QStringLiteral("/unix")} + command.arguments;
        command.ApplyTo(process);
    } else if (QFileInfo(file).isExecutable() && !QFileInfo(file).isDir()) {
        process.setProgram(file);
        process.setArguments(arguments);
    } else {
        process.setProgram(QStringLiteral("xdg-open"));
        process.setArguments({file});
    }
#endif
    process.setWorkingDirectory(WorkingFolder(file));
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    if (process.waitForStarted(-1) && !WaitUnlessAborted(process))
        return {Result::Aborted, 0, {}};
    return {Result::Exited, 0, {}};
}
