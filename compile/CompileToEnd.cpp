#include "compile/CompileToEnd.h"

#include "compile/CompileLog.h"

#include <QEventLoop>

TCompileThread::TOutcome CompileToEnd(TInnoScript& script, const QStringList& signTools, TCompileLog& log,
                                      const QStringList& hostCommand)
{
    // A window waits a second before the completion block; without one there is no reason to.
    const QMetaObject::Connection completion =
        QObject::connect(&log, &TCompileLog::RunFinished, &log, [&log] { log.AppendCompletion(); });
    TCompileThread thread(script, signTools);
    if (!hostCommand.isEmpty())
        thread.SetHostCommand(hostCommand);
    QEventLoop loop;
    QObject::connect(&thread, &TCompileThread::OnProgress, &log, &TCompileLog::HandleProgress);
    QObject::connect(&thread, &QThread::finished, &loop, &QEventLoop::quit);
    thread.start();
    loop.exec();
    QObject::disconnect(completion);
    return thread.Outcome();
}
