/*
 * Finds the compiler folder of the preferences, lists its language files, and turns chosen host
 * paths into the names a script uses, with the "compiler:" prefix for files inside that folder.
 */
#include "editors/CompilerFiles.h"

#include "model/ScriptPaths.h"
#include "platform/WindowsPaths.h"
#include "preferences/InnoPreferences.h"

#include <QDir>
#include <QFileInfo>

namespace compilerfiles {

QString Folder(const TInnoPreferences* preferences)
{
    QString dir = preferences ? preferences->CompilerDir() : QString();
    // A missing folder and the root "/" both give an empty result, and with it no compiler files.
    if (dir.isEmpty() || dir == QLatin1String("/"))
        return {};
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}

QStringList LanguageFiles(const QString& compilerDir)
{
    QStringList files;
    if (compilerDir.isEmpty())
        return files;
    // Default.isl is listed only when it is present.
    if (QFileInfo::exists(compilerDir + QStringLiteral("Default.isl")))
        files.append(QStringLiteral("compiler:Default.isl"));
    QDir languages(compilerDir + QStringLiteral("Languages"));
    languages.setSorting(QDir::Name | QDir::IgnoreCase);
    // A missing Languages folder adds nothing.
    for (const QString& name : languages.entryList({QStringLiteral("*.isl")}, QDir::Files))
        files.append(QStringLiteral("compiler:Languages\\") + name);
    return files;
}

QString ScriptPath(const QString& hostPath, const QString& compilerDir, const TInnoScript* script)
{
    const QString path = QDir::cleanPath(QFileInfo(hostPath).absoluteFilePath());
    if (!compilerDir.isEmpty()) {
        const QString folder = QDir::cleanPath(QFileInfo(compilerDir).absoluteFilePath()) + QLatin1Char('/');
        // The folder ends in "/", so "/opt/isx/a.isl" does not match a folder "/opt/is";
        // "/opt/is/Languages/a.isl" becomes "compiler:Languages\a.isl".
        if (path.startsWith(folder))
            return QStringLiteral("compiler:") + path.mid(folder.size()).replace(QLatin1Char('/'), QLatin1Char('\\'));
    }
    return script ? PathForScript(*script, path) : platform::WindowsPathFromHost(path);
}

} // namespace compilerfiles
