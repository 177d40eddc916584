/*
 * Loads the language catalogue for a compiler folder, using a cache file in preference to reading
 * the help file. The cache name is a SHA-1 of the format number and the fingerprints of the help
 * and messages files, so a change to either file gives a new name. Load accepts a cache file only
 * when its magic, format and whole stream read cleanly and the catalogue is complete. Otherwise it
 * reads the help file and, when that gives a complete catalogue, writes it back through QSaveFile.
 */
#include "catalogue/CatalogueCache.h"

#include "catalogue/HelpReader.h"
#include "platform/DataFolder.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// Raised whenever the reading of the help file or the stored form changes, so that older cache
// files are read past.
constexpr quint32 kFormat = 1;
constexpr quint32 kMagic = 0x43564354; // "CVCT"

// Size, time and digest of a file; empty when it is missing.
QByteArray Fingerprint(const QString& path)
{
    // Opening the file first means an unreadable file gives the same empty fingerprint as a
    // missing one.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QFileInfo info(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    // The result has the form "size/milliseconds/hexdigest". The digest catches an edit that keeps
    // both the size and the time.
    return QByteArray::number(info.size()) + '/' + QByteArray::number(info.lastModified().toMSecsSinceEpoch()) + '/'
           + hash.result().toHex();
}

QString Joined(const QString& dir, const QString& name)
{
    // An empty folder leaves the bare file name, which then resolves against the working
    // directory.
    return dir.isEmpty() ? name : QDir(dir).filePath(name);
}

} // namespace

TCatalogueCache::TCatalogueCache(QString cacheDir)
    : FDir(cacheDir.isEmpty() ? platform::CommonAppData() + QStringLiteral("catalogue/") : std::move(cacheDir))
{
}

QString TCatalogueCache::HelpFileOf(const QString& compilerDir)
{
    return Joined(compilerDir, QStringLiteral("ISetup.chm"));
}

QString TCatalogueCache::MessagesFileOf(const QString& compilerDir)
{
    return Joined(compilerDir, QStringLiteral("Default.isl"));
}

QString TCatalogueCache::CacheFile(const QString& compilerDir) const
{
    // Without a readable help file there is no key. Load then calls ReadHelpFile directly and
    // never touches the cache.
    const QByteArray help = Fingerprint(HelpFileOf(compilerDir));
    if (help.isEmpty())
        return {};
    QCryptographicHash key(QCryptographicHash::Sha1);
    // Mixing in kFormat means a new format yields new file names, so the cache files written
    // before it are never opened.
    key.addData(QByteArray::number(kFormat));
    key.addData(help);
    // The separator keeps the two fingerprints apart. A missing messages file adds nothing after
    // it, which still gives a valid key.
    key.addData(QByteArrayView("|"));
    key.addData(Fingerprint(MessagesFileOf(compilerDir)));
    return QDir(FDir).filePath(QStringLiteral("catalogue-%1.bin").arg(QString::fromLatin1(key.result().toHex())));
}

TLanguageCatalogue TCatalogueCache::Load(const QString& compilerDir)
{
    // Cleared up front so that every path out of Load, apart from a cache hit, reports an uncached
    // load.
    FLastCached = false;
    const QString helpFile = HelpFileOf(compilerDir);
    const QString cacheFile = CacheFile(compilerDir);
    if (cacheFile.isEmpty())
        return ReadHelpFile(helpFile, MessagesFileOf(compilerDir));

    QFile cached(cacheFile);
    if (cached.open(QIODevice::ReadOnly)) {
        QDataStream in(&cached);
        // The version must match the one used for writing below, or the stored values would be
        // read in another layout.
        in.setVersion(QDataStream::Qt_6_4);
        quint32 magic = 0;
        quint32 format = 0;
        TLanguageCatalogue catalogue;
        in >> magic >> format;
        if (magic == kMagic && format == kFormat) {
            in >> catalogue;
            // atEnd rejects trailing bytes. Any failed check falls through to reading the help
            // file and overwriting this cache file.
            if (in.status() == QDataStream::Ok && in.atEnd() && catalogue.IsComplete()) {
                // The path is set from the folder as it is now, so a cache hit reports the present
                // help file.
                catalogue.helpFile = helpFile;
                FLastCached = true;
                return catalogue;
            }
        }
    }

    TLanguageCatalogue catalogue = ReadHelpFile(helpFile, MessagesFileOf(compilerDir));
    // Only what the help file gave is worth keeping; the built-in core costs nothing to make.
    if (catalogue.IsComplete() && QDir().mkpath(FDir)) {
        // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
        // write leaves the old cache file or none at all.
        QSaveFile out(cacheFile);
        if (out.open(QIODevice::WriteOnly)) {
            QDataStream stream(&out);
            stream.setVersion(QDataStream::Qt_6_4);
            stream << kMagic << kFormat << catalogue;
            // Without a commit, QSaveFile discards the temporary file when it is destroyed.
            if (stream.status() == QDataStream::Ok)
                out.commit();
        }
    }
    return catalogue;
}
