#include "update/UpdateNetwork.h"

#include "preferences/InnoPreferences.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QTimer>

namespace update {

QNetworkAccessManager* MakeNetworkAccess(const TInnoPreferences& preferences, QObject* parent)
{
    auto* network = new QNetworkAccessManager(parent);
    if (preferences.ProxyServer().trimmed().isEmpty()) {
        network->setProxy(QNetworkProxy::NoProxy);
    } else {
        QNetworkProxy proxy(QNetworkProxy::HttpProxy, preferences.ProxyServer().trimmed(),
                            quint16(preferences.ProxyPort()));
        if (preferences.ProxyBasicAuth()) {
            proxy.setUser(preferences.ProxyUsername());
            proxy.setPassword(preferences.ProxyPassword());
        }
        network->setProxy(proxy);
    }
    return network;
}

QNetworkRequest UpdateRequest(const QUrl& url)
{
    QNetworkRequest request(url);
    request.setRawHeader("Accept", "text/html, */*");
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArrayLiteral("Mozilla/3.0 (compatible; Indy Library)"));
    // Redirects are followed only to addresses as safe as the first (https to https).
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(kStallTimeoutMs);
    return request;
}

QNetworkReply* GetWithConnectTimeout(QNetworkAccessManager& network, const QNetworkRequest& request)
{
    QNetworkReply* reply = network.get(request);
    auto* timer = new QTimer(reply);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, reply, &QNetworkReply::abort);
    // The request goes out once the connection to the server stands (through a proxy as well,
    // after the TLS handshake); a connection kept from an earlier request sends at once.
    QObject::connect(reply, &QNetworkReply::encrypted, timer, &QTimer::stop);
    QObject::connect(reply, &QNetworkReply::requestSent, timer, &QTimer::stop);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, timer, &QTimer::stop);
    timer->start(kConnectTimeoutMs);
    return reply;
}

} // namespace update
