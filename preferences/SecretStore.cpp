#include "preferences/SecretStore.h"

#include "platform/CorvaneError.h"

#include <QEventLoop>
#include <QTimer>
#include <qt6keychain/keychain.h>

namespace secrets {
namespace {

const QString kService = QStringLiteral("Corvane");
// A locked store may ask the user; do not wait for ever.
constexpr int kTimeoutMs = 60000;

// Runs a job to its end. Jobs delete themselves when finished (QtKeychain's auto-delete), so a
// job that outlives a timeout cleans up after itself; the connection dies with the loop.
bool runJob(QKeychain::Job* job, QKeychain::Error& error, QString& errorText, QString* text = nullptr)
{
    QEventLoop loop;
    bool finished = false;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&](QKeychain::Job* j) {
        finished = true;
        error = j->error();
        errorText = j->errorString();
        if (text && error == QKeychain::NoError)
            *text = static_cast<QKeychain::ReadPasswordJob*>(j)->textData();
        loop.quit();
    });
    QTimer::singleShot(kTimeoutMs, &loop, &QEventLoop::quit);
    job->start();
    loop.exec();
    if (!finished) {
        error = QKeychain::OtherError;
        errorText = QStringLiteral("The secret store did not answer.");
    }
    return finished && error == QKeychain::NoError;
}

} // namespace

QString ReadSecret(const QString& key, QString* error)
{
    auto* job = new QKeychain::ReadPasswordJob(kService);
    job->setKey(key);
    QKeychain::Error code = QKeychain::NoError;
    QString errorText;
    QString secret;
    if (!runJob(job, code, errorText, &secret)) {
        if (error && code != QKeychain::EntryNotFound)
            *error = errorText;
        return {};
    }
    return secret;
}

void WriteSecret(const QString& key, const QString& secret)
{
    QKeychain::Job* job = nullptr;
    if (secret.isEmpty()) {
        job = new QKeychain::DeletePasswordJob(kService);
    } else {
        auto* write = new QKeychain::WritePasswordJob(kService);
        write->setTextData(secret);
        job = write;
    }
    job->setKey(key);
    QKeychain::Error code = QKeychain::NoError;
    QString errorText;
    if (!runJob(job, code, errorText) && !(secret.isEmpty() && code == QKeychain::EntryNotFound))
        throw ECorvaneError(QStringLiteral("A password could not be kept in the desktop's secret store. %1").arg(errorText));
}

} // namespace secrets
