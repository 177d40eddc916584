#include "references/SessionReferences.h"

#include "model/IncludeDocument.h"
#include "model/InnoScript.h"
#include "model/ScriptLines.h"
#include "model/ScriptSession.h"
#include "platform/CorvaneError.h"
#include "platform/TextFileCodec.h"
#include "platform/WindowsPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace {

constexpr int kMaxIncludes = 256;

} // namespace

QString TSessionReferences::FileKey(const QString& path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QFileInfo(path).absoluteFilePath() : canonical;
}

TSessionReferences::TSessionReferences(TScriptSession& session, std::function<QString()> compilerDir, QObject* parent)
    : QObject(parent)
    , FSession(session)
    , FCompilerDir(std::move(compilerDir))
{
    TInnoScript& script = session.Document();
    FIndex.Reset(QString(), script.Script().count());
    Follow(script, QString());
    connect(&session, &TScriptSession::Opened, this, [this] {
        for (const QString& file : FIndex.Files())
            FIndex.RemoveFile(file);
        FDiskLines.clear();
        FIndex.Reset(QString(), FSession.Document().Script().count());
        FIncludesChanged = true;
    });
    connect(&session, &TScriptSession::IncludeOpened, this, [this](TIncludeDocument* include) {
        const QString file = FileKey(include->Filename());
        FDiskLines.remove(file);
        Follow(include->Document(), file);
        FIndex.RemoveFile(file); // read from its document from now on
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
    return FDiskLines.value(file).value(line);
}

QString TSessionReferences::Resolve(const QString& argument, const QString& includer) const
{
    // An argument the preprocessor computes is not evaluated here.
    if (argument.isEmpty() || argument.contains(QLatin1String("{#")))
        return {};
    QString path = argument;
    QStringList bases{includer.isEmpty() ? FSession.Document().ScriptFolder() : QFileInfo(includer).absolutePath(),
                      FSession.Document().ScriptFolder()};
    if (path.startsWith(QLatin1String("compiler:"), Qt::CaseInsensitive)) {
        path = path.mid(9);
        bases = {FCompilerDir()};
    }
    for (const QString& base : std::as_const(bases)) {
        if (base.isEmpty())
            continue;
        const QString host = platform::HostPathFromWindows(path, base);
        const QString found = host.isEmpty() ? QString() : platform::FindPathIgnoringCase(QDir::cleanPath(host));
        if (!found.isEmpty() && QFileInfo(found).isFile())
            return FileKey(found);
    }
    return {};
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

    // The includes the script names, then those they name, each read where it first stands.
    QSet<QString> reached{QString()};
    FAllIncludesRead = true;
    QList<TIncludeSite> sites = FIndex.Includes();
    for (int next = 0; next < sites.size() && reached.size() < kMaxIncludes; ++next) {
        const TIncludeSite site = sites[next];
        const QString file = Resolve(site.argument, site.file);
        if (file.isEmpty())
            FAllIncludesRead = false;
        if (file.isEmpty() || reached.contains(file))
            continue;
        reached.insert(file);
        if (!FIndex.HasFile(file)) {
            if (const TInnoScript* document = DocumentOf(file)) {
                FIndex.Reset(file, document->Script().count());
            } else {
                try {
                    FDiskLines.insert(file, TScriptLines::splitText(platform::ReadTextFile(file)));
                } catch (const ECorvaneError&) {
                    FAllIncludesRead = false;
                    continue;
                }
                FIndex.Reset(file, int(FDiskLines.value(file).size()));
            }
        }
        FIndex.SetIncludeSite(file, site.file, site.line, source(file));
        for (const TIncludeSite& more : FIndex.Includes())
            if (more.file == file)
                sites.append(more);
    }
    for (const QString& file : FIndex.Files()) {
        if (!reached.contains(file)) {
            FIndex.RemoveFile(file);
            FDiskLines.remove(file);
        }
    }
    return FIndex;
}
