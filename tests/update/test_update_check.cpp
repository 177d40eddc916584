// Check For Update end to end against a real HTTPS server on 127.0.0.1 (and a real proxy with
// basic authentication): the version request and its answers, the update window, the save
// question, the download with its checks, and the verified package handed to the desktop.
#include "../mainwindow/ScriptedMessageBoxes.h"
#include "../mainwindow/WindowFixture.h"
#include "TestServers.h"

#include "mainwindow/MainActions.h"
#include "mainwindow/MainWindow.h"
#include "model/InnoScript.h"
#include "platform/AppVersion.h"
#include "platform/WebAddresses.h"
#include "preferences/InnoPreferences.h"
#include "update/DownloadForm.h"
#include "update/UpdateAvailableForm.h"
#include "update/VersionRequest.h"
#include "widgets/ShellOpen.h"

#include <QAction>
#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

const QString kLatest = QStringLiteral("You are running the latest version.");
const QString kRequestFailed =
    QStringLiteral("An error occured...\r\n\r\nPlease check you have an internet connection and try again.");
const QByteArray kVersionPath = "/download/version.php";
const QByteArray kPackagePath = "/packages/corvane_0.2.0_amd64.deb";

// A package large enough to arrive in several pieces.
QByteArray Package()
{
    QByteArray bytes;
    for (int i = 0; bytes.size() < 300000; ++i)
        bytes += "corvane package line " + QByteArray::number(i) + '\n';
    return bytes;
}

QByteArray Sha256(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

} // namespace

class TestUpdateCheck : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void noNewerVersion_data();
    void noNewerVersion();
    void newerVersionIsDownloadedVerifiedAndHandedToTheDesktop();
    void cancelInTheUpdateWindowDownloadsNothing();
    void packageTheDesktopCannotOpenIsKept();
    void cancelAtTheSaveQuestionLeavesEverything();
    void noAtTheSaveQuestionIsAskedOnce();
    void badDownloadsAreDeletedAndNeverStarted_data();
    void badDownloadsAreDeletedAndNeverStarted();
    void unsafeOffersAreNotDownloaded_data();
    void unsafeOffersAreNotDownloaded();
    void downloadWindowShowsTheProgress();
    void cancelledDownloadIsDeleted();
    void oversizedDownloadIsStoppedAndDeleted_data();
    void oversizedDownloadIsStoppedAndDeleted();
    void plainHttpServerIsRefused();
    void serverThatDoesNotAnswerTimesOut();
    void versionRequestWithoutAnswerCanBeCancelled();
    void throughAProxyWithBasicAuthentication_data();
    void throughAProxyWithBasicAuthentication();
    void withoutProxyHostRequestsGoDirectly();

private:
    void StartWindow(const QByteArray& script = "[Setup]\r\nAppName=Up\r\n");
    void Offer(const QByteArray& reply) { FServer->responses.insert(kVersionPath, {200, reply, -1}); }
    QByteArray NewerReply(const QByteArray& sha256, qint64 size = 0) const
    {
        return "[Corvane]\r\nbuild=" + QByteArray::number(platform::AppBuild() + 1) + "\r\nversion=0.2.0\r\nurl="
               + FServer->Address().toString().toUtf8() + kPackagePath.mid(1) + "\r\nsha256=" + sha256 + "\r\n"
               + (size > 0 ? "size=" + QByteArray::number(size) + "\r\n" : QByteArray());
    }
    // Answers the update window when it comes up (OK or Cancel), recording what it showed; first
    // clicks its version history link when asked to.
    void AnswerUpdateWindow(bool ok, bool clickHistory = false);
    void Check() { FWindow->Actions()->actCheckForUpdate->trigger(); }
    int PackageRequests() const;
    QStringList TempFiles() const { return QDir(FTemp->path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir FCertDir;
    TTestCertificate FCertificate;
    std::unique_ptr<TTestHttpsServer> FServer;
    std::unique_ptr<QTemporaryDir> FTemp;
    std::unique_ptr<TfrmMain> FWindow;
    std::unique_ptr<TScriptedMessageBoxes> FBoxes;
    QList<QUrl> FOpenedUrls;
    QStringList FShownVersions; // current, latest
    QTimer* FAnswerer = nullptr;
    QByteArray FPackage = Package();
};

void TestUpdateCheck::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QString error;
    FCertificate = TTestCertificate::Make(FCertDir, &error);
    QVERIFY2(!FCertificate.certificate.isNull(), qPrintable(error));
    FCertificate.TrustInThisProcess();
}

void TestUpdateCheck::init()
{
    fixture::ClearDataFolder();
    FServer = std::make_unique<TTestHttpsServer>(FCertificate);
    QVERIFY(FServer->Start());
    FServer->responses.insert(kPackagePath, {200, FPackage, -1});
    // The download goes to the temporary folder; this one is the test's own.
    FTemp = std::make_unique<QTemporaryDir>();
    qputenv("TMPDIR", QFile::encodeName(FTemp->path()));
    FBoxes = std::make_unique<TScriptedMessageBoxes>();
    FOpenedUrls.clear();
    FShownVersions.clear();
    SetUrlOpener([this](const QUrl& url) {
        FOpenedUrls.append(url);
        return true;
    });
}

void TestUpdateCheck::cleanup()
{
    delete FAnswerer;
    FAnswerer = nullptr;
    SetUrlOpener({});
    FWindow.reset();
    FBoxes.reset();
    FServer.reset();
    qunsetenv("TMPDIR");
    FTemp.reset();
}

void TestUpdateCheck::StartWindow(const QByteArray& script)
{
    const QString file = FTemp->filePath(QStringLiteral("script/up.iss"));
    QVERIFY(fixture::WriteFile(file, script));
    FWindow = fixture::StartWindow({file});
    FWindow->SelectedPreferences()->SetUpdateServer(FServer->Address().toString());
}

void TestUpdateCheck::AnswerUpdateWindow(bool ok, bool clickHistory)
{
    FAnswerer = new QTimer;
    FAnswerer->setInterval(10);
    connect(FAnswerer, &QTimer::timeout, this, [this, ok, clickHistory] {
        auto* window = qobject_cast<TfrmUpdateAvailable*>(QApplication::activeModalWidget());
        if (!window)
            return;
        FAnswerer->stop();
        FShownVersions = {window->lblVersionCurrent->text(), window->lblVersionLatest->text()};
        if (clickHistory)
            Q_EMIT window->Label1->linkActivated(webaddress::HistoryPage());
        ok ? window->accept() : window->reject();
    });
    FAnswerer->start();
}

int TestUpdateCheck::PackageRequests() const
{
    int count = 0;
    for (const TReceivedRequest& request : FServer->received)
        count += request.target == kPackagePath;
    return count;
}

void TestUpdateCheck::noNewerVersion_data()
{
    QTest::addColumn<QByteArray>("reply");
    const QByteArray build = QByteArray::number(platform::AppBuild());
    const QByteArray newer = QByteArray::number(platform::AppBuild() + 1);
    QTest::newRow("same build") << "[Corvane]\r\nbuild=" + build + "\r\nversion=0.1.0\r\nurl=https://x/p.deb\r\n";
    QTest::newRow("older build") << QByteArray("[Corvane]\nbuild=-5\nversion=0.0.1\nurl=https://x/p.deb\n");
    QTest::newRow("newer build without url") << "[Corvane]\r\nbuild=" + newer + "\r\nversion=0.2.0\r\n";
    QTest::newRow("no Corvane section") << QByteArray("<html>maintenance</html>\n[Other]\nbuild=99\n");
    QTest::newRow("section named in another case") << "[corvane]\r\nBUILD=" + build + "\r\n";
}

void TestUpdateCheck::noNewerVersion()
{
    QFETCH(QByteArray, reply);
    StartWindow();
    Offer(reply);
    Check();
    QCOMPARE(FBoxes->shown, QStringList{kLatest});
    QCOMPARE(PackageRequests(), 0);
    // The request names the running version and the platform, as the update check sends it.
    QCOMPARE(FServer->received.size(), 1);
    const TReceivedRequest& request = FServer->received.first();
    QCOMPARE(request.target, kVersionPath + "?version=" + platform::AppVersionText().toUtf8() + "&platform="
                                 + (QSysInfo::kernelType() + QLatin1Char('-') + QSysInfo::buildCpuArchitecture()).toUtf8());
    QCOMPARE(request.headers.value("user-agent"), QByteArray("Mozilla/3.0 (compatible; Indy Library)"));
    QCOMPARE(request.headers.value("accept"), QByteArray("text/html, */*"));
    QVERIFY(FWindow->isVisible());
}

void TestUpdateCheck::newerVersionIsDownloadedVerifiedAndHandedToTheDesktop()
{
    StartWindow();
    Offer(NewerReply(Sha256(FPackage)));
    AnswerUpdateWindow(true);
    Check();

    QCOMPARE(FShownVersions, (QStringList{platform::AppVersionText(), QStringLiteral("0.2.0")}));
    QCOMPARE(FBoxes->shown, QStringList{});
    QCOMPARE(PackageRequests(), 1);
    QCOMPARE(FOpenedUrls.size(), 1);
    const QString file = FOpenedUrls.first().toLocalFile();
    QCOMPARE(QFileInfo(file).absolutePath(), QFileInfo(FTemp->path()).absoluteFilePath());
    // A name nobody could know in advance, with the package's extension for the desktop.
    QVERIFY2(QRegularExpression(QStringLiteral("^Corvane_\\w{6}\\.deb$")).match(QFileInfo(file).fileName()).hasMatch(),
             qPrintable(file));
    QFile downloaded(file);
    QVERIFY(downloaded.open(QIODevice::ReadOnly));
    QCOMPARE(downloaded.readAll(), FPackage);
    // Only then does Corvane close, the normal way.
    QVERIFY(!FWindow->isVisible());
}

void TestUpdateCheck::cancelInTheUpdateWindowDownloadsNothing()
{
    StartWindow();
    Offer(NewerReply(Sha256(FPackage)));
    AnswerUpdateWindow(false, true);
    Check();
    QCOMPARE(FShownVersions.value(1), QStringLiteral("0.2.0"));
    QCOMPARE(PackageRequests(), 0);
    // Only the version history the user asked for was opened.
    QCOMPARE(FOpenedUrls, QList<QUrl>{QUrl(webaddress::HistoryPage())});
    QVERIFY(FWindow->isVisible());
}

void TestUpdateCheck::packageTheDesktopCannotOpenIsKept()
{
    StartWindow();
    SetUrlOpener([](const QUrl&) { return false; });
    Offer(NewerReply(Sha256(FPackage)));
    AnswerUpdateWindow(true);
    Check();
    QCOMPARE(FBoxes->shown.size(), 1);
    const QStringList files = TempFiles();
    QCOMPARE(files.size(), 1);
    QVERIFY2(FBoxes->shown.first().endsWith(files.first()), qPrintable(FBoxes->shown.first()));
    // Corvane stays open: nothing is being installed.
    QVERIFY(FWindow->isVisible());
}

// Answering No lets the update go on and close Corvane without asking a second time, and the
// script file stays as it was.
void TestUpdateCheck::noAtTheSaveQuestionIsAskedOnce()
{
    const QByteArray script = "[Setup]\r\nAppName=Up\r\n";
    StartWindow(script);
    FWindow->SelectedScript()->SetSetupValue(QStringLiteral("[Setup]"), QStringLiteral("AppVersion"), QStringLiteral("2"));
    Offer(NewerReply(Sha256(FPackage)));
    AnswerUpdateWindow(true);
    FBoxes->answers = {TMessageBoxes::No, TMessageBoxes::No};
    Check();
    QCOMPARE(FBoxes->questions.size(), 1);
    QCOMPARE(FOpenedUrls.size(), 1);
    QVERIFY(!FWindow->isVisible());
    QFile file(FWindow->SelectedScript()->Filename());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), script);
}

void TestUpdateCheck::cancelAtTheSaveQuestionLeavesEverything()
{
    const QByteArray script = "[Setup]\r\nAppName=Up\r\n";
    StartWindow(script);
    FWindow->SelectedScript()->SetSetupValue(QStringLiteral("[Setup]"), QStringLiteral("AppVersion"), QStringLiteral("2"));
    const QString edited = FWindow->SelectedScript()->Text();
    Offer(NewerReply(Sha256(FPackage)));
    AnswerUpdateWindow(true);
    FBoxes->answers = {TMessageBoxes::Cancel};
    Check();
    QCOMPARE(FBoxes->questions.size(), 1);
    QCOMPARE(PackageRequests(), 0);
    QVERIFY(FOpenedUrls.isEmpty());
    QCOMPARE(TempFiles(), QStringList{});
    QVERIFY(FWindow->isVisible());
    QVERIFY(FWindow->SelectedScript()->Changed());
    QCOMPARE(FWindow->SelectedScript()->Text(), edited);
    QFile file(FWindow->SelectedScript()->Filename());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), script);
}

void TestUpdateCheck::badDownloadsAreDeletedAndNeverStarted_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<qsizetype>("cutAfter");
    QTest::addColumn<bool>("wrongHash");
    QTest::addColumn<QString>("message");
    QTest::newRow("hash differs") << 200 << qsizetype(-1) << true << QStringLiteral("does not match the checksum");
    QTest::newRow("cut in the middle") << 200 << qsizetype(150000) << false << QStringLiteral("cut short");
    QTest::newRow("server error") << 500 << qsizetype(-1) << false << QStringLiteral("could not be downloaded");
}

void TestUpdateCheck::badDownloadsAreDeletedAndNeverStarted()
{
    QFETCH(int, status);
    QFETCH(qsizetype, cutAfter);
    QFETCH(bool, wrongHash);
    QFETCH(QString, message);
    StartWindow();
    FServer->responses.insert(kPackagePath, {status, FPackage, cutAfter});
    Offer(NewerReply(wrongHash ? Sha256("something else") : Sha256(FPackage)));
    AnswerUpdateWindow(true);
    Check();
    QCOMPARE(PackageRequests(), 1);
    QCOMPARE(FBoxes->shown.size(), 1);
    QVERIFY2(FBoxes->shown.first().contains(message), qPrintable(FBoxes->shown.first()));
    QVERIFY(FOpenedUrls.isEmpty());
    QCOMPARE(TempFiles(), QStringList{});
    QVERIFY(FWindow->isVisible());
}

void TestUpdateCheck::unsafeOffersAreNotDownloaded_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("message");
    const QByteArray newer = "[Corvane]\r\nbuild=" + QByteArray::number(platform::AppBuild() + 1) + "\r\nversion=0.2.0\r\n";
    QTest::newRow("package over plain http")
        << newer + "url=http://127.0.0.1/p.deb\r\nsha256=" + Sha256("x") + "\r\n" << QStringLiteral("not a secure");
    QTest::newRow("no sha256") << newer + "url=https://127.0.0.1/p.deb\r\n" << QStringLiteral("no valid checksum");
    QTest::newRow("sha256 too short") << newer + "url=https://127.0.0.1/p.deb\r\nsha256=abc\r\n"
                                      << QStringLiteral("no valid checksum");
}

void TestUpdateCheck::unsafeOffersAreNotDownloaded()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, message);
    StartWindow();
    Offer(reply);
    AnswerUpdateWindow(true);
    Check();
    QCOMPARE(FShownVersions, QStringList{}); // not even offered
    QCOMPARE(FBoxes->shown.size(), 1);
    QVERIFY2(FBoxes->shown.first().contains(message), qPrintable(FBoxes->shown.first()));
    QVERIFY(FOpenedUrls.isEmpty());
}

void TestUpdateCheck::downloadWindowShowsTheProgress()
{
    TInnoPreferences preferences;
    const QUrl url = FServer->Address().resolved(QUrl(QString::fromLatin1(kPackagePath)));
    TfrmDownload download(preferences, url, Sha256(FPackage));
    QCOMPARE(download.windowTitle(), QStringLiteral("Downloading... Please wait..."));
    QCOMPARE(download.exec(), int(QDialog::Accepted));
    QCOMPARE(download.ProgressBar1->maximum(), int(FPackage.size()));
    QCOMPARE(download.ProgressBar1->value(), int(FPackage.size()));
    QCOMPARE(download.Error(), QString());
    QCOMPARE(TempFiles(), QStringList{QFileInfo(download.VerifiedFile()).fileName()});
}

void TestUpdateCheck::cancelledDownloadIsDeleted()
{
    FServer->responses.insert(kPackagePath, {200, FPackage, 100000, true});
    TInnoPreferences preferences;
    const QUrl url = FServer->Address().resolved(QUrl(QString::fromLatin1(kPackagePath)));
    TfrmDownload download(preferences, url, Sha256(FPackage));
    QTimer cancelWhenHalfThere;
    connect(&cancelWhenHalfThere, &QTimer::timeout, this, [&] {
        if (download.ProgressBar1->value() >= 100000)
            download.btnCancel->click();
    });
    cancelWhenHalfThere.start(5);
    QCOMPARE(download.exec(), int(QDialog::Rejected));
    QCOMPARE(download.Error(), QString()); // the user's choice, nothing to report
    QCOMPARE(TempFiles(), QStringList{});
}

// A server that sends more than the version answer announced is stopped there, whether its length
// header says so at once or it just keeps sending.
void TestUpdateCheck::oversizedDownloadIsStoppedAndDeleted_data()
{
    QTest::addColumn<bool>("endless");
    QTest::addColumn<qint64>("announced");
    QTest::newRow("endless body") << true << qint64(FPackage.size());
    QTest::newRow("length header larger than announced") << false << qint64(FPackage.size() / 3);
}

void TestUpdateCheck::oversizedDownloadIsStoppedAndDeleted()
{
    QFETCH(bool, endless);
    QFETCH(qint64, announced);
    StartWindow();
    TTestHttpsServer::TResponse response{200, FPackage, -1};
    response.endless = endless;
    FServer->responses.insert(kPackagePath, response);
    Offer(NewerReply(Sha256(FPackage), announced));
    AnswerUpdateWindow(true);
    QElapsedTimer clock;
    clock.start();
    Check();
    QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(PackageRequests(), 1);
    QCOMPARE(FBoxes->shown.size(), 1);
    QVERIFY2(FBoxes->shown.first().contains(QStringLiteral("was stopped"))
                 && FBoxes->shown.first().contains(QStringLiteral("more than the %1 bytes the update server announced").arg(announced)),
             qPrintable(FBoxes->shown.first()));
    QVERIFY(FOpenedUrls.isEmpty());
    QCOMPARE(TempFiles(), QStringList{});
    QVERIFY(FWindow->isVisible());
}

void TestUpdateCheck::plainHttpServerIsRefused()
{
    StartWindow();
    const QString plain = QStringLiteral("http://127.0.0.1:%1/").arg(FServer->serverPort());
    FWindow->SelectedPreferences()->SetUpdateServer(plain);
    Check();
    QCOMPARE(FServer->received.size(), 0);
    QCOMPARE(FBoxes->shown.size(), 1);
    QVERIFY(FBoxes->shown.first().contains(QStringLiteral("does not start with https://")));
    QVERIFY(FBoxes->shown.first().contains(plain));
}

void TestUpdateCheck::serverThatDoesNotAnswerTimesOut()
{
    // It accepts connections and never says a word, not even its part of the TLS handshake.
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    StartWindow();
    FWindow->SelectedPreferences()->SetUpdateServer(QStringLiteral("https://127.0.0.1:%1/").arg(silent.serverPort()));
    QElapsedTimer clock;
    clock.start();
    Check();
    const qint64 elapsed = clock.elapsed(); // a coarse timer may fire up to 5% early
    QCOMPARE(FBoxes->shown, QStringList{kRequestFailed});
    QVERIFY2(elapsed >= 2500 && elapsed < 10000, qPrintable(QString::number(elapsed)));
}

// A server that takes the request and never answers: the window asking it shows, and its Cancel
// ends the request at once, without an error.
void TestUpdateCheck::versionRequestWithoutAnswerCanBeCancelled()
{
    TTestHttpsServer::TResponse silent;
    silent.silent = true;
    FServer->responses.insert(kVersionPath, silent);
    StartWindow();
    QString shown;
    QElapsedTimer clock;
    QTimer canceller;
    connect(&canceller, &QTimer::timeout, this, [&] {
        auto* wait = QApplication::activeModalWidget();
        if (!wait || wait->objectName() != QLatin1String("frmVersionRequest"))
            return;
        canceller.stop();
        shown = wait->findChild<QLabel*>()->text();
        clock.start();
        wait->findChild<QPushButton*>()->click();
    });
    canceller.start(50);
    Check();
    QCOMPARE(shown, QStringLiteral("Asking the update server for the newest version..."));
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(FServer->received.size(), 1);
    QCOMPARE(FBoxes->shown, QStringList{}); // the user's choice, nothing to report
    QVERIFY(FWindow->isVisible());
}

// The proxy is tried on the version request and the download themselves: the main window would
// keep the password in the desktop's secret store when it closes.
void TestUpdateCheck::throughAProxyWithBasicAuthentication_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("passes");
    QTest::newRow("right password") << QStringLiteral("s3cret:with colon") << true;
    QTest::newRow("wrong password") << QStringLiteral("wrong") << false;
}

void TestUpdateCheck::throughAProxyWithBasicAuthentication()
{
    QFETCH(QString, password);
    QFETCH(bool, passes);
    TTestProxy proxy(QStringLiteral("corvane"), QStringLiteral("s3cret:with colon"));
    QVERIFY(proxy.Start());
    TInnoPreferences preferences;
    preferences.SetProxyServer(QStringLiteral("127.0.0.1"));
    preferences.SetProxyPort(proxy.serverPort());
    preferences.SetProxyBasicAuth(true);
    preferences.SetProxyUsername(QStringLiteral("corvane"));
    preferences.SetProxyPassword(password);
    Offer(NewerReply(Sha256(FPackage)));

    const update::TVersionResult answer =
        update::RequestLatestVersion(preferences, FServer->Address(), QStringLiteral("0.1.0.0000"), 0);
    const QByteArray server = "127.0.0.1:" + QByteArray::number(FServer->serverPort());
    QVERIFY(!proxy.received.isEmpty());
    if (!passes) {
        QVERIFY(!answer.error.isEmpty());
        QVERIFY(proxy.tunnels.isEmpty());
        QCOMPARE(FServer->received.size(), 0);
        return;
    }
    QCOMPARE(answer.error, QString());
    QCOMPARE(answer.offer.version, QStringLiteral("0.2.0"));
    TfrmDownload download(preferences, answer.offer.url, answer.offer.sha256);
    QCOMPARE(download.exec(), int(QDialog::Accepted));
    // The version request and the download both went through the proxy's tunnel.
    QCOMPARE(proxy.tunnels, (QList<QByteArray>{server, server}));
    QCOMPARE(PackageRequests(), 1);
}

void TestUpdateCheck::withoutProxyHostRequestsGoDirectly()
{
    // A proxy the environment names is not the user's choice in the preferences.
    TTestProxy proxy(QStringLiteral("u"), QStringLiteral("p"));
    QVERIFY(proxy.Start());
    qputenv("https_proxy", QByteArray("http://127.0.0.1:") + QByteArray::number(proxy.serverPort()));
    TInnoPreferences preferences;
    preferences.SetProxyPort(proxy.serverPort());
    Offer("[Corvane]\nbuild=0\n");
    const update::TVersionResult answer =
        update::RequestLatestVersion(preferences, FServer->Address(), QStringLiteral("0.1.0.0000"), 0);
    qunsetenv("https_proxy");
    QCOMPARE(answer.error, QString());
    QCOMPARE(FServer->received.size(), 1);
    QVERIFY(proxy.received.isEmpty());
}

QTEST_MAIN(TestUpdateCheck)
#include "test_update_check.moc"
