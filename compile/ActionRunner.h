#pragma once

#include <QString>
#include <functional>

struct TCompileAction;

// Runs one compile action on the compile thread and reports its output through send. A console
// program (Windows console or native) has its output captured; anything else, or any action with
// CmdPrompt, is opened and waited for, and its exit code is taken as 0. An abort request stops the
// waiting and ends the program.
class TActionRunner {
public:
    using Send = std::function<void(const QString&)>;

    struct Result {
        enum Kind { Exited, NotStarted, Aborted } kind = Exited;
        int exitCode = 0;
        QString error; // for NotStarted: a line for the log
    };

    TActionRunner(Send send, QString scriptFolder) : FSend(std::move(send)), FScriptFolder(std::move(scriptFolder)) {}

    Result Run(const TCompileAction& action);
    // The host file a program name stands for: a path from the search path for a bare name,
    // otherwise the name as a (Windows or host) path, relative ones from the script's folder.
    QString ResolveProgram(const QString& program) const;

private:
    // Where an action runs: the script's folder.
    QString WorkingFolder(const QString& file) const;
    Result RunCaptured(const QString& file, const QString& parameters, bool windows);
    Result RunOpened(const QString& file, const QString& parameters, const TCompileAction& action, bool windows);

    Send FSend;
    QString FScriptFolder;
};
