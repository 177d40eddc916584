#include "lsp/JsonRpcFraming.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace {

// The value of Content-Length in a header block, or -1 when it has none that can be read.
qsizetype ContentLength(QByteArrayView header)
{
    for (const QByteArray& field : header.toByteArray().split('\n')) {
        const qsizetype colon = field.indexOf(':');
        if (colon < 0 || field.first(colon).trimmed().toLower() != "content-length")
            continue;
        bool ok = false;
        const qsizetype length = field.sliced(colon + 1).trimmed().toLongLong(&ok);
        return ok && length >= 0 ? length : -1;
    }
    return -1;
}

} // namespace

QList<TJsonRpcIncoming> TJsonRpcReader::Feed(const QByteArray& bytes)
{
    FBuffer.append(bytes);
    QList<TJsonRpcIncoming> incoming;
    qsizetype at = 0;
    while (true) {
        if (FBodyLength < 0) {
            const qsizetype end = FBuffer.indexOf("\r\n\r\n", at);
            if (end < 0)
                break;
            FBodyLength = ContentLength(QByteArrayView(FBuffer).sliced(at, end - at));
            at = end + 4;
            if (FBodyLength < 0) {
                // Without a length the body cannot be told from what follows: the header is dropped
                // and the next one looked for.
                incoming.append({{}, kParseError, QStringLiteral("A message header without a valid Content-Length.")});
                continue;
            }
        }
        if (FBuffer.size() - at < FBodyLength)
            break;
        const QByteArray body = FBuffer.sliced(at, FBodyLength);
        at += FBodyLength;
        FBodyLength = -1;
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(body, &error);
        if (error.error != QJsonParseError::NoError)
            incoming.append({{}, kParseError, QStringLiteral("The message is no valid JSON: %1.").arg(error.errorString())});
        else if (!document.isObject())
            incoming.append({{}, kInvalidRequest, QStringLiteral("A message must be a JSON object.")});
        else
            incoming.append({document.object(), 0, {}});
    }
    FBuffer.remove(0, at);
    return incoming;
}

QByteArray TJsonRpcReader::Frame(const QJsonObject& message)
{
    const QByteArray body = QJsonDocument(message).toJson(QJsonDocument::Compact);
    return "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}
