#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Icons stored in the resources of a Windows program or library (.exe, .dll): each icon group
// returned as the bytes of an .ico file, in resource order. Empty when the file is no PE file or
// holds no icons; never throws.
QList<QByteArray> ReadPeIconGroups(const QString& path);
