/*
 * Compiles a script on a real TCompileThread while a local event loop on the calling thread
 * gathers its OnProgress reports until the thread finishes. A report of -1/-1 carries a text
 * message; any other report is a progress pair. CompileText writes the text as UTF-8 with a
 * byte-order mark, then calls CompileFile.
 */
#include "CompileRun.h"

#include "model/InnoScript.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>

TCompileRun CompileFile(const QString& scriptFile, const TCompileSetup& setup)
{
    TInnoScript script;
    script.LoadFromFile(scriptFile);
    script.SetInnoSetupDir(setup.compilerDir);

    TCompileRun run;
    TCompileThread thread(script, setup.signTools);
    thread.SetHostCommand(setup.hostCommand);
    thread.SetHostPool(setup.hosts);
    QEventLoop loop;
    QObject::connect(&thread, &TCompileThread::OnProgress, &loop, [&](const QString& msg, int progress, int max) {
        if (progress == -1 && max == -1) {
            run.messages.append(msg);
            if (setup.onMessage)
                setup.onMessage(msg);
            if (!setup.cancelOn.isEmpty() && msg.startsWith(setup.cancelOn))
                thread.Cancel();
        } else {
            run.progress.append({progress, max});
        }
    });
    QObject::connect(&thread, &QThread::finished, &loop, &QEventLoop::quit);
    QElapsedTimer timer;
    timer.start();
    thread.start();
    // Blocks until finished quits the loop, so the returned run already holds every report.
    loop.exec();
    run.elapsedMs = timer.elapsed();
    run.outcome = thread.Outcome();
    run.cancelled = thread.Cancelled();
    return run;
}

TCompileRun CompileText(const QTemporaryDir& dir, const QString& text, const TCompileSetup& setup)
{
    const QString path = dir.filePath(QStringLiteral("script.iss"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    file.write("\xEF\xBB\xBF" + text.toUtf8()); // UTF-8 with its mark
    file.close();
    return CompileFile(path, setup);
}
