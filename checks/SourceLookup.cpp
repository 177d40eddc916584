#include "checks/SourceLookup.h"

#include "platform/WindowsPaths.h"

#include <QDir>

#include <algorithm>

namespace {

bool IsSeparator(QChar c)
{
    return c == QLatin1Char('\\') || c == QLatin1Char('/');
}

} // namespace

TSourceLookup::TSourceLookup()
    : FListings(std::make_shared<platform::TFolderListings>())
{
}

TSourceLookup::TSourceLookup(std::shared_ptr<platform::TFolderListings> listings)
    : FListings(std::move(listings))
{
}

bool TSourceLookup::ExistsOnDisk(QStringView written, const QString& dir)
{
    const QString host = platform::HostPathFromWindows(written.toString(), dir);
    return host.isEmpty() || !platform::FindPathIgnoringCase(QDir::cleanPath(host)).isEmpty();
}

bool TSourceLookup::Exists(QStringView written, const QString& dir)
{
    qsizetype slash = written.size() - 1;
    while (slash >= 0 && !IsSeparator(written[slash]))
        --slash;
    const QStringView name = written.sliced(slash + 1);
    // A name that steps between folders, or a path relative to a drive's current folder ("C:a"),
    // is left to the path's own look-up.
    const bool driveRelative = slash < 0 && written.size() >= 2 && written[1] == QLatin1Char(':');
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || driveRelative
        || !dir.startsWith(QLatin1Char('/')))
        return ExistsOnDisk(written, dir);
    // "\a.dll" stands in the root; "a.dll" in dir.
    const QStringView folder = written.first(slash == 0 ? 1 : std::max<qsizetype>(slash, 0));
    auto base = std::find_if(FBases.begin(), FBases.end(), [&dir](const TBase& known) {
        return known.dir.constData() == dir.constData() || known.dir == dir;
    });
    if (base == FBases.end())
        base = FBases.insert(FBases.end(), {dir, {}});
    const TListing* listing = nullptr;
    if (!base->folders.Find(folder, listing)) {
        const QString host = platform::HostPathFromWindows(folder.toString(), dir);
        listing = host.isEmpty() ? nullptr : &FListings->Listing(host);
        base->folders.Add(folder, listing);
    }
    // A drive the Wine prefix does not map: nothing to tell.
    return !listing || platform::TFolderListings::Contains(*listing, name);
}
