#include "platform/FolderListings.h"

#include "platform/WindowsPaths.h"

#include <QDir>
#include <QFile>

#ifdef Q_OS_UNIX
#include <dirent.h>
#endif

namespace platform {

// The names of one folder: plain ASCII names lowered, for a look-up in memory; the few others as
// they are, compared one by one the way FindPathIgnoringCase compares them.
struct TFolderListings::TListing {
    QString folder;       // the folder found on disk; empty when there is none
    bool readable = true; // false: its names could not be read, each path is looked for itself
    QSet<QByteArray> ascii;
    QStringList others;
};

namespace {

constexpr qsizetype kShortName = 256;

bool IsAscii(QStringView name)
{
    for (const QChar c : name)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c;
}

} // namespace

TFolderListings::TFolderListings() = default;
TFolderListings::~TFolderListings() = default;

const TFolderListings::TListing& TFolderListings::Listing(const QString& folder)
{
    const auto known = FByFolder.constFind(folder);
    if (known != FByFolder.constEnd())
        return *known.value();
    // Folders written in different cases may well be the same one on disk.
    const QString resolved = FindPathIgnoringCase(folder);
    std::shared_ptr<const TListing>& listing = FByResolved[resolved];
    if (!listing) {
        auto read = std::make_shared<TListing>();
        read->folder = resolved;
#ifdef Q_OS_UNIX
        if (!resolved.isEmpty()) {
            DIR* dir = opendir(QFile::encodeName(resolved).constData());
            read->readable = dir != nullptr;
            while (dir) {
                const dirent* entry = readdir(dir);
                if (!entry)
                    break;
                const QByteArray name(entry->d_name);
                if (name == "." || name == "..")
                    continue;
                bool ascii = true;
                for (const char c : name)
                    ascii = ascii && uchar(c) < 0x80;
                if (ascii) {
                    QByteArray lower = name;
                    for (char& c : lower)
                        c = LowerAscii(c);
                    read->ascii.insert(lower);
                } else {
                    read->others.append(QFile::decodeName(name));
                }
            }
            if (dir)
                closedir(dir);
        }
#else
        read->readable = false;
#endif
        listing = std::move(read);
    }
    FByFolder.insert(folder, listing);
    return *listing;
}

bool TFolderListings::Contains(const TListing& listing, QStringView name)
{
    if (listing.folder.isEmpty())
        return false;
    if (!listing.readable)
        return !FindPathIgnoringCase(listing.folder + QLatin1Char('/') + name.toString()).isEmpty();
    if (IsAscii(name) && name.size() <= kShortName) {
        char lower[kShortName];
        for (qsizetype i = 0; i < name.size(); ++i)
            lower[i] = LowerAscii(char(name[i].unicode()));
        if (listing.ascii.contains(QByteArray::fromRawData(lower, name.size())))
            return true;
    } else {
        // A name beyond plain ASCII may match any of the names, folded by Unicode's rules.
        for (const QByteArray& other : listing.ascii)
            if (name.compare(QLatin1String(other), Qt::CaseInsensitive) == 0)
                return true;
    }
    for (const QString& other : listing.others)
        if (name.compare(other, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace platform
