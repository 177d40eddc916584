#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSslCertificate>
#include <QSslKey>
#include <QTcpServer>
#include <QUrl>

class QTemporaryDir;

// A certificate for 127.0.0.1 made with openssl for this test run, trusted by this process only
// (added to its default TLS configuration); the program's own verification stays as it is.
struct TTestCertificate {
    QSslCertificate certificate;
    QSslKey key;
    // Makes the pair in the folder; an empty certificate when openssl failed (see error).
    static TTestCertificate Make(const QTemporaryDir& dir, QString* error);
    void TrustInThisProcess() const;
};

// One request as a test server or proxy received it.
struct TReceivedRequest {
    QByteArray method;
    QByteArray target; // the path with its query, or "host:port" of a CONNECT
    QHash<QByteArray, QByteArray> headers; // names in lower case
};

// A small HTTPS server on 127.0.0.1: each path answers with its response, every request is
// recorded. A response may be cut short: the server then closes the connection after that many
// bytes of the body, its length header still announcing the whole; or, holding it open, sends
// nothing more. A silent response never answers; an endless one has no length header and sends
// its body over and over for as long as the client reads.
class TTestHttpsServer final : public QTcpServer {
    Q_OBJECT
public:
    struct TResponse {
        int status = 200;
        QByteArray body;
        qsizetype cutAfter = -1;
        bool holdOpen = false;
        bool silent = false;
        bool endless = false;
    };

    explicit TTestHttpsServer(const TTestCertificate& certificate);
    bool Start();
    // "https://127.0.0.1:PORT/".
    QUrl Address() const;

    QHash<QByteArray, TResponse> responses; // by path, without the query
    QList<TReceivedRequest> received;

protected:
    void incomingConnection(qintptr socketDescriptor) override;

private:
    TTestCertificate FCertificate;
};

// An HTTP proxy on 127.0.0.1 that opens CONNECT tunnels only for requests with the basic
// authentication of its user and password, and answers the others with 407.
class TTestProxy final : public QTcpServer {
    Q_OBJECT
public:
    TTestProxy(const QString& user, const QString& password);
    bool Start();

    QList<TReceivedRequest> received;
    QList<QByteArray> tunnels; // "host:port" of every tunnel opened

protected:
    void incomingConnection(qintptr socketDescriptor) override;

private:
    QByteArray FCredentials;
};

// Reads one request head from the buffer (up to the blank line), removing it; false while it is
// incomplete.
bool TakeRequestHead(QByteArray& buffer, TReceivedRequest& request);
