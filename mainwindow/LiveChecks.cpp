#include "mainwindow/LiveChecks.h"

#include "catalogue/LanguageCatalogue.h"
#include "checks/IncrementalChecker.h"
#include "compile/BackgroundCheck.h"
#include "compile/CompilerCheck.h"
#include "compile/CompilerHost.h"
#include "mainwindow/EditorAssist.h"
#include "mainwindow/ProblemMarks.h"
#include "model/IncludeDocument.h"
#include "model/InnoScript.h"
#include "model/ScriptSession.h"
#include "platform/InnoSetupLocations.h"
#include "widgets/Scintilla.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <algorithm>

using namespace problemmarks;

TLiveChecks::TLiveChecks(TScriptSession& session, const TCatalogueHolder& catalogue, std::function<QString()> compilerDir,
                         std::function<bool()> compilerCheck, QsciScintilla* scriptEditor, QsciScintilla* codeEditor,
                         QObject* parent)
    : QObject(parent)
    , FSession(session)
    , FCatalogue(catalogue)
    , FCompilerDir(std::move(compilerDir))
    , FCompilerCheckOn(std::move(compilerCheck))
    , FScriptEditor(scriptEditor)
    , FCodeEditor(codeEditor)
    , FPause(new QTimer(this))
    , FCompilerPause(new QTimer(this))
    , FCompiler(new TBackgroundCheck(this))
{
    FPause->setSingleShot(true);
    connect(FPause, &QTimer::timeout, this, &TLiveChecks::Start);
    FCompilerPause->setSingleShot(true);
    connect(FCompilerPause, &QTimer::timeout, this, &TLiveChecks::StartCompiler);
    connect(FCompiler, &TBackgroundCheck::Finished, this,
            [this](quint64, const TProblemList& problems, const QString& failure) { CompilerFinished(problems, failure); });
    for (QsciScintilla* editor : {scriptEditor, codeEditor})
        PrepareIndicators(editor);
    // The change notice comes once per edit, after the edit's changes of lines.
    connect(&session.Document(), &TInnoScript::OnChange, this, [this] {
        FollowChanges();
        CheckSoon();
        CompilerCheckSoon();
    });
    connect(&session.Document(), &TInnoScript::OnContentsChange, this, &TLiveChecks::TextChanged);
    const auto everything = [this] {
        FReset = true;
        CheckSoon(0);
        CompilerCheckSoon(0);
    };
    connect(&session, &TScriptSession::Opened, this, everything);
    connect(&session, &TScriptSession::Reloaded, this, everything);
    connect(&session, &TScriptSession::Saved, this, everything);
    connect(&session, &TScriptSession::IncludeSaved, this, everything);
    // The include's tab has its editor by now (the tabs hear of it first).
    connect(&session, &TScriptSession::IncludeOpened, this, [this] { Mark(); });
    connect(&catalogue, &TCatalogueHolder::Loaded, this, [this] { CheckSoon(0); });
}

void TLiveChecks::SetIncludeEditors(std::function<QsciScintilla*(const TIncludeDocument*)> editorOf)
{
    FIncludeEditor = std::move(editorOf);
}

TLiveChecks::~TLiveChecks()
{
    if (FRunning)
        FRunning->wait();
    delete FRunning;
}

void TLiveChecks::CheckSoon(int pause)
{
    FPause->start(pause);
}

void TLiveChecks::CompilerCheckSoon(int pause)
{
    FCompilerPause->start(pause);
}

void TLiveChecks::SetCompilerHostCommand(const QStringList& command)
{
    FHostCommand = command;
}

void TLiveChecks::TextChanged(int first, int removed, int added)
{
    // An edit of many lines (an entry dialog over all entries) is read whole in the background
    // rather than line by line here.
    FChangedLines += std::max(removed, added);
    if (FChangedLines > kLinesReadHere)
        FReset = true;
    if (FRunning) {
        if (!FReset) // else the check under way is read whole again anyway
            FMissed.push_back({first, removed, added});
    } else if (FChecker && !FReset) {
        FChecker->LinesChanged(first, removed, added);
    }
    FFollowed = FSession.Document().TextRevision();
    // Typing stops the compiler's check of the older text; the next one starts after the pause
    // (from the change notice, once per edit however many lines it changed).
    FCompiler->Cancel();
    if (!FCompilerProblems.isEmpty())
        FChangesToFollow.push_back({first, removed, added});
}

void TLiveChecks::FollowChanges()
{
    if (FChangesToFollow.empty())
        return;
    // The compiler's problems follow their lines until it checks again (the editors' squiggles
    // move with the text by themselves); those of the changed lines are gone. The changes of one
    // edit are followed together, so which file a problem is in is asked once per edit, not once
    // per changed line.
    const QString script = QFileInfo(FSession.Document().Filename()).absoluteFilePath();
    TProblemList kept;
    for (TProblem problem : std::as_const(FCompilerProblems)) {
        if (QFileInfo(problem.file).absoluteFilePath() == script) {
            bool gone = false;
            for (const TLineChange& change : FChangesToFollow) {
                if (problem.line <= change.first)
                    continue;
                if (problem.line <= change.first + change.removed) {
                    gone = true;
                    break;
                }
                problem.line += change.added - change.removed;
            }
            if (gone)
                continue;
        }
        kept.append(problem);
    }
    FCompilerProblems = kept;
    FChangesToFollow.clear();
}

void TLiveChecks::StartCompiler()
{
    const bool hadSome = !FCompilerProblems.isEmpty() || !FCompilerNote.isEmpty();
    const TInnoScript& document = FSession.Document();
    const QString compilerDir = FCompilerDir();
    const QStringList host = FHostCommand.isEmpty() ? DefaultCompilerHostCommand() : FHostCommand;
    // Turned off, a script never saved (relative paths start nowhere), or nothing to check with
    // (a missing compiler is told by the window once, not with every keystroke).
    if (!FCompilerCheckOn() || document.Filename().isEmpty() || !platform::HoldsCompiler(compilerDir)
        || !QFileInfo(host.value(0)).isFile()) {
        FCompiler->Cancel();
        FCompilerProblems.clear();
        FCompilerNote.clear();
        if (hadSome)
            Publish();
        return;
    }
    FCompiler->SetCompilerDir(compilerDir);
    FCompiler->SetHostCommand(host);
    FCompilerRevision = document.TextRevision();
    FCompiler->Start(document.Script().toStringList(), QFileInfo(document.Filename()).absoluteFilePath());
}

void TLiveChecks::CompilerFinished(const TProblemList& problems, const QString& failure)
{
    if (FCompilerRevision != FSession.Document().TextRevision())
        return; // the text moved on; its own check follows the pause
    FCompilerProblems = problems;
    FCompilerNote = failure.isEmpty() ? QString() : QStringLiteral("The compiler could not check the script: ") + failure;
    Publish();
}

void TLiveChecks::Publish()
{
    FProblems = FLocal;
    MergeCompilerProblems(FProblems, FCompilerProblems);
    Mark();
    QStringList notes{FLocalNote, FCompilerNote};
    notes.removeAll(QString());
    Q_EMIT Checked(FProblems, notes.join(QLatin1Char('\n')));
}

void TLiveChecks::Start()
{
    const std::shared_ptr<const TLanguageCatalogue> catalogue = FCatalogue.Catalogue();
    if (!catalogue)
        return; // checked when the catalogue is there
    if (FRunning)
        return; // the whole check checks again when it ends
    const TInnoScript& document = FSession.Document();
    const QString file = document.Filename();
    const QString compilerDir = FCompilerDir();
    // A change the checks were not told of line by line is read whole too.
    if (!FChecker || FReset || catalogue != FCheckerCatalogue || file != FCheckerFile
        || compilerDir != FCheckerCompilerDir || FFollowed != document.TextRevision()
        || FChecker->LineCount() != document.Script().count()) {
        StartWhole(catalogue, file, compilerDir);
        return;
    }
    FChangedLines = 0;
    FChecker->Update([&document](int i) { return document.Script().at(i); });
    FLocal = FChecker->Problems();
    FLocalNote = catalogue->IsComplete() ? QString() : catalogue->missingReason;
    Publish();
}

void TLiveChecks::StartWhole(const std::shared_ptr<const TLanguageCatalogue>& catalogue, const QString& file,
                             const QString& compilerDir)
{
    FReset = false;
    FChangedLines = 0;
    FMissed.clear();
    const TInnoScript& document = FSession.Document();
    const QStringList lines = document.Script().toStringList();
    FFollowed = document.TextRevision();
    QPointer<TLiveChecks> self(this);
    // The checks it replaces go with the thread: letting go of many lines takes a while too.
    FRunning = QThread::create([self, catalogue, lines, file, compilerDir, old = std::move(FChecker)]() mutable {
        old.reset();
        auto checker = std::make_shared<TIncrementalChecker>(*catalogue, file, compilerDir);
        checker->SetLines(lines);
        QMetaObject::invokeMethod(qApp, [self, checker, catalogue, file, compilerDir] {
            if (self)
                self->WholeFinished(checker, catalogue, file, compilerDir);
        }, Qt::QueuedConnection);
    });
    FRunning->start(QThread::LowPriority);
}

void TLiveChecks::WholeFinished(const std::shared_ptr<TIncrementalChecker>& checker,
                                const std::shared_ptr<const TLanguageCatalogue>& catalogue, const QString& file,
                                const QString& compilerDir)
{
    if (FRunning) {
        FRunning->wait();
        delete FRunning;
        FRunning = nullptr;
    }
    FChecker = checker;
    FCheckerCatalogue = catalogue;
    FCheckerFile = file;
    FCheckerCompilerDir = compilerDir;
    if (FReset) {
        // Too much changed meanwhile to catch up with line by line. While the edits go on (an
        // entry dialog's OK after another) the script is read whole again only after the pause,
        // not after every edit.
        FMissed.clear();
        if (!FPause->isActive())
            Start();
        return;
    }
    // What was typed while the script was read follows, line by line.
    for (const TLineChange& change : FMissed)
        FChecker->LinesChanged(change.first, change.removed, change.added);
    FMissed.clear();
    Start();
}

void TLiveChecks::Mark()
{
    // Only the squiggles that differ from those the editors hold change: after an edit most
    // problems still stand where the editors moved their squiggles with the text.
    const TInnoScript& document = FSession.Document();
    const QString script = QFileInfo(document.Filename()).absoluteFilePath();
    // The [Code] editor's line of each document line it shows.
    const TCodeSectionView& view = FSession.CodeView();
    QHash<int, int> shownLine;
    for (int i = 0; i < view.Count(); ++i)
        shownLine.insert(view.DocumentLine(i), i);
    // Problems mostly name one file after another of the same: its path is worked out once.
    QString lastFile, lastPath;
    const auto pathOf = [&lastFile, &lastPath](const QString& file) -> const QString& {
        if (file != lastFile) {
            lastFile = file;
            lastPath = QFileInfo(file).absoluteFilePath();
        }
        return lastPath;
    };
    TWanted inScript, inCode;
    for (const TProblem& problem : std::as_const(FProblems)) {
        if (!problem.file.isEmpty() && pathOf(problem.file) != script)
            continue; // an include's
        const int line = problem.line - 1;
        if (line < 0 || line >= document.Script().count())
            continue;
        const QString& text = document.Script().at(line);
        Want(inScript, FScriptEditor, line, text, problem);
        if (const auto shown = shownLine.constFind(line); shown != shownLine.constEnd())
            Want(inCode, FCodeEditor, shown.value(), text, problem);
    }
    Apply(FScriptEditor, std::move(inScript));
    Apply(FCodeEditor, std::move(inCode));
    if (!FIncludeEditor)
        return;
    for (int i = 0; i < FSession.IncludeCount(); ++i) {
        const TIncludeDocument* include = FSession.Include(i);
        QsciScintilla* editor = FIncludeEditor(include);
        if (!editor)
            continue;
        PrepareIndicators(editor);
        const QString file = QFileInfo(include->Filename()).absoluteFilePath();
        const TScriptLines& lines = include->Document().Script();
        TWanted wanted;
        for (const TProblem& problem : std::as_const(FProblems)) {
            if (!problem.file.isEmpty() && problem.line > 0 && problem.line <= lines.count() && pathOf(problem.file) == file)
                Want(wanted, editor, problem.line - 1, lines.at(problem.line - 1), problem);
        }
        Apply(editor, std::move(wanted));
    }
}
