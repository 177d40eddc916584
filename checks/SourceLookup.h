#pragma once

#include "platform/FolderListings.h"

#include <QHash>
#include <QString>
#include <QStringView>

#include <memory>
#include <vector>

// Whether the [Files] sources a script names exist on disk, letter case ignored as the compiler
// under Wine ignores it. A lookup reads the folders it needs once and keeps what it read, so one
// serves a single pass over many sources; a source looked up alone is looked for on disk.
class TSourceLookup {
public:
    TSourceLookup();
    // One that shares the folders another reads, on a thread of its own.
    explicit TSourceLookup(std::shared_ptr<platform::TFolderListings> listings);

    // written: the source as the script has it; dir: the host folder relative sources start in.
    // A source on a drive the Wine prefix does not map exists as far as anyone can tell.
    bool Exists(QStringView written, const QString& dir);
    static bool ExistsOnDisk(QStringView written, const QString& dir);
    const std::shared_ptr<platform::TFolderListings>& Listings() const { return FListings; }

private:
    using TListing = platform::TFolderListings::TListing;
    // The folder sources start in, and the listings of the folders written relative to it (null
    // for a drive the Wine prefix does not map).
    struct TBase {
        QString dir;
        QHash<QString, const TListing*> folders;
    };

    std::vector<TBase> FBases; // few: the source folder and the compiler's
    std::shared_ptr<platform::TFolderListings> FListings;
};
