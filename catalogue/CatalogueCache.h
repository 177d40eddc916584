#pragma once

#include "catalogue/LanguageCatalogue.h"

#include <QString>

// The language catalogue of the compiler in a folder: read from its help file once per version of
// the files, then loaded from a cache file in the data folder. The cache is keyed by the size,
// time and digest of the help file and of the default messages file, so another Inno Setup
// version (or a changed file) is read afresh. A cache file that is damaged or of another format
// is read past and written again; a cache that cannot be written costs only the next read.
class TCatalogueCache {
public:
    // cacheDir: where the cache files live; empty for "catalogue/" in the data folder.
    explicit TCatalogueCache(QString cacheDir = {});

    TLanguageCatalogue Load(const QString& compilerDir);
    // Whether the last Load came from the cache.
    bool LastLoadWasCached() const { return FLastCached; }
    // The cache file for the compiler folder's present files (empty without a help file).
    QString CacheFile(const QString& compilerDir) const;

    static QString HelpFileOf(const QString& compilerDir);
    static QString MessagesFileOf(const QString& compilerDir);

private:
    QString FDir;
    bool FLastCached = false;
};
