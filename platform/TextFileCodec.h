#pragma once

#include <QByteArray>
#include <QString>

// How a text file was stored: its encoding (a byte-order mark names UTF-8 or UTF-16, no mark
// means the ANSI code page) and its line break. Saving in the same format writes a file that was
// loaded without change back byte for byte.
struct TTextFormat {
    enum Encoding { Ansi, Utf8Bom, Utf16LE, Utf16BE };
    Encoding encoding = Ansi;
    QString lineBreak = QStringLiteral("\r\n");
};

namespace platform {

// Decodes file bytes. Returns false when the bytes are not valid in the encoding their mark
// names; text then holds a lenient decoding.
bool DecodeTextFile(const QByteArray& bytes, QString& text, TTextFormat& format);

// The line break used throughout: CR LF, or LF (or CR) alone when every break of the text is so.
QString DetectLineBreak(const QString& text);

// Encodes text in the format (mark included). For Ansi, *lossless tells whether every
// character had an ANSI form.
QByteArray EncodeTextFile(const QString& text, TTextFormat::Encoding encoding, bool* lossless = nullptr);

// Reads a whole text file; throws ECorvaneError with a message for the user when it cannot.
QString ReadTextFile(const QString& path, TTextFormat* format = nullptr);
// The whole file; throws ECorvaneError with a message for the user when it cannot be read.
QByteArray ReadFileBytes(const QString& path);

// Like ReadTextFile, but a file without a mark is read as UTF-8 when its bytes are valid UTF-8
// (files written on Linux), else in the ANSI code page. For the program's own INI files.
QString ReadTextFileUtf8OrAnsi(const QString& path);

} // namespace platform
