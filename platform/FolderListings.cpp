#include "platform/FolderListings.h"

#include "platform/PackedNames.h"
#include "platform/WindowsPaths.h"

#include <QFile>

#include <cstring>
#include <vector>

#ifdef Q_OS_UNIX
#include <dirent.h>
#endif

namespace platform {

namespace {

constexpr qsizetype kShortName = 256;

char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c;
}

} // namespace

// The names of one folder: the plain ASCII ones lowered, found through a table of their hashes (a
// folder of sources holds thousands of names, each looked up once or twice); the few others as
// they are, compared one by one the way FindPathIgnoringCase compares them.
struct TFolderListings::TListing {
    QString folder;       // the folder found on disk; empty when there is none
    bool readable = true; // false: its names could not be read, each path is looked for itself
    TPackedNames<char> names;
    QStringList others;
};

TFolderListings::TFolderListings() = default;
TFolderListings::~TFolderListings() = default;

// A folder as asked for, or as found on disk: read once, by the first thread that needs it,
// while the others read other folders.
struct TFolderListings::TOnce {
    std::once_flag once;
    std::shared_ptr<const TListing> listing;
};

const TFolderListings::TListing& TFolderListings::Listing(const QString& folder)
{
    // The lock guards the tables only: the folders are read outside it, each once.
    const auto slot = [this](QHash<QString, std::shared_ptr<TOnce>>& table, const QString& key) {
        const std::lock_guard lock(FLock);
        std::shared_ptr<TOnce>& known = table[key];
        if (!known)
            known = std::make_shared<TOnce>();
        return known;
    };
    const std::shared_ptr<TOnce> asked = slot(FByFolder, folder);
    std::call_once(asked->once, [&] {
        // Folders written in different cases may well be the same one on disk.
        const QString resolved = FindPathIgnoringCase(folder);
        const std::shared_ptr<TOnce> found = slot(FByResolved, resolved);
        std::call_once(found->once, [&] { found->listing = Read(resolved); });
        asked->listing = found->listing;
    });
    return *asked->listing;
}

std::shared_ptr<const TFolderListings::TListing> TFolderListings::Read(const QString& resolved)
{
    auto read = std::make_shared<TListing>();
    read->folder = resolved;
#ifdef Q_OS_UNIX
    if (!resolved.isEmpty()) {
        DIR* dir = opendir(QFile::encodeName(resolved).constData());
        read->readable = dir != nullptr;
        char lowered[kShortName];
        while (dir) {
            const dirent* entry = readdir(dir);
            if (!entry)
                break;
            const char* name = entry->d_name;
            if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
                continue;
            const qsizetype size = qsizetype(std::strlen(name));
            bool ascii = true;
            for (qsizetype i = 0; i < size; ++i)
                ascii = ascii && uchar(name[i]) < 0x80;
            if (!ascii) {
                read->others.append(QFile::decodeName(name));
                continue;
            }
            if (size > kShortName)
                continue; // no name on a disk is that long
            for (qsizetype i = 0; i < size; ++i)
                lowered[i] = LowerAscii(name[i]);
            // Names that differ in letter case only are one here.
            if (read->names.Find(lowered, size) < 0)
                read->names.Add(lowered, size);
        }
        if (dir)
            closedir(dir);
    }
#else
    read->readable = false;
#endif
    return read;
}

bool TFolderListings::Contains(const TListing& listing, QStringView name)
{
    if (listing.folder.isEmpty())
        return false;
    if (!listing.readable)
        return !FindPathIgnoringCase(listing.folder + QLatin1Char('/') + name.toString()).isEmpty();
    bool ascii = name.size() <= kShortName;
    char lower[kShortName];
    for (qsizetype i = 0; ascii && i < name.size(); ++i) {
        ascii = name[i].unicode() < 0x80;
        lower[i] = LowerAscii(char(name[i].unicode()));
    }
    if (ascii) {
        if (listing.names.Find(lower, name.size()) >= 0)
            return true;
    } else {
        // A name beyond plain ASCII may match any of the names, folded by Unicode's rules.
        for (int i = 0; i < listing.names.Count(); ++i) {
            qsizetype size = 0;
            const char* known = listing.names.Name(i, size);
            if (name.compare(QLatin1String(known, size), Qt::CaseInsensitive) == 0)
                return true;
        }
    }
    for (const QString& other : listing.others)
        if (name.compare(other, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace platform
