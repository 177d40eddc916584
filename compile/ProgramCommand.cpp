#include "compile/ProgramCommand.h"

#include "compile/ExecutableKind.h"

#include <QProcess>

TProgramCommand TProgramCommand::For(const QString& programFile, const QStringList& arguments)
{
    TProgramCommand command{programFile, arguments, QProcessEnvironment::systemEnvironment()};
#ifndef Q_OS_WIN
    if (IsWindowsExecutable(programFile)) {
        command.program = QStringLiteral("wine");
        command.arguments.prepend(programFile);
        command.environment.insert(QStringLiteral("WINEDEBUG"), QStringLiteral("-all"));
        // A prefix made on first use must not stop to offer Mono and Gecko downloads.
        if (!command.environment.contains(QStringLiteral("WINEDLLOVERRIDES")))
            command.environment.insert(QStringLiteral("WINEDLLOVERRIDES"), QStringLiteral("mscoree,mshtml="));
    }
#endif
    return command;
}

void TProgramCommand::ApplyTo(QProcess& process) const
{
    process.setProgram(program);
    process.setArguments(arguments);
    process.setProcessEnvironment(environment);
}
