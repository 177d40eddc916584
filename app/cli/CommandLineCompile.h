#pragma once

#include <QString>
#include <QStringList>

// The headless compile of corvane-cli: runs the compile pipeline on a script, prints the log as the
// compile window shows it, writes the script's log file, and gives the exit code.
class TCommandLineCompile {
public:
    enum ExitCode {
        Succeeded = 0,
        CompileFailed = 1,
        Cancelled = 2,           // abort (Ctrl+C) or an action with AbortOnError failed
        CompilerUnavailable = 3, // the compiler could not be started or loaded
        BadInput = 4,            // the script could not be read, or the command line is wrong
    };

    QString compilerDir;
    QStringList signTools;

    int Run(const QString& scriptFile);
};
