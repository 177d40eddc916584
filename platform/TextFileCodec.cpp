#include "platform/TextFileCodec.h"

#include "platform/AnsiCodePage.h"
#include "platform/CorvaneError.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

namespace platform {

bool DecodeTextFile(const QByteArray& bytes, QString& text, TTextFormat& format)
{
    QStringDecoder::Encoding qtEncoding;
    qsizetype markSize = 0;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        format.encoding = TTextFormat::Utf8Bom;
        qtEncoding = QStringDecoder::Utf8;
        markSize = 3;
    } else if (bytes.startsWith("\xFF\xFE")) {
        format.encoding = TTextFormat::Utf16LE;
        qtEncoding = QStringDecoder::Utf16LE;
        markSize = 2;
    } else if (bytes.startsWith("\xFE\xFF")) {
        format.encoding = TTextFormat::Utf16BE;
        qtEncoding = QStringDecoder::Utf16BE;
        markSize = 2;
    } else {
        format.encoding = TTextFormat::Ansi;
        text = DecodeAnsi(bytes);
        format.lineBreak = DetectLineBreak(text);
        return true;
    }
    QByteArrayView body = QByteArrayView(bytes).sliced(markSize);
    bool ok = true;
    if (format.encoding != TTextFormat::Utf8Bom && body.size() % 2 != 0) {
        body.chop(1); // a truncated last code unit cannot be decoded
        ok = false;
    }
    QStringDecoder decoder(qtEncoding, QStringDecoder::Flag::Stateless);
    text = decoder.decode(body);
    if (decoder.hasError())
        ok = false;
    format.lineBreak = DetectLineBreak(text);
    return ok;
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
    if (lf > 0 && crlf == 0 && cr == 0)
        return QStringLiteral("\n");
    if (cr > 0 && crlf == 0 && lf == 0)
        return QStringLiteral("\r");
    return QStringLiteral("\r\n");
}

QByteArray EncodeTextFile(const QString& text, TTextFormat::Encoding encoding, bool* lossless)
{
    if (lossless)
        *lossless = true;
    switch (encoding) {
    case TTextFormat::Ansi:
        return EncodeAnsi(text, lossless);
    case TTextFormat::Utf8Bom:
        return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    case TTextFormat::Utf16LE:
    case TTextFormat::Utf16BE: {
        QStringEncoder encoder(encoding == TTextFormat::Utf16LE ? QStringEncoder::Utf16LE : QStringEncoder::Utf16BE,
                               QStringEncoder::Flag::WriteBom);
        return encoder.encode(text);
    }
    }
    return {};
}

QByteArray ReadFileBytes(const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir())
        throw ECorvaneError(QStringLiteral("Cannot open file \"%1\". It is a folder, not a file.").arg(path));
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

QString ReadTextFileUtf8OrAnsi(const QString& path)
{
    const QByteArray bytes = ReadFileBytes(path);
    QString text;
    TTextFormat format;
    DecodeTextFile(bytes, text, format);
    if (format.encoding == TTextFormat::Ansi) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString asUtf8 = utf8.decode(bytes);
        if (!utf8.hasError())
            return asUtf8;
    }
    return text;
}

} // namespace platform
