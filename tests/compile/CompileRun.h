#pragma once

#include "compile/CompileThread.h"

#include <QPair>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>

// Test helper: a script in a temporary folder, compiled on a real TCompileThread with the messages
// collected in the order the user-interface thread receives them.
struct TCompileRun {
    QStringList messages;                // text messages
    QList<QPair<int, int>> progress;     // progress reports
    TCompileThread::TOutcome outcome{};
    bool cancelled = false;
    qint64 elapsedMs = 0;

    int IndexOf(const QString& message) const { return int(messages.indexOf(message)); }
    int Count(const QString& message) const { return int(messages.count(message)); }
    // Messages from the first one equal to `from`.
    QStringList From(const QString& from) const { return messages.mid(qMax(0, IndexOf(from))); }
};

class TCompilerHostPool;

struct TCompileSetup {
    QStringList hostCommand;
    QString compilerDir;
    QStringList signTools;
    // Called on the user-interface thread for every text message, e.g. to request an abort.
    std::function<void(const QString&)> onMessage;
    // The thread's Cancel() is called when a text message that begins with this arrives.
    QString cancelOn;
    // Keeps the compiler host between compiles; none: a host of its own for each run.
    TCompilerHostPool* hosts = nullptr;
};

// Writes text as "<dir>/script.iss" and compiles it.
TCompileRun CompileText(const QTemporaryDir& dir, const QString& text, const TCompileSetup& setup);
TCompileRun CompileFile(const QString& scriptFile, const TCompileSetup& setup);
