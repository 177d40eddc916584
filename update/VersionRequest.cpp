#include "update/VersionRequest.h"

#include "update/UpdateNetwork.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace update {

TVersionResult RequestLatestVersion(const TInnoPreferences& preferences, const QUrl& server,
                                    const QString& versionText, int appBuild)
{
    QObject owner;
    QNetworkAccessManager* network = MakeNetworkAccess(preferences, &owner);
    QNetworkReply* reply = GetWithConnectTimeout(*network, UpdateRequest(VersionRequestUrl(server, versionText)));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    TVersionResult result;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError)
        result.error = reply->errorString();
    else if (status != 200)
        result.error = QStringLiteral("The server answered %1.").arg(status);
    else
        result.offer = ParseVersionReply(reply->readAll(), appBuild);
    return result;
}

} // namespace update
