#pragma once

#include "platform/AppVersion.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

// Little-endian reads that fail softly: out-of-range reads give 0 and mark the reader bad.
class TPeBytes {
public:
    explicit TPeBytes(const QByteArray& data) : FData(data) {}
    quint16 u16(qint64 at);
    quint32 u32(qint64 at);
    QByteArray slice(qint64 at, qint64 size);
    bool bad() const { return FBad; }

private:
    template <typename T>
    T read(qint64 at);
    const QByteArray& FData;
    bool FBad = false;
};

// The resource tree of a Windows program or library (a PE file): types, then ids, then languages.
// Reading is a file format, not an operating system call, so it works the same everywhere.
class TPeResources {
public:
    explicit TPeResources(TPeBytes& bytes) : FBytes(bytes) {}

    // Finds the resource directory; false when the bytes are no PE file or hold no resources.
    bool Locate();
    // Entries (id, offset) of a resource directory at an offset inside the resource section.
    QList<std::pair<quint32, quint32>> Entries(quint32 dirOffset) const;
    // The entries (id, offset) of one resource type, in resource order.
    QList<std::pair<quint32, quint32>> OfType(quint32 type) const;
    // The data of the first language of a (type, id) entry's subtree.
    QByteArray LeafData(quint32 entryOffset) const;

private:
    struct TSection {
        quint32 virtualAddress, virtualSize, rawPointer, rawSize;
    };
    qint64 FileOffset(quint32 rva) const;

    TPeBytes& FBytes;
    QList<TSection> FSections;
    qint64 FRootOffset = -1; // file offset of the resource directory
};

// The whole file when it is small enough to be a program or library (256 MB); empty otherwise.
QByteArray ReadPeFile(const QString& path);

// The file version of a program's or library's version resource; none when it has no such
// resource (or is no PE file).
std::optional<TAppVersion> ReadPeFileVersion(const QString& path);
