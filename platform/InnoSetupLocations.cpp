#include "platform/InnoSetupLocations.h"

#include "platform/DataFolder.h"
#include "platform/PeResources.h"
#include "platform/WindowsPaths.h"
#include "platform/WineRegistry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace platform {
namespace {

const QString kUninstallKey = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\%1");
const QString kSignToolsKey = QStringLiteral("Software\\Jordan Russell\\Inno Setup\\SignTools");

QString withSlash(const QString& dir)
{
    return dir.endsWith(QLatin1Char('/')) ? dir : dir + QLatin1Char('/');
}

} // namespace

QString InnoSetupDirFromRegistry()
{
    // Inno Setup 6 registers under its own name, and for the current user when installed
    // without administrative rights; Inno Setup 5 only under the machine.
    const QStringList names{QStringLiteral("Inno Setup 6_is1"), QStringLiteral("Inno Setup 5_is1")};
    for (const QString& name : names) {
        for (TRegistryRoot root : {TRegistryRoot::LocalMachine, TRegistryRoot::CurrentUser}) {
            const QString location = ReadRegistryString(root, kUninstallKey.arg(name), QStringLiteral("InstallLocation"));
            if (location.isEmpty())
                continue;
            const QString host = HostPathFromWindows(location, QStringLiteral("/"));
            if (!host.isEmpty())
                return withSlash(host);
        }
    }
    return QStringLiteral("/");
}

bool HoldsCompiler(const QString& dir)
{
    return !dir.isEmpty() && QFileInfo(withSlash(dir) + QLatin1String("ISCmplr.dll")).isFile();
}

QString InnoSetupDirFromEnvironment()
{
    const QString dir = qEnvironmentVariable("CORVANE_INNOSETUP_DIR");
    return HoldsCompiler(dir) ? withSlash(QDir::cleanPath(dir)) : QString();
}

QString UserInnoSetupDir()
{
    const QString dir = CommonAppData() + QLatin1String("innosetup/");
    return HoldsCompiler(dir) ? dir : QString();
}

QString InstalledInnoSetupDir(const QString& programDir)
{
    const QString dir = QDir::cleanPath(programDir + QLatin1String("/../share/corvane/innosetup")) + QLatin1Char('/');
    return HoldsCompiler(dir) ? dir : QString();
}

QString DefaultCompilerDir()
{
    const QString registered = InnoSetupDirFromRegistry();
    if (registered != QLatin1String("/"))
        return registered;
    for (const QString& dir : {InnoSetupDirFromEnvironment(), UserInnoSetupDir(),
                               InstalledInnoSetupDir(QCoreApplication::applicationDirPath())})
        if (!dir.isEmpty())
            return dir;
    return registered;
}

QString MissingCompilerAdvice()
{
    return QStringLiteral(
        "No Inno Setup compiler was found, so scripts cannot be compiled yet. Install Inno Setup 6 in "
        "Wine (wine innosetup-6.exe), or run \"corvane-cli setup-compiler\" to fetch a copy into "
        "Corvane's data folder (needs npm), or choose the folder that holds ISCmplr.dll in the "
        "preferences.");
}

QStringList GetSignTools()
{
    const TWineRegistryKey key = ReadRegistryKey(TRegistryRoot::CurrentUser, kSignToolsKey);
    QStringList tools;
    for (int n = 0;; ++n) {
        const QString tool = key.StringValue(QStringLiteral("SignTool%1").arg(n));
        if (tool.isEmpty())
            break;
        tools.append(tool);
    }
    return tools;
}

void SetSignTools(const QStringList& tools, TRegistryWriteDone done)
{
    QList<std::pair<QString, QString>> values;
    for (qsizetype i = 0; i < tools.size(); ++i)
        values.append({QStringLiteral("SignTool%1").arg(i), tools[i]});
    ReplaceRegistryKey(TRegistryRoot::CurrentUser, kSignToolsKey, values, std::move(done));
}

bool IsModernCompiler(const QString& dir)
{
    if (dir.isEmpty())
        return true;
    const std::optional<TAppVersion> version = ReadPeFileVersion(QDir(dir).filePath(QStringLiteral("ISCmplr.dll")));
    return !version || version->Major == 0 || version->Major >= 6;
}

} // namespace platform
