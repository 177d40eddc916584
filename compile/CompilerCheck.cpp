#include "compile/CompilerCheck.h"

#include "compile/CompilerHost.h"
#include "tools/iscmplr-host/HostProtocol.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <atomic>

namespace {

const QString kWarning = QStringLiteral("Warning: ");

QString FirstQuoted(const QString& text)
{
    static const QRegularExpression quoted(QStringLiteral("\"([^\"]+)\""));
    return quoted.match(text).captured(1);
}

} // namespace

bool TCompilerCheck::Run(const QString& scriptFile, const QStringList& lines, TProblemList& problems)
{
    FFailure.clear();
    TCompilerHost host(hostCommand.isEmpty() ? DefaultCompilerHostCommand() : hostCommand);
    if (!host.Load(compilerDir)) {
        FFailure = QStringLiteral("The Inno Setup compiler in %1 could not be loaded: %2").arg(compilerDir, host.ErrorText());
        return false;
    }
    const std::atomic<bool> cancelled{false};
    // The compiler's own switch, as ISCC's /O- sets it: the script is compiled, nothing written.
    host.Compile(QFileInfo(scriptFile).absolutePath(), {QStringLiteral("Output=no")}, lines, cancelled);
    TCompilerHost::Event event;
    for (;;) {
        const TCompilerHost::Read read = host.Next(event);
        if (read != TCompilerHost::Read::Event) {
            FFailure = QStringLiteral("The Inno Setup compiler stopped unexpectedly: %1").arg(host.ErrorText());
            return false;
        }
        if (event.keyword == QLatin1String(hostprotocol::EvStatus)) {
            const QString status = event.Field(0).trimmed();
            if (status.startsWith(kWarning)) {
                TProblem problem;
                problem.severity = TProblem::TSeverity::Warning;
                problem.file = scriptFile;
                problem.message = status.mid(kWarning.size());
                problems.append(problem);
            }
        } else if (event.keyword == QLatin1String(hostprotocol::EvFailure)) {
            TProblem problem;
            problem.file = event.Field(1).isEmpty() ? scriptFile : host.HostPath(event.Field(1));
            problem.line = event.Field(0).toInt();
            problem.column = problem.line > 0 ? 1 : 0;
            // A [Code] error starts with its column ("Column 3:\nIdentifier expected"); other
            // errors may go on with advice after a blank line.
            QString message = event.Field(2).replace(QLatin1String("\r\n"), QLatin1String("\n")).trimmed();
            static const QRegularExpression column(QStringLiteral("^Column (\\d+):\\s*"));
            if (const QRegularExpressionMatch match = column.match(message); match.hasMatch()) {
                problem.column = match.captured(1).toInt();
                message = message.mid(match.capturedLength());
            }
            problem.endColumn = problem.column;
            problem.message = message.section(QLatin1String("\n\n"), 0, 0).simplified();
            problems.append(problem);
        } else if (event.keyword == QLatin1String(hostprotocol::EvDone)) {
            host.EndRun();
            return true;
        }
    }
}

void MergeCompilerProblems(TProblemList& local, const TProblemList& compiler)
{
    const TProblemList known = local;
    for (const TProblem& problem : compiler) {
        const bool reported = std::any_of(known.cbegin(), known.cend(), [&](const TProblem& p) {
            if (p.IsError() != problem.IsError())
                return false;
            if (problem.IsError())
                return p.file == problem.file && p.line == problem.line;
            const QString name = FirstQuoted(problem.message);
            return !name.isEmpty() && p.message.contains(QLatin1Char('"') + name + QLatin1Char('"'));
        });
        if (!reported)
            local.append(problem);
    }
}
