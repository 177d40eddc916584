#include "references/IncludeFiles.h"

#include "language/IncludeFile.h"
#include "model/ScriptLines.h"
#include "platform/CorvaneError.h"
#include "platform/TextFileCodec.h"

#include <QFileInfo>
#include <QSet>

namespace {

constexpr int kMaxIncludes = 256;

} // namespace

TIncludeFiles::TIncludeFiles(TReferenceIndex& index, OpenTextOf openText)
    : FIndex(index)
    , FOpenText(std::move(openText))
{
}

QString TIncludeFiles::FileKey(const QString& path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QFileInfo(path).absoluteFilePath() : canonical;
}

TReferenceIndex::LineSource TIncludeFiles::LinesOf(const QString& file) const
{
    if (FOpenText)
        if (const std::optional<TOpenText> open = FOpenText(file))
            return open->line;
    return [this, file](int line) { return DiskLine(file, line); };
}

QString TIncludeFiles::WrittenArgument(const TIncludeSite& site) const
{
    const QString line = LinesOf(site.file)(site.line);
    const QChar before = site.column > 0 && site.column <= line.size() ? line.at(site.column - 1) : QChar();
    if (before == QLatin1Char('"'))
        return QLatin1Char('"') + site.argument + QLatin1Char('"');
    if (before == QLatin1Char('<'))
        return QLatin1Char('<') + site.argument + QLatin1Char('>');
    return site.argument;
}

void TIncludeFiles::Follow(const QString& root, const QString& folder, const QString& compilerDir)
{
    // The includes the root names, then those they name, each read where it first stands and
    // looked for beside the files that led to it.
    QSet<QString> reached{root};
    QHash<QString, QStringList> folders{{root, folder.isEmpty() ? QStringList() : QStringList{folder}}};
    FReached.clear();
    FAllRead = true;
    const QList<TIncludeSite> all = FIndex.Includes();
    QList<TIncludeSite> sites;
    for (const TIncludeSite& site : all)
        if (site.file == root)
            sites.append(site);
    for (int next = 0; next < sites.size() && reached.size() < kMaxIncludes; ++next) {
        const TIncludeSite site = sites[next];
        const QString found = FindIncludeFile(WrittenArgument(site), {folders.value(site.file), compilerDir});
        if (found.isEmpty()) {
            FAllRead = false;
            continue;
        }
        const QString file = FileKey(found);
        if (reached.contains(file))
            continue;
        if (!FIndex.HasFile(file)) {
            if (const std::optional<TOpenText> open = FOpenText ? FOpenText(file) : std::nullopt) {
                FIndex.Reset(file, open->count);
            } else {
                try {
                    FDiskLines.insert(file, TScriptLines::splitText(platform::ReadTextFile(file)));
                } catch (const ECorvaneError&) {
                    FAllRead = false;
                    continue;
                }
                FIndex.Reset(file, int(FDiskLines.value(file).size()));
            }
        }
        reached.insert(file);
        FReached.append(file);
        folders.insert(file, QStringList{QFileInfo(file).absolutePath()} + folders.value(site.file));
        FIndex.SetIncludeSite(file, site.file, site.line, LinesOf(file));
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
}

void TIncludeFiles::Forget(const QString& file)
{
    FIndex.RemoveFile(file);
    FDiskLines.remove(file);
}

void TIncludeFiles::ForgetAll()
{
    FDiskLines.clear();
}
