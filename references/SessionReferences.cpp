#include "references/SessionReferences.h"

#include "model/IncludeDocument.h"
#include "model/InnoScript.h"
#include "model/ScriptSession.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>

#include <algorithm>

TSessionReferences::TSessionReferences(TScriptSession& session, std::function<QString()> compilerDir, QObject* parent,
                                       int readAheadLines)
    : QObject(parent)
    , FSession(session)
    , FCompilerDir(std::move(compilerDir))
    , FIncludes(FIndex, [this](const QString& file) -> std::optional<TIncludeFiles::TOpenText> {
        const TInnoScript* document = DocumentOf(file);
        if (!document)
            return std::nullopt;
        return TIncludeFiles::TOpenText{document->Script().count(), [this, file](int line) { return Line(file, line); }};
    })
    , FReadAheadLines(readAheadLines)
{
    TInnoScript& script = session.Document();
    FIndex.Reset(QString(), script.Script().count());
    Follow(script, QString());
    StartReadingAhead();
    connect(&session, &TScriptSession::Opened, this, [this] {
        StopReadingAhead();
        for (const QString& file : FIndex.Files())
            FIndex.RemoveFile(file);
        FIncludes.ForgetAll();
        FIndex.Reset(QString(), FSession.Document().Script().count());
        FIncludesChanged = true;
        StartReadingAhead();
    });
    connect(&session, &TScriptSession::IncludeOpened, this, [this](TIncludeDocument* include) {
        const QString file = FileKey(include->Filename());
        Follow(include->Document(), file);
        FIncludes.Forget(file); // read from its document from now on
        FIncludesChanged = true;
    });
    connect(&session, &TScriptSession::IncludeClosing, this, [this](TIncludeDocument* include) {
        disconnect(&include->Document(), nullptr, this, nullptr);
        FIndex.RemoveFile(FileKey(include->Filename())); // read from the disk again
        FIncludesChanged = true;
    });
}

TSessionReferences::~TSessionReferences()
{
    StopReadingAhead();
    DropDone();
}

void TSessionReferences::DropDone()
{
    if (!FDropper)
        return;
    FDropper->wait();
    delete FDropper;
    FDropper = nullptr;
}

void TSessionReferences::StartReadingAhead()
{
    const TInnoScript& script = FSession.Document();
    if (script.Script().count() < FReadAheadLines)
        return;
    const QStringList lines = script.Script().toStringList();
    FUnreadLines = 0;
    auto stop = std::make_shared<std::atomic_bool>(false);
    QPointer<TSessionReferences> self(this);
    FStopReader = stop;
    FMissed.clear();
    FReader = QThread::create([self, lines, stop] {
        auto read = std::make_shared<TReferenceIndex>();
        // Told to stop, it passes over the rest as empty lines: a moment, not the whole text.
        read->Reset(QString(), int(lines.size()));
        read->Update(QString(), [&](int i) { return stop->load(std::memory_order_relaxed) ? QString() : lines[i]; });
        if (stop->load())
            return; // what it read goes with the thread
        QMetaObject::invokeMethod(qApp, [self, read, stop] {
            if (self && !stop->load())
                self->TakeReadAhead(read);
        }, Qt::QueuedConnection);
    });
    FReader->start(QThread::LowPriority);
}

void TSessionReferences::StopReadingAhead()
{
    if (!FReader)
        return;
    FStopReader->store(true);
    FReader->wait();
    delete FReader;
    FReader = nullptr;
    FStopReader.reset();
    FMissed.clear();
}

void TSessionReferences::TakeReadAhead(const std::shared_ptr<TReferenceIndex>& read)
{
    FReader->wait();
    delete FReader;
    FReader = nullptr;
    FStopReader.reset();
    // The index has not been asked since the reader took the lines (asking stops the reader):
    // its script is the reader's, followed since. The reader's script takes the index's place,
    // with the includes the index has read, and follows what was typed since, line by line.
    read->AdoptFiles(FIndex);
    FIndex.Swap(*read);
    for (const TLineChange& change : FMissed)
        FIndex.LinesChanged(QString(), change.first, change.removed, change.added);
    FMissed.clear();
    FIncludesChanged = true; // where they start follows the script as read now
    // The index it replaced holds every line of a long script: letting go of it takes a while
    // too, on a thread of its own.
    DropDone();
    auto replaced = std::make_shared<TReferenceIndex>();
    replaced->Swap(*read);
    FDropper = QThread::create([replaced = std::move(replaced)]() mutable { replaced.reset(); });
    FDropper->start(QThread::LowPriority);
    Q_EMIT ReadAhead();
}

bool TSessionReferences::ReadAheadIfMuchChanged()
{
    if (!FReader && FUnreadLines >= FReadAheadLines / 2 && FSession.Document().Script().count() >= FReadAheadLines)
        StartReadingAhead();
    return FReader != nullptr;
}

void TSessionReferences::Follow(TInnoScript& document, const QString& file)
{
    connect(&document, &TInnoScript::OnContentsChange, this, [this, file](int first, int removed, int added) {
        if (file.isEmpty()) {
            if (FReader)
                FMissed.push_back({first, removed, added});
            FUnreadLines += std::max(removed, added);
        }
        FIndex.LinesChanged(file, first, removed, added);
        if (!file.isEmpty())
            FIncludesChanged = true;
    });
}

TInnoScript* TSessionReferences::DocumentOf(const QString& file) const
{
    if (file.isEmpty())
        return &FSession.Document();
    for (int i = 0; i < FSession.IncludeCount(); ++i)
        if (FileKey(FSession.Include(i)->Filename()) == file)
            return &FSession.Include(i)->Document();
    return nullptr;
}

QString TSessionReferences::Line(const QString& file, int line) const
{
    if (const TInnoScript* document = DocumentOf(file))
        return line < document->Script().count() ? document->Script().at(line) : QString();
    return FIncludes.DiskLine(file, line);
}

const TReferenceIndex& TSessionReferences::Index()
{
    StopReadingAhead();
    const auto source = [this](const QString& file) {
        return [this, file](int i) { return Line(file, i); };
    };
    FIndex.Update(QString(), source(QString()));
    FUnreadLines = 0;
    for (const QString& file : FIndex.Files())
        if (DocumentOf(file))
            FIndex.Update(file, source(file));
    const quint64 revision = FSession.Document().TextRevision();
    if (revision == FIncludesRevision && !FIncludesChanged)
        return FIndex;
    FIncludesRevision = revision;
    FIncludesChanged = false;

    FIncludes.Follow(QString(), FSession.Document().ScriptFolder(), FCompilerDir());
    FAllIncludesRead = FIncludes.AllRead();
    return FIndex;
}
