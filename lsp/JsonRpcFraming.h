#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

// One message read off the stream: the JSON object, or why the bytes were no message.
struct TJsonRpcIncoming {
    QJsonObject message;
    // Empty for a message; otherwise the protocol's error code (parse error, invalid request) and
    // what was wrong, to be answered with an id of null.
    int errorCode = 0;
    QString error;
};

// The base protocol of the Language Server Protocol: each message is a header block
// ("Content-Length: N", other fields ignored, ended by an empty line) and N bytes of JSON.
// Bytes come in pieces of any size; a message is given out once all of it is there.
class TJsonRpcReader {
public:
    static constexpr int kParseError = -32700;
    static constexpr int kInvalidRequest = -32600;

    // Takes the bytes read and gives the messages they complete, in order.
    QList<TJsonRpcIncoming> Feed(const QByteArray& bytes);

    // The bytes that carry one message.
    static QByteArray Frame(const QJsonObject& message);

private:
    QByteArray FBuffer;
    qsizetype FBodyLength = -1; // the length of the body being read, -1 while reading a header
};
