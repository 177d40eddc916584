#pragma once

#include "checks/Problem.h"

#include <QString>
#include <QStringList>

class TCompilerHost;

// The compiler's own verdict on a script, through the compiler host with output turned off: no
// setup program is written, nothing is signed, and the output folder is the temporary folder, so
// that not even an empty "Output" folder appears beside the script. Its error and its warnings
// become problems, with file (a host path), line and column where the compiler names them.
class TCompilerCheck {
public:
    enum class TOutcome {
        Checked, // the compiler's call returned: the problems are its verdict
        Aborted, // the host's abort request stopped it
        Failed,  // the host ended (the compiler crashed) or could not be started; Failure() says why
    };

    QString compilerDir;
    QStringList hostCommand; // empty: the host that ships with Corvane

    // Runs the compiler over the lines (the script file names where relative paths start) on a
    // host of its own. False when the compiler could not be started or stopped unexpectedly.
    bool Run(const QString& scriptFile, const QStringList& lines, TProblemList& problems);
    // The same on a host that has the compiler loaded; its EndRun() then tells whether it can serve
    // another run.
    TOutcome Run(TCompilerHost& host, const QString& scriptFile, const QStringList& lines, TProblemList& problems);
    QString Failure() const { return FFailure; }

private:
    QString FFailure;
};

// Adds the compiler's problems to the local ones, leaving out what the local checks already
// report: an error on the same line, a warning about the same quoted name.
void MergeCompilerProblems(TProblemList& local, const TProblemList& compiler);
