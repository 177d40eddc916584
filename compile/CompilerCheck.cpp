#include "compile/CompilerCheck.h"

#include "compile/CompilerHost.h"
#include "tools/iscmplr-host/HostProtocol.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <atomic>

namespace {

const QString kWarning = QStringLiteral("Warning: ");

// A warning's text after "Warning: ". The [Code] compiler's hints and warnings name their place:
// "Line 8, Column 5: [Hint] ..." in the script itself, "Z:\src\inc.iss, Line 8, Column 5: ..." in an
// include file; the compiler's other warnings have none.
TProblem WarningProblem(const QString& text, const QString& scriptFile, const TCompilerHost& host)
{
    static const QRegularExpression place(
        QStringLiteral("^(?:((?:[A-Za-z]:|\\\\|/).*?), )?Line (\\d+)(?:, Column (\\d+))?: "));
    TProblem problem;
    problem.severity = TProblem::TSeverity::Warning;
    problem.fromCompiler = true;
    problem.file = scriptFile;
    problem.message = text;
    if (const QRegularExpressionMatch match = place.match(text); match.hasMatch()) {
        if (match.hasCaptured(1))
            problem.file = host.HostPath(match.captured(1));
        problem.line = match.captured(2).toInt();
        problem.column = match.hasCaptured(3) ? match.captured(3).toInt() : 1;
        problem.endColumn = problem.column;
        problem.message = text.mid(match.capturedLength());
    }
    return problem;
}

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
    if (Run(host, scriptFile, lines, problems) != TOutcome::Checked)
        return false;
    host.EndRun();
    return true;
}

TCompilerCheck::TOutcome TCompilerCheck::Run(TCompilerHost& host, const QString& scriptFile, const QStringList& lines,
                                             TProblemList& problems)
{
    FFailure.clear();
    static const std::atomic<bool> notCancelled{false};
    // The compiler's own switch, as ISCC's /O- sets it: the script is compiled, nothing written. The
    // compiler still creates a missing output folder; the temporary folder exists.
    const QStringList options{QStringLiteral("Output=no"), QStringLiteral("OutputDir=") + host.CompilerPath(QDir::tempPath())};
    host.Compile(QFileInfo(scriptFile).absolutePath(), options, lines, notCancelled);
    TCompilerHost::Event event;
    bool stopped = false; // the compiler heard the abort request; it still returns
    for (;;) {
        const TCompilerHost::Read read = host.Next(event);
        if (read == TCompilerHost::Read::Aborted)
            return TOutcome::Aborted;
        if (read == TCompilerHost::Read::Ended) {
            FFailure = QStringLiteral("The Inno Setup compiler stopped unexpectedly: %1").arg(host.ErrorText());
            return TOutcome::Failed;
        }
        if (event.keyword == QLatin1String(hostprotocol::EvStatus)) {
            const QString status = event.Field(0).trimmed();
            if (status.startsWith(kWarning))
                problems.append(WarningProblem(status.mid(kWarning.size()), scriptFile, host));
        } else if (event.keyword == QLatin1String(hostprotocol::EvFailure)) {
            TProblem problem;
            problem.fromCompiler = true;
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
        } else if (event.keyword == QLatin1String(hostprotocol::EvCancelled)) {
            stopped = true;
        } else if (event.keyword == QLatin1String(hostprotocol::EvDone)) {
            return stopped ? TOutcome::Aborted : TOutcome::Checked;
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
