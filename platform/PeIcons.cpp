#include "platform/PeIcons.h"

#include "platform/PeResources.h"

#include <QHash>
#include <QtEndian>

namespace {

constexpr quint32 RT_ICON = 3;
constexpr quint32 RT_GROUP_ICON = 14;

// A group icon directory and its images made into the bytes of an .ico file.
QByteArray iconFile(const TPeResources& pe, const QByteArray& group, const QHash<quint32, quint32>& iconEntries)
{
    QByteArray groupCopy = group;
    TPeBytes g(groupCopy);
    const int count = g.u16(4);
    QList<QByteArray> images;
    QByteArray dir;
    for (int i = 0; i < count; ++i) {
        const qint64 e = 6 + 14 * i;
        const quint32 id = g.u16(e + 12);
        if (g.bad() || !iconEntries.contains(id))
            continue;
        const QByteArray image = pe.LeafData(iconEntries.value(id));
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
    const QByteArray data = ReadPeFile(path);
    TPeBytes bytes(data);
    TPeResources pe(bytes);
    if (!pe.Locate())
        return {};

    QHash<quint32, quint32> iconEntries; // icon id -> entry offset
    for (const auto& [id, entry] : pe.OfType(RT_ICON))
        iconEntries.insert(id, entry);
    QList<QByteArray> result;
    for (const auto& [id, group] : pe.OfType(RT_GROUP_ICON)) {
        const QByteArray ico = iconFile(pe, pe.LeafData(group), iconEntries);
        if (!ico.isEmpty())
            result.append(ico);
        if (bytes.bad())
            break;
    }
    return result;
}
