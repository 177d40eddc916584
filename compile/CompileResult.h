#pragma once

#include "compile/CompileThread.h"

#include <QString>

class TCompileLog;

// How an unattended compile ended: the process's exit code and a one-line reason for standard
// error. Shared by corvane-cli and the editor's "/compile" and "/compiletest" modes, so that both
// report an outcome alike.
struct TCompileResult {
    enum ExitCode {
        Succeeded = 0,
        CompileFailed = 1,       // the compiler reported an error or stopped
        Cancelled = 2,           // abort (Ctrl+C) or an action with AbortOnError failed
        CompilerUnavailable = 3, // the compiler could not be found, started or loaded
        BadInput = 4,            // the script could not be read, or the command line is wrong
    };

    int exitCode = Succeeded;
    QString reason; // empty after a successful compile

    static TCompileResult Of(TCompileThread::TOutcome outcome, const TCompileLog& log);
};
