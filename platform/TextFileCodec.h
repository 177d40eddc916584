#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// How a text file was stored: its encoding and its line break. A byte-order mark names UTF-8 or
// UTF-16; without a mark the file is UTF-8 when its bytes are valid UTF-8 with at least one
// non-ASCII byte (as Inno Setup's compiler reads it), else it is in the ANSI code page. Saving in
// the same format writes a file that was loaded without change back byte for byte.
struct TTextFormat {
    enum Encoding { Ansi, Utf8Bom, Utf16LE, Utf16BE, Utf8 }; // Utf8: UTF-8 without a mark
    Encoding encoding = Ansi;
    QString lineBreak = QStringLiteral("\r\n");
};

namespace platform {

// Decodes file bytes; a second mark after the first stays in the text as U+FEFF. Returns true
// when the bytes decode cleanly. Otherwise text still holds the whole file and *problem (when
// given) a sentence for the user naming what is wrong and what saving will do:
// - UTF-8 with a mark: each byte that is not valid UTF-8 becomes the lone surrogate
//   U+DC00 + byte, which encoding as UTF-8 writes back as that byte;
// - UTF-16: unpaired surrogates stay in the text as they are; an odd final byte is dropped.
bool DecodeTextFile(const QByteArray& bytes, QString& text, TTextFormat& format, QString* problem = nullptr);

// The line break most breaks of the text use: CR LF, LF or CR; CR LF on a tie or without breaks.
QString DetectLineBreak(const QString& text);

// Encodes text in the format (mark included). The UTF-8 forms write the kept invalid bytes
// (U+DC80..U+DCFF) back as raw bytes. *lossless tells whether every character had a form in the
// encoding; one without becomes '?'.
QByteArray EncodeTextFile(const QString& text, TTextFormat::Encoding encoding, bool* lossless = nullptr);

// The UTF-8 an editor holds for a text: the kept invalid bytes (U+DC80..U+DCFF) go back as the raw
// bytes they were, so the editor shows and keeps them; another lone surrogate becomes '?'.
QByteArray EncodeEditorUtf8(QStringView text);
// Reads an editor's UTF-8 bytes back: a byte that is not part of valid UTF-8 is kept as
// U+DC00 + byte, as a file's bytes are.
QString DecodeEditorUtf8(QByteArrayView bytes);
// The text as an editor shows it and gives it back: only a character with no form in the
// editor's UTF-8 (a broken UTF-16 character) changes, to '?'.
QString EditorShownForm(const QString& text);

// Whether the start of a file looks like binary data rather than text: without a UTF-16 mark,
// more than one byte in sixteen (and more than eight) is a control character that text does not
// use; a stray NUL byte in a text file does not make it binary.
bool LooksBinary(QByteArrayView head);

// The largest text file that is read (scripts, includes, INI and registry files): an editor holds
// its text several times over (the bytes, the document's lines, the editor's text and styles),
// which for this size is already about half a gigabyte; real scripts stay far below it.
constexpr qint64 kMaxTextFileSize = 64 * 1024 * 1024;

// Reads a whole text file; throws ECorvaneError with a message for the user when it cannot.
QString ReadTextFile(const QString& path, TTextFormat* format = nullptr);
// The whole file; throws ECorvaneError with a message for the user when it cannot be read. What is
// not a regular file (a device, a named pipe, which would never end or never answer) and a file
// larger than kMaxTextFileSize are refused before anything is read.
QByteArray ReadFileBytes(const QString& path);

} // namespace platform
