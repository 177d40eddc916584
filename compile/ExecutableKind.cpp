#include "compile/ExecutableKind.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

namespace {

enum class PeKind { NotPe, Console, Other };

PeKind ReadPeKind(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return PeKind::NotPe;
    const QByteArray dos = file.read(64);
    if (dos.size() < 64 || !dos.startsWith("MZ"))
        return PeKind::NotPe;
    const quint32 peOffset = qFromLittleEndian<quint32>(dos.constData() + 60);
    if (!file.seek(peOffset))
        return PeKind::NotPe;
    // Signature (4), file header (20), then the optional header up to its subsystem field.
    const QByteArray pe = file.read(4 + 20 + 70);
    if (pe.size() < 24 || !pe.startsWith(QByteArray("PE\0\0", 4)))
        return PeKind::NotPe;
    const quint16 optionalSize = qFromLittleEndian<quint16>(pe.constData() + 4 + 16);
    if (optionalSize == 0 || pe.size() < 4 + 20 + 70)
        return PeKind::Other;
    const quint16 subsystem = qFromLittleEndian<quint16>(pe.constData() + 4 + 20 + 68);
    return subsystem == 3 ? PeKind::Console : PeKind::Other;
}

} // namespace

bool IsConsoleExecutable(const QString& path)
{
    return ReadPeKind(path) == PeKind::Console;
}

bool IsWindowsExecutable(const QString& path)
{
    return ReadPeKind(path) != PeKind::NotPe;
}

TExecutableKind ExecutableKindOf(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return TExecutableKind::Missing;
    switch (ReadPeKind(path)) {
    case PeKind::Console: return TExecutableKind::WindowsConsole;
    case PeKind::Other: return TExecutableKind::WindowsOther;
    case PeKind::NotPe: break;
    }
    return info.isFile() && info.isExecutable() ? TExecutableKind::Native : TExecutableKind::Document;
}
