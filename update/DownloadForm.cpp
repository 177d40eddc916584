#include "update/DownloadForm.h"

#include "platform/DataFolder.h"
#include "update/UpdateNetwork.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QTimer>
#include <QVBoxLayout>
#include <limits>
#include <utility>

namespace {

const QString kNothingInstalled = QStringLiteral("\r\n\r\nNothing was installed. Please try again later.");

// "Corvane_XXXXXX.deb": the package's own extension, so that the desktop knows what it holds.
QString FileTemplate(const QUrl& url)
{
    QString suffix = QFileInfo(url.path()).suffix();
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9]{1,16}$"));
    if (!plain.match(suffix).hasMatch())
        suffix.clear();
    return platform::TempDir() + QStringLiteral("Corvane_XXXXXX") + (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
}

} // namespace

TfrmDownload::TfrmDownload(const TInnoPreferences& preferences, const QUrl& url, const QByteArray& sha256,
                           qint64 announcedSize, QWidget* parent)
    : QDialog(parent)
    , ProgressBar1(new QProgressBar)
    , btnCancel(new QPushButton(QStringLiteral("&Cancel")))
    , FUrl(url)
    , FSha256(sha256.toLower())
    , FAnnouncedSize(announcedSize)
    , FNetwork(update::MakeNetworkAccess(preferences, this))
{
    setObjectName(QStringLiteral("frmDownload"));
    setWindowTitle(QStringLiteral("Downloading... Please wait..."));
    auto* layout = new QVBoxLayout(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setMinimumWidth(360);
    ProgressBar1->setRange(0, 0); // busy until the length is known
    layout->addWidget(ProgressBar1);
    auto* buttons = new QDialogButtonBox;
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addButton(btnCancel, QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

TfrmDownload::~TfrmDownload()
{
    StopTransfer();
}

void TfrmDownload::StopTransfer()
{
    if (QNetworkReply* reply = std::exchange(FReply, nullptr)) {
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

void TfrmDownload::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!FStarted) {
        FStarted = true;
        QTimer::singleShot(100, this, [this] { Start(); });
    }
}

void TfrmDownload::Start()
{
    if (!isVisible())
        return; // cancelled before it began
    FFile = std::make_unique<QTemporaryFile>(FileTemplate(FUrl));
    if (!FFile->open()) {
        Fail(QStringLiteral("Corvane could not create a file in the temporary folder %1:\r\n%2")
                 .arg(platform::TempDir(), FFile->errorString()));
        return;
    }
    FReply = update::GetWithConnectTimeout(*FNetwork, update::UpdateRequest(FUrl));
    // The network stops reading from the server while this much waits to be written.
    FReply->setReadBufferSize(kReadBufferSize);
    connect(FReply, &QNetworkReply::metaDataChanged, this, [this] {
        const qint64 length = FReply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        if (length > Limit())
            Fail(TooLarge(length));
    });
    connect(FReply, &QNetworkReply::readyRead, this, [this] { ReceiveData(); });
    connect(FReply, &QNetworkReply::finished, this, [this] { Finish(); });
}

QString TfrmDownload::TooLarge(qint64 bytes) const
{
    const QString limit = FAnnouncedSize > 0 ? QStringLiteral("the %1 bytes the update server announced for it").arg(FAnnouncedSize)
                                             : QStringLiteral("%1 MiB, the most Corvane takes for a package").arg(kMaxPackageSize >> 20);
    return QStringLiteral("The download of the new version was stopped: the server sends at least %1 bytes, more than %2. "
                          "What arrived was deleted.")
               .arg(bytes)
               .arg(limit)
           + kNothingInstalled;
}

void TfrmDownload::ReceiveData()
{
    if (!FReply || !FReply->isReadable())
        return; // aborted: nothing more to read
    const QByteArray chunk = FReply->readAll();
    // Only the body of a successful answer belongs to the package.
    if (chunk.isEmpty() || FReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200)
        return;
    if (FReceived + chunk.size() > Limit()) {
        Fail(TooLarge(FReceived + chunk.size()));
        return;
    }
    if (FFile->write(chunk) != chunk.size()) {
        Fail(QStringLiteral("The new version could not be written to %1:\r\n%2").arg(FFile->fileName(), FFile->errorString())
             + kNothingInstalled);
        return;
    }
    FHash.addData(chunk);
    FReceived += chunk.size();
    // The bar follows what was written (Qt's own progress signal comes in bursts).
    const qint64 total = FReply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
    if (total > 0 && total <= std::numeric_limits<int>::max() && FReceived <= total) {
        ProgressBar1->setMaximum(int(total));
        ProgressBar1->setValue(int(FReceived));
    }
}

void TfrmDownload::Finish()
{
    if (!FFile)
        return; // failed or cancelled already
    ReceiveData();
    if (!FFile)
        return;
    QNetworkReply* reply = std::exchange(FReply, nullptr);
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const qint64 expected = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
    if (reply->error() == QNetworkReply::OperationCanceledError) {
        Fail(QStringLiteral("The update server did not answer in time.") + kNothingInstalled);
    } else if (reply->error() != QNetworkReply::NoError && FReceived > 0) {
        Fail(QStringLiteral("The download of the new version was cut short after %1 bytes:\r\n%2")
                 .arg(FReceived)
                 .arg(reply->errorString())
             + kNothingInstalled);
    } else if (reply->error() != QNetworkReply::NoError) {
        Fail(QStringLiteral("The new version could not be downloaded:\r\n%1").arg(reply->errorString())
             + kNothingInstalled);
    } else if (status != 200) {
        Fail(QStringLiteral("The new version could not be downloaded: the server answered %1.").arg(status)
             + kNothingInstalled);
    } else if ((expected > 0 && FReceived != expected) || (FAnnouncedSize > 0 && FReceived != FAnnouncedSize)) {
        Fail(QStringLiteral("The download of the new version was cut short: %1 of %2 bytes arrived.")
                 .arg(FReceived)
                 .arg(FAnnouncedSize > 0 ? FAnnouncedSize : expected)
             + kNothingInstalled);
    } else if (FHash.result().toHex() != FSha256) {
        Fail(QStringLiteral("The downloaded file does not match the checksum the update server gave for it, so it "
                            "may be damaged or altered. It was deleted and nothing was installed."));
    } else if (!FFile->flush()) {
        Fail(QStringLiteral("The new version could not be written to %1:\r\n%2").arg(FFile->fileName(), FFile->errorString())
             + kNothingInstalled);
    } else {
        // Until now the file may have had no name at all (Linux creates it unnamed); it gets one
        // only once verified.
        FVerifiedFile = FFile->fileName();
        FFile->setAutoRemove(false);
        FFile->close();
        FFile.reset();
        accept();
    }
}

void TfrmDownload::Fail(const QString& reason)
{
    FError = reason;
    reject();
}

void TfrmDownload::reject()
{
    // Whatever arrived is deleted with the temporary file: an unverified package is never kept.
    StopTransfer();
    FFile.reset();
    QDialog::reject();
}

TDownloadResult ExecuteDownload(const TInnoPreferences& preferences, const QUrl& url, const QByteArray& sha256,
                                qint64 announcedSize, QWidget* parent)
{
    TfrmDownload dialog(preferences, url, sha256, announcedSize, parent);
    if (dialog.exec() == QDialog::Accepted)
        return {dialog.VerifiedFile(), {}};
    return {{}, dialog.Error()};
}
