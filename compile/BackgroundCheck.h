#pragma once

#include "checks/Problem.h"

#include <QObject>
#include <QStringList>

#include <memory>

class QThread;
class QTimer;

// The real compiler's check of a text while the user works on it: the script (the text given,
// its #include files as the disk holds them, since the compiler reads those itself) is compiled
// with output turned off on a compiler host of its own, kept loaded between checks and apart from
// the compile window's, so that a user's compile is never blocked or slowed by a check and the
// user's Abort never stops one. Runs on a thread of its own; the owner's thread never waits.
//
// A newer Start stops the check under way (the compiler hears the abort at its next report) and
// its result is never told. A compiler that crashes or hangs on a text gives one problem saying so.
class TBackgroundCheck final : public QObject {
    Q_OBJECT
public:
    explicit TBackgroundCheck(QObject* parent = nullptr);
    // Stops a check under way and ends the host.
    ~TBackgroundCheck() override;

    // The compiler folder; the host program (empty: the one that ships with Corvane).
    void SetCompilerDir(const QString& dir);
    void SetHostCommand(const QStringList& command);
    // A check still running after this long is stopped and reported as a problem.
    void SetTimeLimit(int ms);

    // Checks the lines (or the text) of the script file (where relative paths start, and the file
    // the problems name); returns the ticket that Finished will carry.
    quint64 Start(const QStringList& lines, const QString& scriptFile);
    quint64 Start(const QString& text, const QString& scriptFile);
    // Stops the check under way; nothing is told for it.
    void Cancel();
    // A check is under way or waits to start.
    bool Busy() const;
    // How many compiler hosts were started so far (each under Wine starts Wine).
    int HostsStarted() const;

Q_SIGNALS:
    // On the owner's thread, for the newest check only. failure: why the compiler could not check
    // at all (not found, not loadable); problems are then empty.
    void Finished(quint64 ticket, const TProblemList& problems, const QString& failure);

private:
    struct TWork;
    void Watch();

    std::shared_ptr<TWork> FWork;
    QThread* FWorker;
    QTimer* FWatch;
    QString FCompilerDir;
    QStringList FHostCommand;
    int FTimeLimitMs = 60000;
    quint64 FLastTicket = 0;
};
