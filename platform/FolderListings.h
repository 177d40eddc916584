#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>
#include <mutex>

namespace platform {

// Tells whether a name exists in a host folder, letter case ignored, as FindPathIgnoringCase would
// find the path they make, for many names in few folders: each folder is read once and its names
// are looked up in memory. What it read is kept as it was: a new one sees the disk's changes.
// Threads may share one: a folder is read by one of them, and its names stay as read.
class TFolderListings {
public:
    struct TListing;

    TFolderListings();
    ~TFolderListings();
    TFolderListings(const TFolderListings&) = delete;
    TFolderListings& operator=(const TFolderListings&) = delete;

    // The names in a folder (an absolute, clean host path), read when first asked for.
    const TListing& Listing(const QString& folder);
    // Whether the folder holds a name (one plain file or folder name: no separator, not "." or "..").
    static bool Contains(const TListing& listing, QStringView name);

private:
    struct TOnce;
    // The names of a folder found on disk (empty: none), read from the disk.
    static std::shared_ptr<const TListing> Read(const QString& resolved);

    QHash<QString, std::shared_ptr<TOnce>> FByFolder;   // by the folder as asked for
    QHash<QString, std::shared_ptr<TOnce>> FByResolved; // by the folder found on disk
    std::mutex FLock; // over both tables
};

} // namespace platform
