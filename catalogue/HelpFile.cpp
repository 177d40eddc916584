/*
 * Wraps one chmlib handle for its whole lifetime: the constructor opens it and the destructor
 * closes it. Paths lists every normal file through a callback that appends to a string list. Page
 * resolves a single path, reads its bytes whole and decodes them as UTF-8. When the open failed,
 * the handle stays null and both readers return empty results.
 */
#include "catalogue/HelpFile.h"

#include <QByteArray>
#include <QFile>

#include <chm_lib.h>

namespace {

// No page of a help file is anywhere near this; a damaged directory may claim more.
constexpr LONGUINT64 kMaxPageSize = 16 * 1024 * 1024;

int CollectPath(chmFile*, chmUnitInfo* unit, void* context)
{
    // The context is the QStringList that Paths hands to chm_enumerate.
    static_cast<QStringList*>(context)->append(QString::fromUtf8(unit->path));
    return CHM_ENUMERATOR_CONTINUE;
}

} // namespace

THelpFile::THelpFile(const QString& path)
{
    FFile = chm_open(QFile::encodeName(path).constData());
}

THelpFile::~THelpFile()
{
    if (FFile)
        chm_close(FFile);
}

QStringList THelpFile::Paths() const
{
    QStringList paths;
    if (FFile)
        chm_enumerate(FFile, CHM_ENUMERATE_NORMAL | CHM_ENUMERATE_FILES, CollectPath, &paths);
    return paths;
}

QString THelpFile::Page(const QString& path) const
{
    if (!FFile)
        return {};
    chmUnitInfo unit{};
    // A path that cannot be resolved gives empty text, the same as a missing page.
    if (chm_resolve_object(FFile, path.toUtf8().constData(), &unit) != CHM_RESOLVE_SUCCESS)
        return {};
    // Zero-length and oversized entries count as missing, so the buffer below is never empty and
    // never larger than 16 MiB.
    if (unit.length == 0 || unit.length > kMaxPageSize)
        return {};
    QByteArray bytes(qsizetype(unit.length), Qt::Uninitialized);
    const LONGINT64 read = chm_retrieve_object(FFile, &unit, reinterpret_cast<unsigned char*>(bytes.data()), 0,
                                               LONGINT64(unit.length));
    // A short read gives empty text rather than a partial page.
    if (read != LONGINT64(unit.length))
        return {};
    return QString::fromUtf8(bytes);
}
