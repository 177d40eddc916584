#include "references/SessionReferences.h"

#include "model/IncludeDocument.h"
#include "model/InnoScript.h"
#include "model/ScriptSession.h"

TSessionReferences::TSessionReferences(TScriptSession& session, std::function<QString()> compilerDir, QObject* parent)
    : QObject(parent)
    , FSession(session)
    , FCompilerDir(std::move(compilerDir))
    , FIncludes(FIndex, [this](const QString& file) -> std::optional<TIncludeFiles::TOpenText> {
        const TInnoScript* document = DocumentOf(file);
        if (!document)
            return std::nullopt;
        return TIncludeFiles::TOpenText{document->Script().count(), [this, file](int line) { return Line(file, line); }};
    })
{
    TInnoScript& script = session.Document();
    FIndex.Reset(QString(), script.Script().count());
    Follow(script, QString());
    connect(&session, &TScriptSession::Opened, this, [this] {
        for (const QString& file : FIndex.Files())
            FIndex.RemoveFile(file);
        FIncludes.ForgetAll();
        FIndex.Reset(QString(), FSession.Document().Script().count());
        FIncludesChanged = true;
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

void TSessionReferences::Follow(TInnoScript& document, const QString& file)
{
    connect(&document, &TInnoScript::OnContentsChange, this, [this, file](int first, int removed, int added) {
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
    const auto source = [this](const QString& file) {
        return [this, file](int i) { return Line(file, i); };
    };
    FIndex.Update(QString(), source(QString()));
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
