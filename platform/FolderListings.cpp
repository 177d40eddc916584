#include "platform/FolderListings.h"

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

quint32 HashOf(const char* name, qsizetype size)
{
    quint32 hash = 2166136261u; // FNV-1a
    for (qsizetype i = 0; i < size; ++i)
        hash = (hash ^ uchar(name[i])) * 16777619u;
    return hash;
}

} // namespace

// The names of one folder: the plain ASCII ones lowered, one after another, found through a table
// of their hashes (a folder of sources holds thousands of names, each looked up once or twice);
// the few others as they are, compared one by one the way FindPathIgnoringCase compares them.
struct TFolderListings::TListing {
    struct TEntry {
        quint32 hash = 0;
        qint32 start = -1; // -1: an empty place
        qint32 size = 0;
    };

    QString folder;       // the folder found on disk; empty when there is none
    bool readable = true; // false: its names could not be read, each path is looked for itself
    QByteArray names;
    std::vector<TEntry> table; // open addressing; its size a power of two, at least twice the names
    QStringList others;

    void Index(const std::vector<std::pair<qint32, qint32>>& spans)
    {
        size_t size = 16;
        while (size < spans.size() * 2)
            size *= 2;
        table.assign(size, TEntry{});
        for (const auto& [start, length] : spans) {
            const quint32 hash = HashOf(names.constData() + start, length);
            size_t at = hash & (size - 1);
            while (table[at].start >= 0)
                at = (at + 1) & (size - 1);
            table[at] = {hash, start, length};
        }
    }

    bool HasLowered(const char* name, qsizetype size) const
    {
        if (table.empty())
            return false;
        const quint32 hash = HashOf(name, size);
        for (size_t at = hash & (table.size() - 1); table[at].start >= 0; at = (at + 1) & (table.size() - 1)) {
            const TEntry& entry = table[at];
            if (entry.hash == hash && entry.size == size
                && std::memcmp(names.constData() + entry.start, name, size_t(size)) == 0)
                return true;
        }
        return false;
    }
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
        std::vector<std::pair<qint32, qint32>> spans;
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
            const qsizetype start = read->names.size();
            spans.push_back({qint32(start), qint32(size)});
            read->names.append(name, size);
            char* lowered = read->names.data() + start;
            for (qsizetype i = 0; i < size; ++i)
                lowered[i] = LowerAscii(lowered[i]);
        }
        if (dir)
            closedir(dir);
        read->Index(spans);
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
        if (listing.HasLowered(lower, name.size()))
            return true;
    } else {
        // A name beyond plain ASCII may match any of the names, folded by Unicode's rules.
        for (const TListing::TEntry& entry : listing.table)
            if (entry.start >= 0
                && name.compare(QLatin1String(listing.names.constData() + entry.start, entry.size), Qt::CaseInsensitive) == 0)
                return true;
    }
    for (const QString& other : listing.others)
        if (name.compare(other, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace platform
