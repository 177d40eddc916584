#include "platform/WindowsPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>

#include <algorithm>

namespace platform {
namespace {

QString toSlashes(QString path)
{
    return path.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

QString toBackslashes(QString path)
{
    return path.replace(QLatin1Char('/'), QLatin1Char('\\'));
}

struct DriveMapping {
    QChar letter;
    QString root; // host folder, no trailing separator except "/"
};

QList<DriveMapping> driveMappings()
{
    QList<DriveMapping> result;
    for (char16_t c = u'a'; c <= u'z'; ++c) {
        const QString root = DriveRoot(QChar(c));
        if (!root.isEmpty())
            result.append({QChar(c).toUpper(), root});
    }
    return result;
}

bool isUnderRoot(const QString& path, const QString& root)
{
    if (root == QLatin1String("/"))
        return path.startsWith(QLatin1Char('/'));
    return path == root || path.startsWith(root + QLatin1Char('/'));
}

} // namespace

QString WinePrefix()
{
    const QString env = qEnvironmentVariable("WINEPREFIX");
    if (!env.isEmpty())
        return QDir::cleanPath(env);
    return QDir::homePath() + QLatin1String("/.wine");
}

bool HasDriveLetter(const QString& path)
{
    return path.size() >= 2 && path[1] == QLatin1Char(':') && path[0].isLetter()
        && path[0].unicode() < 128;
}

QString DriveRoot(QChar letter)
{
#ifdef Q_OS_WIN
    return QString(letter.toUpper()) + QLatin1String(":");
#else
    const QChar lower = letter.toLower();
    const QString prefix = WinePrefix();
    const QFileInfo link(prefix + QLatin1String("/dosdevices/") + lower + QLatin1Char(':'));
    if (link.exists()) {
        const QString target = link.canonicalFilePath();
        if (!target.isEmpty())
            return target;
    }
    // Wine's defaults for a prefix that is not (yet) set up.
    if (lower == QLatin1Char('z'))
        return QStringLiteral("/");
    if (lower == QLatin1Char('c'))
        return prefix + QLatin1String("/drive_c");
    return {};
#endif
}

QString HostPathFromWindows(const QString& windowsPath, const QString& baseDir)
{
#ifdef Q_OS_WIN
    return QDir::cleanPath(QDir(baseDir).absoluteFilePath(windowsPath));
#else
    if (HasDriveLetter(windowsPath)) {
        const QString root = DriveRoot(windowsPath[0]);
        if (root.isEmpty())
            return {};
        QString rest = toSlashes(windowsPath.mid(2));
        while (rest.startsWith(QLatin1Char('/')))
            rest.remove(0, 1);
        return QDir::cleanPath(root + QLatin1Char('/') + rest);
    }
    const QString path = toSlashes(windowsPath);
    if (path.startsWith(QLatin1Char('/')))
        return QDir::cleanPath(path);
    return QDir::cleanPath(baseDir + QLatin1Char('/') + path);
#endif
}

QString WindowsPathFromHost(const QString& hostPath)
{
#ifdef Q_OS_WIN
    return QDir::toNativeSeparators(hostPath);
#else
    const QString path = QDir::cleanPath(hostPath);
    DriveMapping best{QLatin1Char('Z'), QStringLiteral("/")};
    for (const DriveMapping& m : driveMappings()) {
        if (isUnderRoot(path, m.root) && m.root.size() > best.root.size())
            best = m;
    }
    QString rest = best.root == QLatin1String("/") ? path.mid(1) : path.mid(best.root.size() + 1);
    return QString(best.letter) + QLatin1String(":\\") + toBackslashes(rest);
#endif
}

QChar DriveOfHostPath(const QString& hostPath)
{
    return WindowsPathFromHost(hostPath).at(0).toUpper();
}

QString FindPathIgnoringCase(const QString& hostPath)
{
    const QString path = QDir::cleanPath(hostPath);
    if (QFileInfo::exists(path))
        return path;
    if (!QDir::isAbsolutePath(path))
        return {};
    QString found = QDir::rootPath();
    for (const QString& part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        const QString exact = QDir(found).filePath(part);
        if (QFileInfo::exists(exact)) {
            found = exact;
            continue;
        }
        const QStringList names = QDir(found).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        const auto match = std::find_if(names.begin(), names.end(),
                                        [&part](const QString& name) { return name.compare(part, Qt::CaseInsensitive) == 0; });
        if (match == names.end())
            return {};
        found = QDir(found).filePath(*match);
    }
    return found;
}

} // namespace platform
