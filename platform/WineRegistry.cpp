#include "platform/WineRegistry.h"

#include "platform/FileWriting.h"
#include "platform/WindowsPaths.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QMutex>
#include <QPointer>
#include <QProcess>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTimer>

#include <deque>
#include <memory>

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

// A first use of a prefix sets it up, which takes a while.
constexpr int kImportMinutes = 2;

// A key written through the reg tool, kept until the registry file holds it.
struct TWrittenKey {
    QString file;
    QString key;
    TWineRegistryKey values;
    QDateTime written; // when the reg tool had made the change
};

// A write the reg tool has not yet made (or failed to make); read in place of the files.
struct TPendingKey {
    quint64 id;
    QString file;
    QString key;
    TWineRegistryKey values;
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

QList<TPendingKey>& pendingKeys()
{
    static QList<TPendingKey> keys;
    return keys;
}

void rememberWrittenKey(const QString& file, const QString& key, const TWineRegistryKey& values)
{
    QList<TWrittenKey>& keys = writtenKeys();
    keys.removeIf([&](const TWrittenKey& k) { return k.file == file && k.key.compare(key, Qt::CaseInsensitive) == 0; });
    keys.append({file, key, values, QDateTime::currentDateTimeUtc()});
}

// One "wine reg import" of a registry file written into its own temporary folder.
struct TImport {
    TPendingKey key;
    QString prefix;
    std::unique_ptr<QTemporaryDir> dir;
    TRegistryWriteDone done;
    bool timedOut = false;
};

// Runs the imports one after the other on the thread that asked for them, driven by the
// process's signals, so that the thread's event loop never waits for Wine.
class TImportQueue : public QObject {
public:
    using QObject::QObject;
    ~TImportQueue() override { FinishAll(); }

    void Add(std::unique_ptr<TImport> import)
    {
        FImports.push_back(std::move(import));
        if (!FProcess)
            StartNext();
    }

    // Blocks until every import has ended, without telling anyone: the application is ending.
    void FinishAll()
    {
        FEnding = true;
        while (QProcess* process = FProcess) {
            if (!process->waitForFinished(kImportMinutes * 60000) && FProcess == process) {
                FImports.front()->timedOut = true;
                process->kill();
                process->waitForFinished();
            }
            if (FProcess == process)
                Finish(process, QStringLiteral("Wine's reg tool did not end."));
        }
    }

private:
    void StartNext()
    {
        if (FImports.empty())
            return;
        TImport& import = *FImports.front();
        auto* process = new QProcess(this);
        FProcess = process;
        process->setWorkingDirectory(import.dir->path());
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("WINEPREFIX"), import.prefix);
        env.insert(QStringLiteral("WINEDEBUG"), QStringLiteral("-all"));
        if (!env.contains(QStringLiteral("WINEDLLOVERRIDES")))
            env.insert(QStringLiteral("WINEDLLOVERRIDES"), QStringLiteral("mscoree,mshtml="));
        process->setProcessEnvironment(env);
        process->setProcessChannelMode(QProcess::MergedChannels);
        connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
            if (process == FProcess && error == QProcess::FailedToStart)
                Finish(process, QStringLiteral("Cannot run \"wine\" to change the Wine registry. Is Wine installed?"));
        });
        connect(process, &QProcess::finished, this, [this, process](int exitCode, QProcess::ExitStatus status) {
            if (process != FProcess)
                return;
            if (FImports.front()->timedOut)
                Finish(process, QStringLiteral("Wine's reg tool did not finish within %1 minutes.").arg(kImportMinutes));
            else if (status != QProcess::NormalExit || exitCode != 0) {
                const QString output = QString::fromLocal8Bit(process->readAll()).trimmed();
                Finish(process, QStringLiteral("Changing the Wine registry failed: %1")
                                    .arg(output.isEmpty() ? QStringLiteral("Wine's reg tool ended with exit code %1.").arg(exitCode)
                                                          : output));
            } else
                Finish(process, QString());
        });
        QTimer::singleShot(kImportMinutes * 60000, process, [this, process] {
            if (process != FProcess)
                return;
            FImports.front()->timedOut = true;
            process->kill();
        });
        process->start(QStringLiteral("wine"), {QStringLiteral("reg"), QStringLiteral("import"), QStringLiteral("corvane.reg")});
    }

    void Finish(QProcess* process, const QString& error)
    {
        if (process != FProcess)
            return;
        FProcess = nullptr;
        process->disconnect(this);
        process->deleteLater();
        const std::unique_ptr<TImport> import = std::move(FImports.front());
        FImports.pop_front();
        {
            const QMutexLocker locker(&writtenKeysLock());
            pendingKeys().removeIf([&](const TPendingKey& k) { return k.id == import->key.id; });
            // A server with no other program to serve saves the files and ends by itself within
            // seconds; one kept alive saves them later. Reads see the change till then either way.
            if (error.isEmpty())
                rememberWrittenKey(import->key.file, import->key.key, import->key.values);
        }
        StartNext();
        if (import->done && !FEnding)
            import->done(error);
    }

    std::deque<std::unique_ptr<TImport>> FImports; // the first one runs
    QProcess* FProcess = nullptr;
    bool FEnding = false;
};

// The queue of the application; it ends with the application, finishing what it still runs.
TImportQueue& importQueue()
{
    static QPointer<TImportQueue> queue;
    if (!queue)
        queue = new TImportQueue(QCoreApplication::instance());
    return *queue;
}

} // namespace

TWineRegistryKey ReadRegistryKey(TRegistryRoot root, const QString& key)
{
    const QString file = registryFile(root);
    const QString view = viewKey(root, key);
    TWineRegistryKey saved = TWineRegistryKey::FromFile(file, view);
    const QMutexLocker locker(&writtenKeysLock());
    const QList<TPendingKey>& pending = pendingKeys();
    for (qsizetype i = pending.size() - 1; i >= 0; --i)
        if (pending[i].file == file && pending[i].key.compare(view, Qt::CaseInsensitive) == 0)
            return pending[i].values;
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

void ReplaceRegistryKey(TRegistryRoot root, const QString& key, const QList<std::pair<QString, QString>>& values,
                        TRegistryWriteDone done)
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
    TImportQueue& queue = importQueue();
    const auto fail = [&](const QString& error) {
        if (done)
            QMetaObject::invokeMethod(&queue, [done, error] { done(error); }, Qt::QueuedConnection);
    };
    auto import = std::make_unique<TImport>();
    import->dir = std::make_unique<QTemporaryDir>();
    if (!import->dir->isValid())
        return fail(QStringLiteral("Cannot make a temporary folder for the registry file. %1").arg(import->dir->errorString()));
    QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    if (const QString error = WriteWholeFile(import->dir->filePath(QStringLiteral("corvane.reg")), utf16.encode(reg));
        !error.isEmpty())
        return fail(QStringLiteral("Cannot write a temporary registry file. %1").arg(error));
    static quint64 lastId = 0;
    import->key = {++lastId, registryFile(root), viewKey(root, key), TWineRegistryKey::FromValues(values)};
    import->prefix = WinePrefix();
    import->done = std::move(done);
    {
        const QMutexLocker locker(&writtenKeysLock());
        pendingKeys().append(import->key);
    }
    queue.Add(std::move(import));
}

bool RegistryWritesPending()
{
    const QMutexLocker locker(&writtenKeysLock());
    return !pendingKeys().isEmpty();
}

} // namespace platform
