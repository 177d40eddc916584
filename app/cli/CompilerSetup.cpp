#include "app/cli/CompilerSetup.h"

#include "platform/CorvaneError.h"
#include "platform/DataFolder.h"
#include "platform/InnoSetupLocations.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>

const char* const TCompilerSetup::kVersion = "6.4.1";

namespace {

// The registry's digest of innosetup-6.4.1.tgz ("dist.integrity").
constexpr char kPackageSha512[] =
    "Bh/dNlyyFsFKBGoTf19n1msPnm4Njfb0CWVirw2CV1MSJXYy0ajRI+xjo/Yr9DtZFLLafhnwm1ZsxTu309F8lQ==";

void Progress(const QString& line)
{
    std::fprintf(stderr, "%s\n", line.toUtf8().constData());
}

// Runs a program without a shell and waits for it; throws with its own words when it fails.
void RunProgram(const QString& program, const QStringList& arguments, const QString& workDir, int timeoutMs)
{
    QProcess process;
    process.setWorkingDirectory(workDir);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForStarted())
        throw ECorvaneError(QStringLiteral("%1 could not be started: %2").arg(program, process.errorString()));
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        throw ECorvaneError(QStringLiteral("%1 did not finish in time").arg(QFileInfo(program).fileName()));
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw ECorvaneError(QStringLiteral("%1 %2 failed:\n%3")
                                .arg(QFileInfo(program).fileName(), arguments.join(QLatin1Char(' ')),
                                     QString::fromLocal8Bit(process.readAll()).trimmed()));
}

} // namespace

QString TCompilerSetup::FetchPackage(const QString& workDir) const
{
    const QString npm = QStandardPaths::findExecutable(QStringLiteral("npm"));
    if (npm.isEmpty())
        throw ECorvaneError(QStringLiteral("npm was not found. Install it (sudo apt install npm) and run "
                                           "\"corvane-cli setup-compiler\" again, or install Inno Setup in Wine."));
    Progress(QStringLiteral("Fetching the npm package innosetup@%1 ...").arg(QLatin1String(kVersion)));
    RunProgram(npm, {QStringLiteral("pack"), QStringLiteral("--silent"), QStringLiteral("innosetup@%1").arg(QLatin1String(kVersion))},
               workDir, 15 * 60 * 1000);
    const QString archive = QDir(workDir).filePath(QStringLiteral("innosetup-%1.tgz").arg(QLatin1String(kVersion)));
    QFile file(archive);
    if (!file.open(QIODevice::ReadOnly))
        throw ECorvaneError(QStringLiteral("npm did not leave the package archive %1").arg(archive));
    QCryptographicHash hash(QCryptographicHash::Sha512);
    hash.addData(&file);
    if (hash.result().toBase64() != QByteArray(kPackageSha512))
        throw ECorvaneError(QStringLiteral("The downloaded package does not match the known innosetup@%1; "
                                           "nothing was installed.").arg(QLatin1String(kVersion)));
    return archive;
}

QString TCompilerSetup::Run()
{
    QTemporaryDir work;
    if (!work.isValid())
        throw ECorvaneError(QStringLiteral("No temporary folder could be made: %1").arg(work.errorString()));
    const QString archive = FetchPackage(work.path());
    const QString unpacked = work.filePath(QStringLiteral("unpacked"));
    QDir().mkpath(unpacked);
    RunProgram(QStringLiteral("tar"), {QStringLiteral("-xzf"), archive, QStringLiteral("-C"), unpacked}, work.path(), 5 * 60 * 1000);
    const QString bin = unpacked + QLatin1String("/package/bin");
    if (!platform::HoldsCompiler(bin))
        throw ECorvaneError(QStringLiteral("The package holds no ISCmplr.dll; nothing was installed."));

    // Into a sibling first, so an interrupted copy never passes for a compiler folder.
    const QString target = platform::CommonAppData() + QLatin1String("innosetup");
    const QString partial = target + QLatin1String(".partial");
    QDir(partial).removeRecursively();
    if (!platform::CopyFolder(bin, partial)) {
        QDir(partial).removeRecursively();
        throw ECorvaneError(QStringLiteral("Inno Setup could not be copied into %1").arg(partial));
    }
    // An older copy steps aside until the new one is in place.
    const QString old = target + QLatin1String(".old");
    QDir(old).removeRecursively();
    const bool hadOld = QFileInfo(target).isDir();
    if ((hadOld && !QDir().rename(target, old)) || !QDir().rename(partial, target)) {
        if (hadOld && !QFileInfo(target).exists())
            QDir().rename(old, target);
        QDir(partial).removeRecursively();
        throw ECorvaneError(QStringLiteral("Inno Setup could not be moved into %1").arg(target));
    }
    QDir(old).removeRecursively();
    return target + QLatin1Char('/');
}
