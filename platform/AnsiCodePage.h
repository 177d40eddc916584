#pragma once

#include <QByteArray>
#include <QString>

// The "system ANSI code page" of scripts without a byte-order mark. On Linux this is Windows-1252.
// The five bytes that Windows-1252 leaves undefined map to the C1 control characters of the same
// value (as Windows itself does), so every byte sequence decodes and encodes back unchanged.
namespace platform {

QString DecodeAnsi(const QByteArray& bytes);

// Characters without an ANSI form become '?'; *allMapped tells whether that happened.
QByteArray EncodeAnsi(const QString& text, bool* allMapped = nullptr);

// True when every character of the text has an ANSI form.
bool HasAnsiForm(const QString& text);

} // namespace platform
