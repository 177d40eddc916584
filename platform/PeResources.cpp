#include "platform/PeResources.h"

#include <QFile>
#include <QtEndian>

namespace {

constexpr quint32 RT_VERSION = 16;
constexpr quint32 kFixedFileInfoSignature = 0xfeef04bd;

} // namespace

template <typename T>
T TPeBytes::read(qint64 at)
{
    if (at < 0 || at + qint64(sizeof(T)) > FData.size()) {
        FBad = true;
        return 0;
    }
    return qFromLittleEndian<T>(FData.constData() + at);
}

quint16 TPeBytes::u16(qint64 at)
{
    return read<quint16>(at);
}

quint32 TPeBytes::u32(qint64 at)
{
    return read<quint32>(at);
}

QByteArray TPeBytes::slice(qint64 at, qint64 size)
{
    if (at < 0 || size < 0 || at + size > FData.size()) {
        FBad = true;
        return {};
    }
    return FData.mid(at, size);
}

bool TPeResources::Locate()
{
    TPeBytes& bytes = FBytes;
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
        FSections.append({bytes.u32(s + 12), bytes.u32(s + 8), bytes.u32(s + 20), bytes.u32(s + 16)});
    }
    if (bytes.bad() || resourceRva == 0)
        return false;
    FRootOffset = FileOffset(resourceRva);
    return FRootOffset >= 0;
}

qint64 TPeResources::FileOffset(quint32 rva) const
{
    for (const TSection& s : FSections) {
        const quint32 size = std::max(s.virtualSize, s.rawSize);
        if (rva >= s.virtualAddress && rva < s.virtualAddress + size)
            return qint64(rva - s.virtualAddress) + s.rawPointer;
    }
    return -1;
}

QList<std::pair<quint32, quint32>> TPeResources::Entries(quint32 dirOffset) const
{
    QList<std::pair<quint32, quint32>> result;
    const qint64 at = FRootOffset + dirOffset;
    const int count = FBytes.u16(at + 12) + FBytes.u16(at + 14);
    for (int i = 0; i < count && i < 4096 && !FBytes.bad(); ++i)
        result.append({FBytes.u32(at + 16 + 8 * i), FBytes.u32(at + 16 + 8 * i + 4)});
    return result;
}

QList<std::pair<quint32, quint32>> TPeResources::OfType(quint32 type) const
{
    for (const auto& [id, offset] : Entries(0))
        if (id == type && (offset & 0x80000000u))
            return Entries(offset & 0x7fffffffu);
    return {};
}

QByteArray TPeResources::LeafData(quint32 entryOffset) const
{
    quint32 offset = entryOffset;
    for (int depth = 0; depth < 3 && (offset & 0x80000000u); ++depth) {
        const auto sub = Entries(offset & 0x7fffffffu);
        if (sub.isEmpty())
            return {};
        offset = sub.first().second;
    }
    if (offset & 0x80000000u)
        return {};
    const qint64 leaf = FRootOffset + offset;
    const qint64 data = FileOffset(FBytes.u32(leaf));
    return data < 0 ? QByteArray() : FBytes.slice(data, FBytes.u32(leaf + 4));
}

QByteArray ReadPeFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > 256 * 1024 * 1024)
        return {};
    return file.readAll();
}

std::optional<TAppVersion> ReadPeFileVersion(const QString& path)
{
    const QByteArray data = ReadPeFile(path);
    TPeBytes bytes(data);
    TPeResources pe(bytes);
    if (!pe.Locate())
        return std::nullopt;
    for (const auto& [id, entry] : pe.OfType(RT_VERSION)) {
        // VS_VERSIONINFO: three 16-bit fields, the key "VS_VERSION_INFO" in UTF-16 with its
        // terminator, padding to 32 bits, then the fixed file information.
        QByteArray info = pe.LeafData(entry);
        TPeBytes v(info);
        const qint64 fixed = (6 + 2 * 16 + 3) & ~qint64(3);
        if (v.u32(fixed) != kFixedFileInfoSignature || v.bad())
            continue;
        const quint32 high = v.u32(fixed + 8);
        const quint32 low = v.u32(fixed + 12);
        return TAppVersion{int(high >> 16), int(high & 0xffff), int(low >> 16), int(low & 0xffff)};
    }
    return std::nullopt;
}
