#pragma once

#include "platform/FolderListings.h"
#include "platform/PackedNames.h"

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
    // The listings of the folders written relative to one folder, by the folder as written (null
    // for a drive the Wine prefix does not map). Asked for every source: the folders' names are
    // kept one after another and found through a table of their hashes, all in little memory.
    class TFolders {
    public:
        // Whether the folder is known, and then its listing.
        bool Find(QStringView folder, const TListing*& listing) const
        {
            const int known = FNames.Find(folder.data(), folder.size());
            if (known >= 0)
                listing = FListings[size_t(known)];
            return known >= 0;
        }
        void Add(QStringView folder, const TListing* listing)
        {
            FNames.Add(folder.data(), folder.size());
            FListings.push_back(listing);
        }

    private:
        platform::TPackedNames<QChar> FNames;
        std::vector<const TListing*> FListings; // by the folder's number in FNames
    };
    // The folder sources start in, and the folders written relative to it.
    struct TBase {
        QString dir;
        TFolders folders;
    };

    std::vector<TBase> FBases; // few: the source folder and the compiler's
    std::shared_ptr<platform::TFolderListings> FListings;
};
