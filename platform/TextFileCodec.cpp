#include "platform/TextFileCodec.h"

#include "platform/AnsiCodePage.h"
#include "platform/CorvaneError.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QtEndian>

#include <algorithm>

namespace platform {
namespace {

constexpr char16_t kFirstKeptByte = 0xDC80; // U+DC00 + byte, for the bytes 0x80..0xFF

// The length of the well-formed UTF-8 sequence at p (lead byte 0x80 or above), 0 when there is none.
int validUtf8Length(const unsigned char* p, const unsigned char* end, char32_t& codePoint)
{
    const unsigned char lead = *p;
    int length;
    char32_t lowest;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1F;
        lowest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0F;
        lowest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07;
        lowest = 0x10000;
    } else {
        return 0;
    }
    if (end - p < length)
        return 0;
    for (int i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        codePoint = (codePoint << 6) | (p[i] & 0x3F);
    }
    if (codePoint < lowest || codePoint > 0x10FFFF || QChar::isSurrogate(codePoint))
        return 0;
    return length;
}

// Decodes UTF-8 keeping every byte: one that is not part of a well-formed sequence becomes the
// lone surrogate U+DC00 + byte. Valid UTF-8 never decodes to a lone surrogate, so encodeUtf8 can
// tell these apart and write the byte back.
QString decodeUtf8(QByteArrayView bytes, bool& valid, bool& ascii)
{
    valid = true;
    ascii = true;
    QString text(bytes.size(), Qt::Uninitialized); // never more UTF-16 units than bytes
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    char16_t* const start = out;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const unsigned char* const end = p + bytes.size();
    while (p < end) {
        if (*p < 0x80) {
            *out++ = *p++;
            continue;
        }
        ascii = false;
        char32_t codePoint;
        const int length = validUtf8Length(p, end, codePoint);
        if (length == 0) {
            valid = false;
            *out++ = char16_t(0xDC00 + *p++);
            continue;
        }
        p += length;
        if (codePoint > 0xFFFF) {
            *out++ = QChar::highSurrogate(codePoint);
            *out++ = QChar::lowSurrogate(codePoint);
        } else {
            *out++ = char16_t(codePoint);
        }
    }
    text.truncate(out - start);
    return text;
}

void appendUtf8(QByteArray& bytes, char32_t c)
{
    if (c < 0x80) {
        bytes += char(c);
    } else if (c < 0x800) {
        bytes += char(0xC0 | (c >> 6));
        bytes += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        bytes += char(0xE0 | (c >> 12));
        bytes += char(0x80 | ((c >> 6) & 0x3F));
        bytes += char(0x80 | (c & 0x3F));
    } else {
        bytes += char(0xF0 | (c >> 18));
        bytes += char(0x80 | ((c >> 12) & 0x3F));
        bytes += char(0x80 | ((c >> 6) & 0x3F));
        bytes += char(0x80 | (c & 0x3F));
    }
}

// Encodes UTF-8, writing the bytes decodeUtf8 kept back as they were. Another lone surrogate has
// no UTF-8 form and becomes '?', as in the ANSI code page.
QByteArray encodeUtf8(QStringView text, bool& lossless)
{
    QByteArray bytes;
    bytes.reserve(text.size() + text.size() / 4);
    const char16_t* p = text.utf16();
    const char16_t* const end = p + text.size();
    for (; p < end; ++p) {
        const char16_t c = *p;
        if (c < 0x80) {
            bytes += char(c);
        } else if (QChar::isHighSurrogate(c) && p + 1 < end && QChar::isLowSurrogate(p[1])) {
            appendUtf8(bytes, QChar::surrogateToUcs4(c, p[1]));
            ++p;
        } else if (c >= kFirstKeptByte && c <= 0xDCFF) {
            bytes += char(c - 0xDC00);
        } else if (QChar::isSurrogate(c)) {
            bytes += '?';
            lossless = false;
        } else {
            appendUtf8(bytes, c);
        }
    }
    return bytes;
}

// Decodes UTF-16 code units as they are, unpaired surrogates included (the file is written back
// unchanged); an odd final byte has no unit and is dropped.
QString decodeUtf16(QByteArrayView body, bool bigEndian)
{
    const qsizetype units = body.size() / 2;
    QString text(units, Qt::Uninitialized);
    if (bigEndian)
        qFromBigEndian<char16_t>(body.data(), units, text.data());
    else
        qFromLittleEndian<char16_t>(body.data(), units, text.data());
    return text;
}

QByteArray encodeUtf16(QStringView text, bool bigEndian)
{
    QByteArray bytes(2 + text.size() * 2, Qt::Uninitialized);
    bytes[0] = bigEndian ? '\xFE' : '\xFF';
    bytes[1] = bigEndian ? '\xFF' : '\xFE';
    if (bigEndian)
        qToBigEndian<char16_t>(text.utf16(), text.size(), bytes.data() + 2);
    else
        qToLittleEndian<char16_t>(text.utf16(), text.size(), bytes.data() + 2);
    return bytes;
}

QString utf16Problem(bool brokenCharacter, bool oddFinalByte)
{
    QStringList damage;
    if (brokenCharacter)
        damage += QStringLiteral("it holds broken characters (unpaired surrogates), which are kept as they are");
    if (oddFinalByte)
        damage += QStringLiteral("it ends in an odd byte, which saving will drop");
    return QStringLiteral("The file is marked as UTF-16 but is damaged: %1.").arg(damage.join(QStringLiteral("; ")));
}

} // namespace

bool DecodeTextFile(const QByteArray& bytes, QString& text, TTextFormat& format, QString* problem)
{
    QString trouble;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        format.encoding = TTextFormat::Utf8Bom;
        bool valid, ascii;
        text = decodeUtf8(QByteArrayView(bytes).sliced(3), valid, ascii);
        if (!valid)
            trouble = QStringLiteral("The file is marked as UTF-8 but holds bytes that are not valid UTF-8; "
                                     "they are kept as they are.");
    } else if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        const bool bigEndian = bytes[0] == '\xFE';
        format.encoding = bigEndian ? TTextFormat::Utf16BE : TTextFormat::Utf16LE;
        const QByteArrayView body = QByteArrayView(bytes).sliced(2);
        text = decodeUtf16(body, bigEndian);
        const bool brokenCharacter = !QStringView(text).isValidUtf16();
        const bool oddFinalByte = body.size() % 2 != 0;
        if (brokenCharacter || oddFinalByte)
            trouble = utf16Problem(brokenCharacter, oddFinalByte);
    } else {
        bool valid, ascii;
        text = decodeUtf8(bytes, valid, ascii);
        if (valid && !ascii) {
            format.encoding = TTextFormat::Utf8;
        } else {
            format.encoding = TTextFormat::Ansi;
            if (!ascii)
                text = DecodeAnsi(bytes);
        }
    }
    format.lineBreak = DetectLineBreak(text);
    if (problem)
        *problem = trouble;
    return trouble.isEmpty();
}

QString DetectLineBreak(const QString& text)
{
    qsizetype crlf = 0, cr = 0, lf = 0;
    const auto* p = reinterpret_cast<const char16_t*>(text.constData());
    const char16_t* end = p + text.size();
    for (; p < end; ++p) {
        if (*p > u'\r')
            continue;
        if (*p == u'\n') {
            ++lf;
        } else if (*p == u'\r') {
            if (p + 1 < end && p[1] == u'\n') {
                ++crlf;
                ++p;
            } else {
                ++cr;
            }
        }
    }
    if (lf > crlf && lf > cr)
        return QStringLiteral("\n");
    if (cr > crlf && cr > lf)
        return QStringLiteral("\r");
    return QStringLiteral("\r\n");
}

QByteArray EncodeTextFile(const QString& text, TTextFormat::Encoding encoding, bool* lossless)
{
    bool allEncoded = true;
    QByteArray bytes;
    switch (encoding) {
    case TTextFormat::Ansi:
        bytes = EncodeAnsi(text, &allEncoded);
        break;
    case TTextFormat::Utf8Bom:
        bytes = QByteArray("\xEF\xBB\xBF") + encodeUtf8(text, allEncoded);
        break;
    case TTextFormat::Utf8:
        bytes = encodeUtf8(text, allEncoded);
        break;
    case TTextFormat::Utf16LE:
    case TTextFormat::Utf16BE:
        bytes = encodeUtf16(text, encoding == TTextFormat::Utf16BE);
        break;
    }
    if (lossless)
        *lossless = allEncoded;
    return bytes;
}

namespace {

// Most texts hold no surrogate at all; for them the editor's form is plain UTF-8.
bool holdsSurrogate(QStringView text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isSurrogate(); });
}

} // namespace

QByteArray EncodeEditorUtf8(QStringView text)
{
    if (!holdsSurrogate(text))
        return text.toUtf8(); // much faster than our own encoder
    bool lossless = true;
    return encodeUtf8(text, lossless);
}

QString DecodeEditorUtf8(QByteArrayView bytes)
{
    bool valid, ascii;
    return decodeUtf8(bytes, valid, ascii);
}

QString EditorShownForm(const QString& text)
{
    return holdsSurrogate(text) ? DecodeEditorUtf8(EncodeEditorUtf8(text)) : text;
}

bool LooksBinary(QByteArrayView head)
{
    if (head.startsWith("\xFF\xFE") || head.startsWith("\xFE\xFF"))
        return false;
    qsizetype controls = 0;
    for (const char c : head) {
        const auto byte = static_cast<unsigned char>(c);
        // Tab, line feed, vertical tab, form feed, carriage return, end-of-file mark and escape
        // occur in text.
        if (byte < 0x20 && byte != 0x09 && byte != 0x0A && byte != 0x0B && byte != 0x0C && byte != 0x0D
            && byte != 0x1A && byte != 0x1B)
            ++controls;
    }
    return controls * 16 > std::max<qsizetype>(head.size(), 128);
}

QByteArray ReadFileBytes(const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir())
        throw ECorvaneError(QStringLiteral("Cannot open file \"%1\". It is a folder, not a file.").arg(path));
    if (info.exists() && !info.isFile())
        throw ECorvaneError(QStringLiteral("Cannot open file \"%1\". It is not a regular file (a device or a pipe), "
                                           "so it is not read.").arg(path));
    if (info.size() > kMaxTextFileSize)
        throw ECorvaneError(QStringLiteral("Cannot open file \"%1\". It is %2 MiB; text files are read up to %3 MiB, "
                                           "as much as the editor holds well.")
                                .arg(path)
                                .arg(double(info.size()) / (1024 * 1024), 0, 'f', 1)
                                .arg(kMaxTextFileSize / (1024 * 1024)));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ECorvaneError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw ECorvaneError(QStringLiteral("Cannot read file \"%1\". %2").arg(path, file.errorString()));
    return bytes;
}

QString ReadTextFile(const QString& path, TTextFormat* format)
{
    const QByteArray bytes = ReadFileBytes(path);
    QString text;
    TTextFormat f;
    DecodeTextFile(bytes, text, f);
    if (format)
        *format = f;
    return text;
}

} // namespace platform
