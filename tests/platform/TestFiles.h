#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <sys/stat.h>

// Small fixture files for the tests: written with their folders, read back as UTF-8.
inline void WriteTestFile(const QString& path, const QByteArray& bytes)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

inline QString ReadTestFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Inputs a reader must refuse without reading them: a named pipe nobody writes to, and a sparse
// file of the given size (it takes no room on the disk).
inline bool MakeNamedPipe(const QString& path)
{
    return QFileInfo::exists(path) || ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

inline bool MakeSparseFile(const QString& path, qint64 size)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.resize(size);
}
