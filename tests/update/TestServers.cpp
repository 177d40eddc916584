#include "TestServers.h"

#include <QFile>
#include <QProcess>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <memory>
#include <utility>

TTestCertificate TTestCertificate::Make(const QTemporaryDir& dir, QString* error)
{
    const QString cert = dir.filePath(QStringLiteral("cert.pem"));
    const QString key = dir.filePath(QStringLiteral("key.pem"));
    QProcess openssl;
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                   QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                   QStringLiteral("-keyout"), key, QStringLiteral("-out"), cert, QStringLiteral("-days"),
                   QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                   QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1")});
    TTestCertificate result;
    if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0) {
        *error = QString::fromLocal8Bit(openssl.readAll()) + openssl.errorString();
        return result;
    }
    QFile certFile(cert);
    QFile keyFile(key);
    if (!certFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("openssl wrote no certificate");
        return result;
    }
    result.certificate = QSslCertificate(certFile.readAll(), QSsl::Pem);
    result.key = QSslKey(keyFile.readAll(), QSsl::Ec, QSsl::Pem);
    return result;
}

void TTestCertificate::TrustInThisProcess() const
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.addCaCertificate(certificate);
    QSslConfiguration::setDefaultConfiguration(configuration);
}

bool TakeRequestHead(QByteArray& buffer, TReceivedRequest& request)
{
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0)
        return false;
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    buffer.remove(0, end + 4);
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.target = first.value(1);
    request.headers.clear();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    return true;
}

TTestHttpsServer::TTestHttpsServer(const TTestCertificate& certificate)
    : FCertificate(certificate)
{
}

bool TTestHttpsServer::Start()
{
    return listen(QHostAddress::LocalHost);
}

QUrl TTestHttpsServer::Address() const
{
    return QUrl(QStringLiteral("https://127.0.0.1:%1/").arg(serverPort()));
}

void TTestHttpsServer::incomingConnection(qintptr socketDescriptor)
{
    auto* socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(socketDescriptor)) {
        delete socket;
        return;
    }
    socket->setLocalCertificate(FCertificate.certificate);
    socket->setPrivateKey(FCertificate.key);
    auto buffer = std::make_shared<QByteArray>();
    connect(socket, &QSslSocket::readyRead, this, [this, socket, buffer] {
        buffer->append(socket->readAll());
        TReceivedRequest request;
        if (!TakeRequestHead(*buffer, request))
            return;
        received.append(request);
        const QByteArray path = request.target.split('?').value(0);
        const TResponse response = responses.value(path, TResponse{404, "not here", -1, false});
        if (response.silent)
            return;
        const QByteArray length = response.endless ? QByteArray() : "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
        QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + (response.status == 200 ? " OK" : " Error")
                          + "\r\nContent-Type: application/octet-stream\r\n" + length + "Connection: close\r\n\r\n";
        socket->write(head);
        if (response.endless) {
            // The next piece goes out whenever the last has been taken.
            socket->write(response.body);
            connect(socket, &QSslSocket::encryptedBytesWritten, socket, [socket, body = response.body] {
                if (socket->bytesToWrite() < body.size())
                    socket->write(body);
            });
            return;
        }
        socket->write(response.cutAfter >= 0 ? response.body.left(response.cutAfter) : response.body);
        if (!response.holdOpen)
            socket->disconnectFromHost(); // after what was written has gone out
    });
    connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
    socket->startServerEncryption();
}

TTestProxy::TTestProxy(const QString& user, const QString& password)
    : FCredentials("Basic " + (user + QLatin1Char(':') + password).toUtf8().toBase64())
{
}

bool TTestProxy::Start()
{
    return listen(QHostAddress::LocalHost);
}

void TTestProxy::incomingConnection(qintptr socketDescriptor)
{
    auto* client = new QTcpSocket(this);
    if (!client->setSocketDescriptor(socketDescriptor)) {
        delete client;
        return;
    }
    auto buffer = std::make_shared<QByteArray>();
    auto target = std::make_shared<QTcpSocket*>(nullptr);
    connect(client, &QTcpSocket::readyRead, this, [this, client, buffer, target] {
        if (*target) { // a tunnel: bytes go through unread
            (*target)->write(client->readAll());
            return;
        }
        buffer->append(client->readAll());
        TReceivedRequest request;
        while (!*target && TakeRequestHead(*buffer, request)) {
            received.append(request);
            if (request.method != "CONNECT" || request.headers.value("proxy-authorization") != FCredentials) {
                client->write("HTTP/1.1 407 Proxy Authentication Required\r\n"
                              "Proxy-Authenticate: Basic realm=\"test proxy\"\r\nContent-Length: 0\r\n\r\n");
                continue;
            }
            auto* server = new QTcpSocket(client);
            *target = server;
            tunnels.append(request.target);
            const QByteArray pending = std::exchange(*buffer, QByteArray());
            connect(server, &QTcpSocket::connected, client, [client, server, pending] {
                client->write("HTTP/1.1 200 Connection established\r\n\r\n");
                server->write(pending);
            });
            connect(server, &QTcpSocket::readyRead, client, [client, server] { client->write(server->readAll()); });
            connect(server, &QTcpSocket::disconnected, client, [client] { client->disconnectFromHost(); });
            const qsizetype colon = request.target.lastIndexOf(':');
            server->connectToHost(QString::fromLatin1(request.target.left(colon)),
                                  quint16(request.target.mid(colon + 1).toUInt()));
        }
    });
    connect(client, &QTcpSocket::disconnected, client, [client, target] {
        if (*target)
            (*target)->disconnectFromHost();
        client->deleteLater();
    });
}
