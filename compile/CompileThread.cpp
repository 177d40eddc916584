#include "compile/CompileThread.h"

#include "compile/ActionRunner.h"
#include "compile/CompileAbort.h"
#include "compile/CompileTime.h"
#include "compile/CompilerHost.h"
#include "compile/CompilerHostPool.h"
#include "compile/SetupOutputFile.h"
#include "model/InnoScript.h"
#include "tools/iscmplr-host/HostProtocol.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <climits>

namespace {

const QString Separator = QStringLiteral("---------------------");
// The compiler's status line when it begins to write the setup program.
const char kCreatingSetupFiles[] = "Creating setup files";

template <typename List>
QList<TCompileAction> TakeActions(List& list, TInnoScript& script)
{
    list.Refresh();
    QList<TCompileAction> actions;
    for (const TInnoSectionListItem* item : list)
        actions.append(TCompileAction::From(static_cast<const TInnoScriptBaseCompileAction&>(*item), script));
    return actions;
}

// The progress report is two signed 32-bit numbers; larger amounts keep their ratio.
void ScaleProgress(quint64& done, quint64& total)
{
    while (total > quint64(INT_MAX)) {
        done >>= 1;
        total >>= 1;
    }
}

} // namespace

TCompileThread::TCompileThread(TInnoScript& script, const QStringList& signTools, QObject* parent)
    : QThread(parent), FFilename(script.Filename()), FOutputFile(SetupOutputFile(script)), FInnoSetupDir(script.InnoSetupDir()),
      FScript(script.Script().toStringList()), FSignTools(signTools), FHostCommand(DefaultCompilerHostCommand())
{
    ClearCompileAbort();
    FPreCompileActions = TakeActions(script.PreCompileActions(), script);
    FPostCompileActions = TakeActions(script.PostCompileActions(), script);
}

TCompileThread::~TCompileThread()
{
    wait();
}

void TCompileThread::DoProgress(const QString& msg, int progress, int max)
{
    Q_EMIT OnProgress(msg, progress, max);
}

void TCompileThread::SetHostPool(TCompilerHostPool* pool)
{
    FPool = pool;
    FKeptHost = pool ? pool->Take(FHostCommand, FInnoSetupDir, this) : nullptr;
}

void TCompileThread::Execute()
{
    FUnicode = true;
    std::unique_ptr<TCompilerHost> host = std::move(FKeptHost);
    bool loaded = true;
    if (!host) {
        host = std::make_unique<TCompilerHost>(FHostCommand);
        loaded = host->Load(FInnoSetupDir);
        if (FPool)
            FPool->NoteStarted();
    }
    Execute(*host, loaded);
    // A host whose run ended cleanly serves the next compile.
    if (FPool && host->EndRun())
        FPool->Give(std::move(host), FHostCommand, FInnoSetupDir);
}

void TCompileThread::Execute(TCompilerHost& host, bool loaded)
{
    FComplete = false;
    FCancelled = false;
    FFailed = false;
    if (!loaded) {
        if (CompileAbortRequested()) {
            ReportCancelled();
            FOutcome = TOutcome::Cancelled;
        } else {
            DoProgress(QStringLiteral("Unable to load the Inno Setup compiler from %1: %2").arg(FInnoSetupDir, host.ErrorText()));
            FOutcome = TOutcome::CompilerUnavailable;
        }
        return;
    }
    FUnicode = host.Unicode();
    FOutcome = TOutcome::Cancelled; // until the run gets further

    if (!RunActions(FPreCompileActions, false))
        return;

    DoProgress(QStringLiteral("Compile started: ") + FormatCompileTime(QDateTime::currentDateTime()));
    DoProgress(QStringLiteral("---"));
    DoProgress(QStringLiteral("Compiling script with ") + host.Title() + QLatin1Char(' ') + host.Version());
    DoProgress(QStringLiteral("---"));

    // Whole seconds: some file systems keep no finer time stamps.
    const QDateTime compileStart = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch(), Qt::UTC);
    FWritingOutput = false;
    const bool ran = RunCompiler(host);
    if (!FComplete || FFailed)
        RemoveUnfinishedOutput(compileStart);
    if (!ran)
        return;
    if (FCancelled) {
        FOutcome = TOutcome::Cancelled;
        return;
    }

    // Post-compile actions act on the new setup file; after a failed compile there is none.
    if (!FFailed && !RunActions(FPostCompileActions, true))
        return;
    FOutcome = FComplete && !FFailed ? TOutcome::Succeeded : TOutcome::CompileFailed;
    DoProgress(QStringLiteral("FINISHED"));
}

bool TCompileThread::RunActions(const QList<TCompileAction>& actions, bool post)
{
    if (actions.isEmpty())
        return true;
    const QString kind = post ? QStringLiteral("post-compile") : QStringLiteral("pre-compile");
    DoProgress(QStringLiteral("Running %1 actions...").arg(kind));
    TActionRunner runner([this](const QString& text) { DoProgress(text); }, QFileInfo(FFilename).absolutePath());
    for (const TCompileAction& action : actions) {
        if (CompileAbortRequested()) {
            ReportCancelled();
            return false;
        }
        if (post)
            DoProgress(QStringLiteral("  ") + action.name);
        DoProgress(QStringLiteral("  ") + action.program + QLatin1Char(' ') + action.parameters);
        const TActionRunner::Result result = runner.Run(action);
        bool failed = false;
        switch (result.kind) {
        case TActionRunner::Result::Aborted:
            ReportCancelled();
            return false;
        case TActionRunner::Result::NotStarted:
            DoProgress(result.error);
            failed = true;
            break;
        case TActionRunner::Result::Exited:
            DoProgress(QStringLiteral("Process exit code: ") + QString::number(result.exitCode));
            failed = result.exitCode > 0;
            break;
        }
        if (failed && action.abortOnError) {
            FCancelled = true;
            FOutcome = TOutcome::Cancelled;
            return false;
        }
    }
    DoProgress(QStringLiteral("---"));
    DoProgress(QStringLiteral("--- end of %1 actions ---").arg(kind));
    DoProgress(QStringLiteral("---"));
    return true;
}

bool TCompileThread::RunCompiler(TCompilerHost& host)
{
    QStringList options;
    for (const QString& tool : FSignTools)
        options.append(QStringLiteral("SignTool-") + tool);
    host.Compile(QFileInfo(FFilename).absolutePath(), options, FScript, FCancelled);

    TCompilerHost::Event event;
    for (;;) {
        const TCompilerHost::Read read = host.Next(event);
        if (read == TCompilerHost::Read::Aborted) {
            if (!FCancelled)
                ReportCancelled();
            FOutcome = TOutcome::Cancelled;
            return false;
        }
        if (read == TCompilerHost::Read::Ended) {
            DoProgress(QStringLiteral("The Inno Setup compiler stopped unexpectedly: ") + host.ErrorText());
            FOutcome = FCancelled ? TOutcome::Cancelled : TOutcome::CompileFailed;
            return false;
        }
        const QString& keyword = event.keyword;
        // With the UTF-16 library a cancelled run hears nothing more from the compiler; the 8-bit
        // variant goes on reporting.
        if (FUnicode && FCancelled && keyword != QLatin1String(hostprotocol::EvDone))
            continue;
        if (keyword == QLatin1String(hostprotocol::EvStatus)) {
            if (event.Field(0) == QLatin1String(kCreatingSetupFiles))
                FWritingOutput = true;
            DoProgress(event.Field(0));
        } else if (keyword == QLatin1String(hostprotocol::EvIdle)) {
            quint64 done = event.Field(0).toULongLong();
            quint64 total = event.Field(1).toULongLong();
            if (done != 0) {
                ScaleProgress(done, total);
                DoProgress(QString(), int(done), int(total));
            }
        } else if (keyword == QLatin1String(hostprotocol::EvSuccess)) {
            DoProgress(QStringLiteral("EXE=") + host.HostPath(event.Field(0)));
            DoProgress(QStringLiteral("***"));
            FComplete = true;
        } else if (keyword == QLatin1String(hostprotocol::EvFailure)) {
            ReportFailure(host, event.fields);
        } else if (keyword == QLatin1String(hostprotocol::EvCancelled)) {
            ReportCancelled();
        } else if (keyword == QLatin1String(hostprotocol::EvDone)) {
            return true;
        }
    }
}

void TCompileThread::RemoveUnfinishedOutput(const QDateTime& compileStart)
{
    const QFileInfo output(FOutputFile);
    // Before the compiler says it creates the setup files the output is not touched; a file older
    // than this run is a finished one from before.
    if (!FWritingOutput || FOutputFile.isEmpty() || !output.isFile() || output.lastModified().toUTC() < compileStart)
        return;
    QFile file(FOutputFile);
    if (file.remove())
        DoProgress(QStringLiteral("The unfinished setup program %1 of this failed compile was deleted.").arg(FOutputFile));
    else
        DoProgress(QStringLiteral("The unfinished setup program %1 of this failed compile could not be deleted: %2")
                       .arg(FOutputFile, file.errorString()));
}

void TCompileThread::ReportCancelled()
{
    DoProgress(Separator);
    DoProgress(QStringLiteral("Compile cancelled."));
    FCancelled = true;
    FOutcome = TOutcome::Cancelled;
}

void TCompileThread::ReportFailure(TCompilerHost& host, const QStringList& fields)
{
    const QString line = fields.value(0);
    const QString file = fields.value(1);
    const QString message = fields.value(2);
    const QStringList messageLines = TScriptLines::splitText(message);
    DoProgress(Separator);
    DoProgress(QStringLiteral("Compile Error!"));
    if (!file.isEmpty())
        DoProgress(QStringLiteral("File: ") + host.HostPath(file));
    DoProgress(QStringLiteral("Line: ") + line);
    QString error = QStringLiteral("Error: ");
    for (const QString& l : messageLines)
        error += l + QLatin1Char('\n');
    DoProgress(error);
    DoProgress(QStringLiteral("ERROR|") + line + QLatin1Char('|')
               + QString::fromLatin1(QUrl::toPercentEncoding(host.HostPath(file), "/")) + QLatin1Char('|')
               + messageLines.value(0));
    DoProgress(Separator);
    DoProgress(message);
    FFailed = true;
}
