#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

class TInnoPreferences;

// What the product's update server is asked and what its answer means. The server is asked with
// GET "download/version.php?version=1.2.0.0123&platform=linux-x86_64" and answers with INI text:
//   [Corvane]
//   build=124
//   version=1.2.1
//   url=https://.../corvane_1.2.1_amd64.deb
//   sha256=<the package's SHA-256 in hex>
//   size=<the package's size in bytes>        (optional; the download stops there)
// Only HTTPS addresses are used, for the server and for the package.
namespace update {

// The newest release as the server describes it. The package address and its hash are read only
// when that release is newer than the running program; otherwise the address is empty.
struct TUpdateOffer {
    QString version;
    int build = -1;
    QUrl url;
    QByteArray sha256; // lower-case hex, as given
    qint64 size = 0;   // bytes; 0 when not given
};

// The server to ask: the preferences' "update_server", or the product's own; ends in "/".
QUrl ServerAddress(const TInnoPreferences& preferences);
// Empty when the address may be used; otherwise, for the user, why it is not.
QString RefusedServerReason(const QUrl& server);
// Which package this program needs: the operating system and processor ("linux-x86_64").
QString PlatformName();
QUrl VersionRequestUrl(const QUrl& server, const QString& versionText);

// Reads the server's answer for a program of the given build.
TUpdateOffer ParseVersionReply(const QByteArray& body, int appBuild);
// Empty when the offered package may be downloaded (an HTTPS address and a SHA-256 of 64 hex
// digits); otherwise, for the user, why it may not.
QString RefusedOfferReason(const TUpdateOffer& offer);

} // namespace update
