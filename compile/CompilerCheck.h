#pragma once

#include "checks/Problem.h"

#include <QString>
#include <QStringList>

// The compiler's own verdict on a script, through the compiler host with output turned off: no
// setup program is written, nothing is signed. Its error (file and line, the file as a host path)
// and its warnings (which the compiler gives without a line) become problems.
class TCompilerCheck {
public:
    QString compilerDir;
    QStringList hostCommand; // empty: the host that ships with Corvane

    // Runs the compiler over the lines (the script file names where relative paths start). False
    // when the compiler could not be started or stopped unexpectedly; Failure() says why.
    bool Run(const QString& scriptFile, const QStringList& lines, TProblemList& problems);
    QString Failure() const { return FFailure; }

private:
    QString FFailure;
};

// Adds the compiler's problems to the local ones, leaving out what the local checks already
// report: an error on the same line, a warning about the same quoted name.
void MergeCompilerProblems(TProblemList& local, const TProblemList& compiler);
