#pragma once

#include <QNetworkRequest>

class QNetworkAccessManager;
class QNetworkReply;
class QObject;
class QUrl;
class TInnoPreferences;

// The network side of the update check: the proxy of the preferences and the request settings.
namespace update {

// How long a request may take to reach the server (through the proxy, with the TLS handshake).
constexpr int kConnectTimeoutMs = 3000;
// How long a connected request may go without receiving anything.
constexpr int kStallTimeoutMs = 30000;

// A network access that goes through the preferences' proxy (an HTTP proxy, with basic
// authentication when set), or directly when no proxy host is set: never through a system proxy
// the user did not choose.
QNetworkAccessManager* MakeNetworkAccess(const TInnoPreferences& preferences, QObject* parent);

// A GET request as the update check sends it.
QNetworkRequest UpdateRequest(const QUrl& url);

// Sends the request and aborts it when no secure connection to the server stands after
// kConnectTimeoutMs (the reply then ends with OperationCanceledError).
QNetworkReply* GetWithConnectTimeout(QNetworkAccessManager& network, const QNetworkRequest& request);

} // namespace update
