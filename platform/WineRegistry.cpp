#include "platform/WineRegistry.h"

#include "platform/CorvaneError.h"
#include "platform/FileWriting.h"
#include "platform/WindowsPaths.h"

#include <QDateTime>
#include <QFileInfo>
#include <QMutex>
#include <QProcess>
#include <QStringEncoder>
#include <QTemporaryDir>

namespace platform {
namespace {

QString registryFile(TRegistryRoot root)
{
    return WinePrefix() + (root == TRegistryRoot::LocalMachine ? QLatin1String("/system.reg") : QLatin1String("/user.reg"));
}

// A 32-bit program's HKEY_LOCAL_MACHINE\Software is redirected in a 64-bit prefix.
QString viewKey(TRegistryRoot root, const QString& key)
{
    const QLatin1String software("Software\\");
    if (root == TRegistryRoot::LocalMachine && key.startsWith(software, Qt::CaseInsensitive)
        && IsWin64RegistryFile(registryFile(root)))
        return key.left(software.size()) + QLatin1String("Wow6432Node\\") + key.mid(software.size());
    return key;
}

// hex(1) data: the text in UTF-16LE with its terminating NUL, which carries any character.
QString hexString(const QString& data)
{
    QStringEncoder utf16(QStringEncoder::Utf16LE);
    const QByteArray bytes = QByteArray(utf16.encode(data)) + QByteArray(2, '\0');
    QStringList pieces;
    for (char b : bytes)
        pieces.append(QStringLiteral("%1").arg(static_cast<uchar>(b), 2, 16, QLatin1Char('0')));
    return QLatin1String("hex(1):") + pieces.join(QLatin1Char(','));
}

QString escapedName(QString name)
{
    return name.replace(QLatin1String("\\"), QLatin1String("\\\\")).replace(QLatin1String("\""), QLatin1String("\\\""));
}

void startWine(QProcess& process, const QString& program, const QStringList& arguments, const QString& workDir)
{
    process.setWorkingDirectory(workDir);
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("WINEPREFIX"), WinePrefix());
    env.insert(QStringLiteral("WINEDEBUG"), QStringLiteral("-all"));
    if (!env.contains(QStringLiteral("WINEDLLOVERRIDES")))
        env.insert(QStringLiteral("WINEDLLOVERRIDES"), QStringLiteral("mscoree,mshtml="));
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForStarted())
        throw ECorvaneError(QStringLiteral("Cannot run \"%1\" to change the Wine registry. Is Wine installed?").arg(program));
}

void importRegFile(const QString& dir, const QString& fileName)
{
    QProcess process;
    const QStringList arguments{QStringLiteral("reg"), QStringLiteral("import"), fileName};
    startWine(process, QStringLiteral("wine"), arguments, dir);
    // A first use of a prefix sets it up, which takes a while.
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        throw ECorvaneError(QStringLiteral("Wine's reg tool did not finish in time."));
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw ECorvaneError(QStringLiteral("Changing the Wine registry failed: %1")
                                .arg(QString::fromLocal8Bit(process.readAll()).trimmed()));
}

// A key written through the reg tool, kept until the registry file holds it.
struct TWrittenKey {
    QString file;
    QString key;
    TWineRegistryKey values;
    QDateTime written; // when the reg tool had made the change
};

QMutex& writtenKeysLock()
{
    static QMutex lock;
    return lock;
}

QList<TWrittenKey>& writtenKeys()
{
    static QList<TWrittenKey> keys;
    return keys;
}

void rememberWrittenKey(const QString& file, const QString& key, const TWineRegistryKey& values)
{
    const QMutexLocker locker(&writtenKeysLock());
    QList<TWrittenKey>& keys = writtenKeys();
    keys.removeIf([&](const TWrittenKey& k) { return k.file == file && k.key.compare(key, Qt::CaseInsensitive) == 0; });
    keys.append({file, key, values, QDateTime::currentDateTimeUtc()});
}

} // namespace

TWineRegistryKey ReadRegistryKey(TRegistryRoot root, const QString& key)
{
    const QString file = registryFile(root);
    const QString view = viewKey(root, key);
    TWineRegistryKey saved = TWineRegistryKey::FromFile(file, view);
    const QMutexLocker locker(&writtenKeysLock());
    QList<TWrittenKey>& keys = writtenKeys();
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (keys[i].file != file || keys[i].key.compare(view, Qt::CaseInsensitive) != 0)
            continue;
        // The server saved its files after the write (so they hold it, or a later change), or
        // they agree: they are the truth again.
        if (saved.SameValues(keys[i].values) || QFileInfo(file).lastModified().toUTC() > keys[i].written) {
            keys.removeAt(i);
            break;
        }
        return keys[i].values;
    }
    return saved;
}

QString ReadRegistryString(TRegistryRoot root, const QString& key, const QString& name)
{
    return ReadRegistryKey(root, key).StringValue(name);
}

void ReplaceRegistryKey(TRegistryRoot root, const QString& key, const QList<std::pair<QString, QString>>& values)
{
    const QString rootName = root == TRegistryRoot::LocalMachine ? QStringLiteral("HKEY_LOCAL_MACHINE")
                                                                 : QStringLiteral("HKEY_CURRENT_USER");
    const QString fullKey = rootName + QLatin1Char('\\') + viewKey(root, key);
    // One import both deletes the key ("[-key]") and writes the new values.
    QString reg = QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n[-%1]\r\n\r\n").arg(fullKey);
    if (!values.isEmpty()) {
        reg += QStringLiteral("[%1]\r\n").arg(fullKey);
        for (const auto& [name, data] : values)
            reg += QLatin1Char('"') + escapedName(name) + QLatin1String("\"=") + hexString(data) + QLatin1String("\r\n");
    }
    QTemporaryDir dir;
    if (!dir.isValid())
        throw ECorvaneError(QStringLiteral("Cannot make a temporary folder for the registry file. %1").arg(dir.errorString()));
    QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    if (const QString error = WriteWholeFile(dir.filePath(QStringLiteral("corvane.reg")), utf16.encode(reg)); !error.isEmpty())
        throw ECorvaneError(QStringLiteral("Cannot write a temporary registry file. %1").arg(error));
    importRegFile(dir.path(), QStringLiteral("corvane.reg"));
    // A server with no other program to serve saves the files and ends by itself within
    // seconds; one kept alive saves them later. Reads see the change from here on either way.
    rememberWrittenKey(registryFile(root), viewKey(root, key), TWineRegistryKey::FromValues(values));
}

} // namespace platform
