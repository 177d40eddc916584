#include "update/UpdateServer.h"

#include "platform/IniDocument.h"
#include "platform/WebAddresses.h"
#include "preferences/InnoPreferences.h"

#include <QRegularExpression>
#include <QSysInfo>
#include <QUrlQuery>

namespace update {

QUrl ServerAddress(const TInnoPreferences& preferences)
{
    QString address = preferences.UpdateServer().trimmed();
    if (address.isEmpty())
        address = webaddress::HomePage();
    if (!address.endsWith(QLatin1Char('/')))
        address += QLatin1Char('/');
    return QUrl(address);
}

QString RefusedServerReason(const QUrl& server)
{
    if (server.isValid() && server.scheme() == QLatin1String("https") && !server.host().isEmpty())
        return {};
    return QStringLiteral("Corvane checks for updates only over a secure connection, and the update server "
                          "address \"%1\" does not start with https://.\r\n\r\nPlease correct \"update_server\" "
                          "in the [proxy] section of settings.ini, or remove it to use Corvane's own server.")
        .arg(server.toString());
}

QString PlatformName()
{
#ifdef Q_OS_WIN
    return QStringLiteral("windows-") + QSysInfo::buildCpuArchitecture();
#else
    return QSysInfo::kernelType() + QLatin1Char('-') + QSysInfo::buildCpuArchitecture();
#endif
}

QUrl VersionRequestUrl(const QUrl& server, const QString& versionText)
{
    QUrl url = server.resolved(QUrl(QStringLiteral("download/version.php")));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("version"), versionText);
    query.addQueryItem(QStringLiteral("platform"), PlatformName());
    url.setQuery(query);
    return url;
}

TUpdateOffer ParseVersionReply(const QByteArray& body, int appBuild)
{
    const TIniDocument ini = TIniDocument::FromText(QString::fromUtf8(body));
    const QString section = QStringLiteral("Corvane");
    TUpdateOffer offer;
    offer.version = ini.Value(section, QStringLiteral("version"));
    offer.build = ini.ReadInteger(section, QStringLiteral("build"), -1);
    if (appBuild < offer.build) {
        const QString url = ini.Value(section, QStringLiteral("url")).trimmed();
        if (!url.isEmpty())
            offer.url = QUrl(url);
        offer.sha256 = ini.Value(section, QStringLiteral("sha256")).trimmed().toLower().toLatin1();
        bool ok = false;
        const qint64 size = ini.Value(section, QStringLiteral("size")).trimmed().toLongLong(&ok);
        offer.size = ok && size > 0 ? size : 0;
    }
    return offer;
}

QString RefusedOfferReason(const TUpdateOffer& offer)
{
    if (offer.url.scheme() != QLatin1String("https") || offer.url.host().isEmpty())
        return QStringLiteral("The update server offers the new version at \"%1\", which is not a secure (https://) "
                              "address. Corvane did not download it.")
            .arg(offer.url.toString());
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{64}$"));
    if (!hex.match(QString::fromLatin1(offer.sha256)).hasMatch())
        return QStringLiteral("The update server gave no valid checksum (SHA-256) for the new version, so it cannot "
                              "be verified. Corvane did not download it.");
    return {};
}

} // namespace update
