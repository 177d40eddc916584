#include "mainwindow/PeIcons.h"

#include <QFile>
#include <QHash>
#include <QtEndian>

namespace {

constexpr quint32 RT_ICON = 3;
constexpr quint32 RT_GROUP_ICON = 14;

// Little-endian reads that fail softly: out-of-range reads give 0 and mark the reader bad.
class TBytes {
public:
    explicit TBytes(const QByteArray& data) : FData(data) {}
    quint16 u16(qint64 at) { return read<quint16>(at); }
    quint32 u32(qint64 at) { return read<quint32>(at); }
    QByteArray slice(qint64 at, qint64 size)
    {
        if (at < 0 || size < 0 || at + size > FData.size()) {
            FBad = true;
            return {};
        }
        return FData.mid(at, size);
    }
    bool bad() const { return FBad; }

private:
    template <typename T>
    T read(qint64 at)
    {
        if (at < 0 || at + qint64(sizeof(T)) > FData.size()) {
            FBad = true;
            return 0;
        }
        return qFromLittleEndian<T>(FData.constData() + at);
    }
    const QByteArray& FData;
    bool FBad = false;
};

struct TSection {
    quint32 virtualAddress, virtualSize, rawPointer, rawSize;
};

struct TPeResources {
    TBytes* bytes;
    QList<TSection> sections;
    qint64 rootOffset = -1; // file offset of the resource directory

    qint64 fileOffset(quint32 rva) const
    {
        for (const TSection& s : sections) {
            const quint32 size = std::max(s.virtualSize, s.rawSize);
            if (rva >= s.virtualAddress && rva < s.virtualAddress + size)
                return qint64(rva - s.virtualAddress) + s.rawPointer;
        }
        return -1;
    }

    // Entries (id, offset) of a resource directory at an offset inside the resource section.
    QList<std::pair<quint32, quint32>> entries(quint32 dirOffset) const
    {
        QList<std::pair<quint32, quint32>> result;
        const qint64 at = rootOffset + dirOffset;
        const int count = bytes->u16(at + 12) + bytes->u16(at + 14);
        for (int i = 0; i < count && i < 4096 && !bytes->bad(); ++i)
            result.append({bytes->u32(at + 16 + 8 * i), bytes->u32(at + 16 + 8 * i + 4)});
        return result;
    }

    // The data of the first language of a named resource (type, id) entry's subtree.
    QByteArray leafData(quint32 entryOffset) const
    {
        quint32 offset = entryOffset;
        for (int depth = 0; depth < 3 && (offset & 0x80000000u); ++depth) {
            const auto sub = entries(offset & 0x7fffffffu);
            if (sub.isEmpty())
                return {};
            offset = sub.first().second;
        }
        if (offset & 0x80000000u)
            return {};
        const qint64 leaf = rootOffset + offset;
        const qint64 data = fileOffset(bytes->u32(leaf));
        return data < 0 ? QByteArray() : bytes->slice(data, bytes->u32(leaf + 4));
    }
};

bool locateResources(TBytes& bytes, TPeResources& pe)
{
    if (bytes.u16(0) != 0x5a4d) // "MZ"
        return false;
    const qint64 peHeader = bytes.u32(0x3c);
    if (bytes.u32(peHeader) != 0x00004550) // "PE\0\0"
        return false;
    const int sectionCount = bytes.u16(peHeader + 6);
    const qint64 optional = peHeader + 24;
    const quint16 magic = bytes.u16(optional);
    const qint64 dataDirs = optional + (magic == 0x20b ? 112 : 96);
    const quint32 resourceRva = bytes.u32(dataDirs + 2 * 8);
    const qint64 sectionTable = optional + bytes.u16(peHeader + 20);
    for (int i = 0; i < sectionCount && i < 96; ++i) {
        const qint64 s = sectionTable + 40 * i;
        pe.sections.append({bytes.u32(s + 12), bytes.u32(s + 8), bytes.u32(s + 20), bytes.u32(s + 16)});
    }
    if (bytes.bad() || resourceRva == 0)
        return false;
    pe.rootOffset = pe.fileOffset(resourceRva);
    return pe.rootOffset >= 0;
}

// A group icon directory and its images made into the bytes of an .ico file.
QByteArray iconFile(const TPeResources& pe, const QByteArray& group, const QHash<quint32, quint32>& iconEntries)
{
    QByteArray groupCopy = group;
    TBytes g(groupCopy);
    const int count = g.u16(4);
    QList<QByteArray> images;
    QByteArray dir;
    for (int i = 0; i < count; ++i) {
        const qint64 e = 6 + 14 * i;
        const quint32 id = g.u16(e + 12);
        if (g.bad() || !iconEntries.contains(id))
            continue;
        const QByteArray image = pe.leafData(iconEntries.value(id));
        if (image.isEmpty())
            continue;
        dir += group.mid(e, 8); // width, height, colours, reserved, planes, bit count
        char size[4];
        qToLittleEndian<quint32>(quint32(image.size()), size);
        dir += QByteArray(size, 4);
        dir += QByteArray(4, '\0'); // image offset, filled below
        images.append(image);
    }
    if (images.isEmpty())
        return {};
    QByteArray ico(6, '\0');
    qToLittleEndian<quint16>(1, ico.data() + 2);
    qToLittleEndian<quint16>(quint16(images.size()), ico.data() + 4);
    quint32 offset = quint32(6 + dir.size());
    for (int i = 0; i < images.size(); ++i) {
        qToLittleEndian<quint32>(offset, dir.data() + 16 * i + 12);
        offset += quint32(images[i].size());
    }
    ico += dir;
    for (const QByteArray& image : images)
        ico += image;
    return ico;
}

} // namespace

QList<QByteArray> ReadPeIconGroups(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > 256 * 1024 * 1024)
        return {};
    const QByteArray data = file.readAll();
    TBytes bytes(data);
    TPeResources pe{&bytes, {}, -1};
    if (!locateResources(bytes, pe))
        return {};

    QHash<quint32, quint32> iconEntries; // icon id -> entry offset
    QList<quint32> groups;
    for (const auto& [type, offset] : pe.entries(0)) {
        if (!(offset & 0x80000000u))
            continue;
        for (const auto& [id, sub] : pe.entries(offset & 0x7fffffffu)) {
            if (type == RT_ICON)
                iconEntries.insert(id, sub);
            else if (type == RT_GROUP_ICON)
                groups.append(sub);
        }
    }
    QList<QByteArray> result;
    for (quint32 group : groups) {
        const QByteArray ico = iconFile(pe, pe.leafData(group), iconEntries);
        if (!ico.isEmpty())
            result.append(ico);
        if (bytes.bad())
            break;
    }
    return result;
}
