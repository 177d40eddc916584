#include "model/ScriptPaths.h"

#include "model/InnoScript.h"
#include "platform/WindowsPaths.h"

#include <QDir>
#include <QFileInfo>

QString PathForScript(const TInnoScript& script, const QString& hostPath)
{
    const QString path = QDir::cleanPath(QFileInfo(hostPath).absoluteFilePath());
    const bool relative = script.GetScriptValue(QStringLiteral("UseRelativePaths")).trimmed().toLower() != QLatin1String("false");
    if (!script.Filename().isEmpty() && relative) {
        const QString folder = QFileInfo(script.Filename()).absolutePath();
        const QString inside = QDir(folder).relativeFilePath(path);
        if (!inside.isEmpty() && inside != QLatin1String("..") && !inside.startsWith(QLatin1String("../"))
            && !QDir::isAbsolutePath(inside))
            return QString(inside).replace(QLatin1Char('/'), QLatin1Char('\\'));
    }
    return platform::WindowsPathFromHost(path);
}
