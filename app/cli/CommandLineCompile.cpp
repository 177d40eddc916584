#include "app/cli/CommandLineCompile.h"

#include "compile/CompileLog.h"
#include "compile/CompileThread.h"
#include "model/InnoScript.h"
#include "platform/CorvaneError.h"

#include <QEventLoop>
#include <QFileInfo>
#include <cstdio>

namespace {

void Print(FILE* stream, const QString& line)
{
    std::fputs(line.toUtf8().constData(), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

} // namespace

int TCommandLineCompile::Run(const QString& scriptFile)
{
    TInnoScript script;
    try {
        script.LoadFromFile(QFileInfo(scriptFile).absoluteFilePath());
    } catch (const ECorvaneError& e) {
        Print(stderr, e.message());
        return BadInput;
    }
    script.SetInnoSetupDir(compilerDir);

    TCompileLog log;
    QObject::connect(&log, &TCompileLog::LinesAdded, [](const QStringList& lines) {
        for (const QString& line : lines)
            Print(stdout, line);
    });
    // The window waits a second before the completion block; a command line has no reason to.
    QObject::connect(&log, &TCompileLog::RunFinished, &log, [&log] { log.AppendCompletion(); });

    TCompileThread thread(script, signTools);
    QEventLoop loop;
    QObject::connect(&thread, &TCompileThread::OnProgress, &log, &TCompileLog::HandleProgress);
    QObject::connect(&thread, &QThread::finished, &loop, &QEventLoop::quit);
    thread.start();
    loop.exec();

    const QString logError = log.WriteLogFile(script);
    if (!logError.isEmpty())
        Print(stderr, QString(logError).replace(QLatin1String("\r\n"), QLatin1String("\n")));

    switch (thread.Outcome()) {
    case TCompileThread::TOutcome::Succeeded: return Succeeded;
    case TCompileThread::TOutcome::CompileFailed: return CompileFailed;
    case TCompileThread::TOutcome::Cancelled: return Cancelled;
    case TCompileThread::TOutcome::CompilerUnavailable: return CompilerUnavailable;
    }
    return CompileFailed;
}
