#include "update/VersionRequest.h"

#include "update/UpdateNetwork.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProgressDialog>

namespace update {

TVersionResult RequestLatestVersion(const TInnoPreferences& preferences, const QUrl& server,
                                    const QString& versionText, int appBuild, QWidget* parent)
{
    QObject owner;
    QNetworkAccessManager* network = MakeNetworkAccess(preferences, &owner);
    QNetworkReply* reply = GetWithConnectTimeout(*network, UpdateRequest(VersionRequestUrl(server, versionText)));
    TVersionResult result;
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [&result, reply](qint64 received, qint64) {
        if (received > kMaxVersionReplySize && result.error.isEmpty()) {
            result.error = QStringLiteral("The server's answer is larger than a version answer can be.");
            reply->abort();
        }
    });

    QProgressDialog wait(QStringLiteral("Asking the update server for the newest version..."), QStringLiteral("&Cancel"),
                         0, 0, parent);
    wait.setObjectName(QStringLiteral("frmVersionRequest"));
    wait.setWindowTitle(QStringLiteral("Check For Update"));
    wait.setWindowModality(Qt::ApplicationModal);
    wait.setMinimumDuration(kWaitWindowDelayMs); // it shows itself after that
    wait.setAutoReset(false);
    wait.setAutoClose(false);
    QObject::connect(&wait, &QProgressDialog::canceled, reply, [&result, reply] {
        result.cancelled = true;
        reply->abort();
    });
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    wait.hide();

    if (result.cancelled || !result.error.isEmpty())
        return result;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError)
        result.error = reply->errorString();
    else if (status != 200)
        result.error = QStringLiteral("The server answered %1.").arg(status);
    else
        result.offer = ParseVersionReply(reply->read(kMaxVersionReplySize), appBuild);
    return result;
}

} // namespace update
