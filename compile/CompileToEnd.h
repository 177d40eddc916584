#pragma once

#include "compile/CompileThread.h"

#include <QStringList>

class TCompileLog;
class TInnoScript;

// Compiles the document without a window: runs the compile thread to its end in a local event
// loop, feeding every progress message to the log in order, and adds the completion block right
// after a successful run. The caller prints the log's lines and writes its log file.
// hostCommand replaces the compiler host's command line (tests use a fake host).
TCompileThread::TOutcome CompileToEnd(TInnoScript& script, const QStringList& signTools, TCompileLog& log,
                                      const QStringList& hostCommand = {});
