#pragma once

#include <QString>
#include <QStringList>

// The headless compile of corvane-cli: runs the compile pipeline on a script, prints the log as the
// compile window shows it, writes the script's log file, says in one line on standard error why a
// run failed, and gives the exit code (TCompileResult's).
class TCommandLineCompile {
public:
    QString compilerDir;
    QStringList signTools;

    int Run(const QString& scriptFile);
};
