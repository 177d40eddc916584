#include "compile/BackgroundCheck.h"

#include "compile/CompilerCheck.h"
#include "compile/CompilerHost.h"
#include "model/ScriptLines.h"

#include <QDateTime>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>

// What the owner's thread and the check's thread share.
struct TBackgroundCheck::TWork {
    struct TRequest {
        quint64 ticket = 0;
        QStringList lines;
        QString file;
        QString compilerDir;
        QStringList hostCommand;
    };

    std::mutex lock;
    std::condition_variable wake;
    std::optional<TRequest> next; // the newest text, not yet started
    quint64 running = 0;          // the ticket of the check under way; 0: none
    qint64 runningSince = 0;
    bool timedOut = false;
    bool quit = false;
    std::atomic<bool> abort{false}; // the host's own stop request
    std::atomic<int> hostsStarted{0};
};

namespace {

TProblem Failure(const QString& file, const QString& message)
{
    TProblem problem;
    problem.fromCompiler = true;
    problem.file = file;
    problem.message = message;
    return problem;
}

} // namespace

TBackgroundCheck::TBackgroundCheck(QObject* parent)
    : QObject(parent), FWork(std::make_shared<TWork>()), FWatch(new QTimer(this))
{
    qRegisterMetaType<TProblemList>();
    // The check's thread owns the host (its process belongs to the thread that made it) and keeps
    // it loaded between checks.
    FWorker = QThread::create([this, work = FWork] {
        std::unique_ptr<TCompilerHost> host;
        QString hostKey;
        for (;;) {
            TWork::TRequest request;
            {
                std::unique_lock lock(work->lock);
                work->running = 0;
                work->wake.wait(lock, [&] { return work->quit || work->next; });
                if (work->quit)
                    return;
                request = std::move(*work->next);
                work->next.reset();
                work->abort = false;
                work->timedOut = false;
                work->running = request.ticket;
                work->runningSince = QDateTime::currentMSecsSinceEpoch();
            }
            const QString key = request.hostCommand.join(QLatin1Char('\n')) + QLatin1Char('\n') + request.compilerDir;
            if (host && (!host->Running() || key != hostKey))
                host.reset();
            TProblemList problems;
            QString failure;
            if (!host) {
                host = std::make_unique<TCompilerHost>(request.hostCommand.isEmpty() ? DefaultCompilerHostCommand() : request.hostCommand);
                host->SetAbortFlag(&work->abort);
                hostKey = key;
                ++work->hostsStarted;
                if (!host->Load(request.compilerDir)) {
                    failure = QStringLiteral("The Inno Setup compiler in %1 could not be loaded: %2").arg(request.compilerDir, host->ErrorText());
                    host.reset();
                }
            }
            if (host) {
                TCompilerCheck check;
                switch (check.Run(*host, request.file, request.lines, problems)) {
                case TCompilerCheck::TOutcome::Checked:
                    break;
                case TCompilerCheck::TOutcome::Aborted:
                    problems.clear();
                    break;
                case TCompilerCheck::TOutcome::Failed:
                    problems = {Failure(request.file, QStringLiteral("The compiler could not check this text: %1").arg(check.Failure()))};
                    break;
                }
                if (!host->EndRun())
                    host.reset();
            }
            {
                std::lock_guard lock(work->lock);
                if (work->timedOut)
                    problems = {Failure(request.file, QStringLiteral("The compiler did not finish checking this text in time and was stopped."))};
                else if (work->abort)
                    continue; // a newer text, or nothing more wanted: this result is not told
            }
            QMetaObject::invokeMethod(this, [this, ticket = request.ticket, problems, failure] {
                if (ticket == FLastTicket)
                    Q_EMIT Finished(ticket, problems, failure);
            }, Qt::QueuedConnection);
        }
    });
    FWorker->setParent(this);
    FWorker->start(QThread::LowPriority);
    FWatch->setInterval(1000);
    connect(FWatch, &QTimer::timeout, this, &TBackgroundCheck::Watch);
}

TBackgroundCheck::~TBackgroundCheck()
{
    {
        std::lock_guard lock(FWork->lock);
        FWork->quit = true;
        FWork->abort = true;
    }
    FWork->wake.notify_all();
    FWorker->wait();
}

void TBackgroundCheck::SetCompilerDir(const QString& dir)
{
    FCompilerDir = dir;
}

void TBackgroundCheck::SetHostCommand(const QStringList& command)
{
    FHostCommand = command;
}

void TBackgroundCheck::SetTimeLimit(int ms)
{
    FTimeLimitMs = ms;
    FWatch->setInterval(std::clamp(ms / 4, 10, 1000));
}

quint64 TBackgroundCheck::Start(const QStringList& lines, const QString& scriptFile)
{
    const quint64 ticket = ++FLastTicket;
    {
        std::lock_guard lock(FWork->lock);
        FWork->next = TWork::TRequest{ticket, lines, scriptFile, FCompilerDir, FHostCommand};
        if (FWork->running)
            FWork->abort = true;
    }
    FWork->wake.notify_all();
    FWatch->start();
    return ticket;
}

quint64 TBackgroundCheck::Start(const QString& text, const QString& scriptFile)
{
    return Start(TScriptLines::splitText(text), scriptFile);
}

void TBackgroundCheck::Cancel()
{
    ++FLastTicket;
    std::lock_guard lock(FWork->lock);
    FWork->next.reset();
    if (FWork->running)
        FWork->abort = true;
}

bool TBackgroundCheck::Busy() const
{
    std::lock_guard lock(FWork->lock);
    return FWork->running != 0 || FWork->next;
}

int TBackgroundCheck::HostsStarted() const
{
    return FWork->hostsStarted;
}

void TBackgroundCheck::Watch()
{
    std::lock_guard lock(FWork->lock);
    if (!FWork->running && !FWork->next) {
        FWatch->stop();
        return;
    }
    if (FWork->running && !FWork->timedOut && QDateTime::currentMSecsSinceEpoch() - FWork->runningSince > FTimeLimitMs) {
        FWork->timedOut = true;
        FWork->abort = true;
    }
}
