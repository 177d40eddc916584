#include "app/cli/CommandLineCompile.h"

#include "compile/CompileLog.h"
#include "compile/CompileResult.h"
#include "compile/CompileToEnd.h"
#include "model/InnoScript.h"
#include "platform/CorvaneError.h"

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
        return TCompileResult::BadInput;
    }
    script.SetInnoSetupDir(compilerDir);

    TCompileLog log;
    QObject::connect(&log, &TCompileLog::LinesAdded, [](const QStringList& lines) {
        for (const QString& line : lines)
            Print(stdout, line);
    });
    const TCompileThread::TOutcome outcome = CompileToEnd(script, signTools, log);

    const QString logError = log.WriteLogFile(script);
    if (!logError.isEmpty())
        Print(stderr, QString(logError).replace(QLatin1String("\r\n"), QLatin1String("\n")));

    const TCompileResult result = TCompileResult::Of(outcome, log);
    if (!result.reason.isEmpty())
        Print(stderr, result.reason);
    return result.exitCode;
}
