#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QDialog>
#include <QUrl>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class QProgressBar;
class QPushButton;
class QTemporaryFile;
class TInnoPreferences;

// "Downloading... Please wait...": downloads a package into a new file of the temporary folder
// (a name nobody can guess beforehand), showing the progress, and checks it against its SHA-256.
// The window closes with OK only for a complete file of the right hash; a failed, cut or altered
// download closes it with the reason and the file is deleted, as it is when the user cancels.
// What arrives goes to the file as it comes (the network keeps at most kReadBufferSize in memory),
// and no more than the size the version answer announced is taken, kMaxPackageSize without one:
// a server that sends more is stopped with a word.
class TfrmDownload final : public QDialog {
    Q_OBJECT
public:
    static constexpr qint64 kMaxPackageSize = 512LL * 1024 * 1024;
    static constexpr qint64 kReadBufferSize = 1024 * 1024;

    TfrmDownload(const TInnoPreferences& preferences, const QUrl& url, const QByteArray& sha256,
                 qint64 announcedSize = 0, QWidget* parent = nullptr);
    ~TfrmDownload() override;

    QUrl Url() const { return FUrl; }
    // After OK: the verified file, which stays on disk for the caller.
    QString VerifiedFile() const { return FVerifiedFile; }
    // Why the download failed; empty after OK and when the user cancelled.
    QString Error() const { return FError; }

    QProgressBar* ProgressBar1;
    QPushButton* btnCancel;

public Q_SLOTS:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Start();
    void ReceiveData();
    void Finish();
    void Fail(const QString& reason);
    void StopTransfer();
    // The most bytes taken: the announced size, else kMaxPackageSize.
    qint64 Limit() const { return FAnnouncedSize > 0 ? FAnnouncedSize : kMaxPackageSize; }
    QString TooLarge(qint64 bytes) const;

    QUrl FUrl;
    QByteArray FSha256;
    qint64 FAnnouncedSize = 0;
    QNetworkAccessManager* FNetwork;
    QNetworkReply* FReply = nullptr;
    std::unique_ptr<QTemporaryFile> FFile;
    QCryptographicHash FHash{QCryptographicHash::Sha256};
    qint64 FReceived = 0;
    bool FStarted = false;
    QString FVerifiedFile;
    QString FError;
};

// The outcome of the download window: the verified file, or why there is none (both empty when
// the user cancelled).
struct TDownloadResult {
    QString file;
    QString error;
};

// Shows the download window modally until the download has ended.
TDownloadResult ExecuteDownload(const TInnoPreferences& preferences, const QUrl& url, const QByteArray& sha256,
                                qint64 announcedSize, QWidget* parent = nullptr);
