#pragma once

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

// A really full file system for the tests: a tmpfs of a few KiB mounted on a folder for the life
// of the object, which Fill() then fills to the last byte. Mounting needs root, which CI has.
class TFullFileSystem {
public:
    explicit TFullFileSystem(const QString& folder, int kib = 32) : FFolder(QDir::cleanPath(folder))
    {
        QDir().mkpath(FFolder);
        const QByteArray options = "size=" + QByteArray::number(kib) + "k,mode=0755";
        if (::mount("tmpfs", FFolder.toLocal8Bit().constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) == 0)
            FMounted = true;
        else
            FFailure = QStringLiteral("Cannot mount a tmpfs on %1: %2").arg(FFolder, QString::fromLocal8Bit(std::strerror(errno)));
    }
    ~TFullFileSystem()
    {
        if (FMounted)
            ::umount2(FFolder.toLocal8Bit().constData(), MNT_DETACH);
    }
    TFullFileSystem(const TFullFileSystem&) = delete;
    TFullFileSystem& operator=(const TFullFileSystem&) = delete;

    bool Mounted() const { return FMounted; }
    QString Failure() const { return FFailure; }
    QString Folder() const { return FFolder; }

    // Takes every free block; new files can still be made, but nothing more can be written.
    bool Fill() const
    {
        const int fd = ::open((FFolder + QStringLiteral("/filler")).toLocal8Bit().constData(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (fd < 0)
            return false;
        const QByteArray block(4096, 'x');
        for (qsizetype size = block.size(); size > 0; size /= 2)
            while (::write(fd, block.constData(), size_t(size)) == size) {
            }
        const bool full = errno == ENOSPC;
        ::close(fd);
        return full;
    }

private:
    QString FFolder;
    bool FMounted = false;
    QString FFailure;
};

// Fails under CI (which runs as root and must test this), skips elsewhere, when no tmpfs could be
// mounted.
#define REQUIRE_MOUNTED(fileSystem)                                                                                    \
    do {                                                                                                               \
        if (!(fileSystem).Mounted()) {                                                                                 \
            const QByteArray why = ((fileSystem).Failure() + QStringLiteral(" (needs root)")).toLocal8Bit();          \
            if (qEnvironmentVariableIsSet("CI"))                                                                       \
                QFAIL(why.constData());                                                                                \
            QSKIP(why.constData());                                                                                    \
        }                                                                                                              \
    } while (false)
