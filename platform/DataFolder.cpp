#include "platform/DataFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace platform {
namespace {

const QString kFolderName = QStringLiteral("corvane");

QString machineWideFolder(const QString& userFolder)
{
    const QStringList dataDirs = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    for (const QString& dir : dataDirs) {
        const QString folder = QDir::cleanPath(dir + QLatin1Char('/') + kFolderName);
        if (folder != userFolder && QFileInfo(folder + QLatin1String("/settings.ini")).isFile())
            return folder;
    }
    return {};
}

// Copies into a sibling first, so an interrupted copy never passes for a seeded folder.
void seedFrom(const QString& machineFolder, const QString& userFolder)
{
    const QString partial = userFolder + QLatin1String(".seeding");
    QDir(partial).removeRecursively();
    if (CopyFolder(machineFolder, partial) && QDir().rename(partial, userFolder))
        return;
    QDir(partial).removeRecursively();
}

} // namespace

bool CopyFolder(const QString& from, const QString& to)
{
    if (!QDir().mkpath(to))
        return false;
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(info.filePath());
        const bool ok = info.isDir() ? QDir().mkpath(target) : QFile::copy(info.filePath(), target);
        if (!ok)
            return false;
    }
    return true;
}

QString CommonAppData()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString folder = QDir::cleanPath(base + QLatin1Char('/') + kFolderName);
    if (!QFileInfo(folder).isDir()) {
        const QString seed = machineWideFolder(folder);
        if (!seed.isEmpty())
            seedFrom(seed, folder);
        if (!QFileInfo(folder).isDir())
            QDir().mkpath(folder);
    }
    return folder + QLatin1Char('/');
}

QString HighlightInnoFile()
{
    return CommonAppData() + QLatin1String("highlight_inno.ini");
}

QString HighlightPasFile()
{
    return CommonAppData() + QLatin1String("highlight_pas.ini");
}

QString TempDir()
{
    const QString dir = QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::TempLocation));
    return dir.endsWith(QLatin1Char('/')) ? dir : dir + QLatin1Char('/');
}

} // namespace platform
