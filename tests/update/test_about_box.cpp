// The About box: the real versions of the program, Qt, QScintilla, Wine and the Inno Setup of
// the compiler folder, Wine asked without holding the window up, and its links.
#include "../mainwindow/WindowFixture.h"

#include "mainwindow/MainActions.h"
#include "mainwindow/MainWindow.h"
#include "widgets/ShellOpen.h"
#include "platform/WebAddresses.h"
#include "platform/AppVersion.h"
#include "update/AboutBox.h"
#include "update/ComponentVersions.h"
#include "tests/Prerequisite.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// A library of Wine's (Debian's 32-bit Wine) with a version resource.
#define WINE_KERNEL32 "/usr/lib/i386-linux-gnu/wine/i386-windows/kernel32.dll"

// What "wine --version" says on this machine, asked here the plain way.
QString WineAnswer()
{
    QProcess wine;
    wine.start(QStringLiteral("wine"), {QStringLiteral("--version")});
    if (!wine.waitForFinished(15000))
        return {};
    return QString::fromLocal8Bit(wine.readAllStandardOutput()).trimmed();
}

} // namespace

class TestAboutBox : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void showsTheVersionsFound();
    void innoSetupVersionOfAFolder_data();
    void innoSetupVersionOfAFolder();
    void folderWithoutCompilerSaysSo();
    void linksGoToTheDesktop();
};

void TestAboutBox::showsTheVersionsFound()
{
    const QString innoDir = QStringLiteral(CORVANE_TEST_INNOSETUP_DIR);
    QElapsedTimer clock;
    clock.start();
    TfrmAbout about(innoDir);
    about.show();
    // Wine is asked in the background: the window is up before it answers.
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(about.lblWineVersion->text(), QStringLiteral("looking..."));
    QSignalSpy shown(&about, &TfrmAbout::WineVersionShown);

    QCOMPARE(about.lblVersion->text(), platform::AppVersionText());
    QCOMPARE(about.lblBuild->text(), QString::number(platform::AppBuild()));
    QCOMPARE(about.lblQtVersion->text(), QString::fromLatin1(qVersion()));
    QVERIFY(QRegularExpression(QStringLiteral("^2\\.\\d+\\.\\d+$")).match(about.lblQScintillaVersion->text()).hasMatch());
    // The version of the source the widget was built from, whatever headers the system has.
    QFile header(QStringLiteral(CORVANE_QSCINTILLA_HEADER));
    QVERIFY(header.open(QIODevice::ReadOnly));
    const QRegularExpressionMatch built =
        QRegularExpression(QStringLiteral("#define\\s+QSCINTILLA_VERSION_STR\\s+\"([^\"]+)\"")).match(QString::fromLatin1(header.readAll()));
    QVERIFY(built.hasMatch());
    QCOMPARE(about.lblQScintillaVersion->text(), built.captured(1));
    QVERIFY2(about.lblLicence->text().contains(QLatin1String("GPL-3.0-or-later")), qPrintable(about.lblLicence->text()));
    // The copy of Inno Setup the tests use is 6.4.1, read from ISCmplr.dll's version resource.
    QCOMPARE(about.lblInnoSetupVersion->text(), QStringLiteral("6.4.1 in ") + innoDir);

    QVERIFY(shown.wait(15000));
    const QString wine = WineAnswer();
    QVERIFY2(wine.startsWith(QLatin1String("wine-")), qPrintable(wine));
    QCOMPARE(about.lblWineVersion->text(), wine);
}

void TestAboutBox::innoSetupVersionOfAFolder_data()
{
    QTest::addColumn<QString>("library");   // copied into the folder as ISCmplr.dll
    QTest::addColumn<bool>("withHistory"); // the test copy's whatsnew.htm beside it
    QTest::addColumn<QString>("version");
    const QString innoDll = QStringLiteral(CORVANE_TEST_INNOSETUP_DIR "ISCmplr.dll");
    // Wine's own libraries carry a filled version resource, as an installed Inno Setup's may.
    QTest::newRow("version resource") << QStringLiteral(WINE_KERNEL32) << true << QStringLiteral("10.0.18362.1350");
    QTest::newRow("empty resource, revision history") << innoDll << true << QStringLiteral("6.4.1");
    QTest::newRow("empty resource, no history") << innoDll << false << QStringLiteral("unknown version");
}

void TestAboutBox::innoSetupVersionOfAFolder()
{
    QFETCH(QString, library);
    QFETCH(bool, withHistory);
    QFETCH(QString, version);
    if (!QFile::exists(library))
        CORVANE_MISSING_PREREQUISITE("No such library on this machine");
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    QVERIFY(QFile::copy(library, folder + QStringLiteral("ISCmplr.dll")));
    if (withHistory)
        QVERIFY(QFile::copy(QStringLiteral(CORVANE_TEST_INNOSETUP_DIR "whatsnew.htm"), folder + QStringLiteral("whatsnew.htm")));
    QCOMPARE(versions::InnoSetupVersion(folder), version);
}

void TestAboutBox::folderWithoutCompilerSaysSo()
{
    QTemporaryDir empty;
    TfrmAbout about(empty.path() + QLatin1Char('/'));
    QCOMPARE(about.lblInnoSetupVersion->text(), QStringLiteral("no compiler in the folder of the preferences"));
    TfrmAbout none{QString()};
    QCOMPARE(none.lblInnoSetupVersion->text(), QStringLiteral("no compiler in the folder of the preferences"));
}

void TestAboutBox::linksGoToTheDesktop()
{
    fixture::ClearDataFolder();
    QList<QUrl> opened;
    SetUrlOpener([&](const QUrl& url) {
        opened.append(url);
        return true;
    });
    auto window = fixture::StartWindow({});
    QVERIFY(window->Actions()->actAbout->isEnabled());
    bool seen = false;
    QTimer::singleShot(0, this, [&] {
        auto* about = qobject_cast<TfrmAbout*>(QApplication::activeModalWidget());
        QVERIFY(about);
        seen = true;
        for (const QString& link : {webaddress::HomePage(), webaddress::HistoryPage(), webaddress::FacebookPage()})
            Q_EMIT about->lblLinks->linkActivated(link);
        about->accept();
    });
    window->Actions()->actAbout->trigger();
    SetUrlOpener({});
    QVERIFY(seen);
    QCOMPARE(opened, (QList<QUrl>{QUrl(webaddress::HomePage()), QUrl(webaddress::HistoryPage()),
                                  QUrl(webaddress::FacebookPage())}));
}

QTEST_MAIN(TestAboutBox)
#include "test_about_box.moc"
