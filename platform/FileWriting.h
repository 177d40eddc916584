#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// Replaces the file at path by bytes, or leaves it exactly as it was. The old file is replaced
// only once every byte has reached the disk of the new one: each write is checked, the new file
// is synced and its size compared. (QSaveFile alone does not do this: a small text stays in its
// buffer, the "no space left" of the real write comes inside commit(), and Qt 6.4 still renames
// the empty temporary file over the old one.) Returns an empty string when the file was written,
// else a sentence for the user saying why not and that the file on disk is unchanged.
QString WriteWholeFile(const QString& path, const QByteArray& bytes);

} // namespace platform
