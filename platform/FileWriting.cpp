#include "platform/FileWriting.h"

#include <QFileInfo>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <unistd.h>
#endif

namespace platform {
namespace {

// Delayed allocation (ext4, btrfs, network file systems) may report a full disk only when the
// data goes to the disk; a file system that cannot sync says EINVAL and has nothing to report.
QString syncError(QSaveFile& file)
{
#ifdef Q_OS_UNIX
    while (::fsync(file.handle()) != 0) {
        if (errno == EINTR)
            continue;
        if (errno == EINVAL || errno == EROFS)
            return {};
        return QString::fromLocal8Bit(std::strerror(errno));
    }
#else
    Q_UNUSED(file);
#endif
    return {};
}

QString writeError(QSaveFile& file, const QByteArray& bytes)
{
    // Unbuffered: every write reaches the file system at once and says when it did not.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return file.errorString();
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 n = file.write(bytes.constData() + written, bytes.size() - written);
        if (n <= 0)
            return file.errorString();
        written += n;
    }
    if (!file.flush())
        return file.errorString();
    if (QString error = syncError(file); !error.isEmpty())
        return error;
    if (file.size() != bytes.size())
        return QStringLiteral("Only %1 of %2 bytes were written.").arg(file.size()).arg(bytes.size());
    if (!file.commit())
        return file.errorString();
    return {};
}

} // namespace

QString WriteWholeFile(const QString& path, const QByteArray& bytes)
{
    const bool existed = QFileInfo::exists(path);
    QSaveFile file(path);
    QString error = writeError(file, bytes);
    if (error.isEmpty())
        return {};
    file.cancelWriting(); // removes the temporary file, never the old one
    if (!error.endsWith(QLatin1Char('.')))
        error += QLatin1Char('.');
    return error + (existed ? QStringLiteral(" The file on disk was left as it was.") : QStringLiteral(" Nothing was written."));
}

} // namespace platform
