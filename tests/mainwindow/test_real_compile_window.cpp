// The compile window with the real compiler under Wine, and a smoke run of Inno Setup's own
// Compil32.exe on a virtual display. Needs CORVANE_TEST_WINEPREFIX (scripts/test sets it).
#include "compile/CompilerHostPool.h"
#include "compile/ui/CompileWindow.h"
#include "model/InnoScript.h"
#include "platform/WindowsPaths.h"
#include "../platform/WinePrefixCopy.h"
#include "tests/Prerequisite.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QByteArray Script = "[Setup]\r\nAppName=Window Test\r\nAppVersion=1\r\nDefaultDirName={autopf}\\WindowTest\r\n"
                          "OutputDir=out\r\nOutputBaseFilename=windowsetup\r\n[Files]\r\n"
                          "Source: \"payload.txt\"; DestDir: \"{app}\"\r\n";

QString InnoDir()
{
    return QStringLiteral(CORVANE_TEST_INNOSETUP_DIR);
}

} // namespace

class TestRealCompileWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        const QByteArray prefix = qgetenv("CORVANE_TEST_WINEPREFIX");
        if (prefix.isEmpty())
            CORVANE_MISSING_PREREQUISITE("CORVANE_TEST_WINEPREFIX is not set; scripts/test sets it to a Wine prefix for these compiles");
        qputenv("WINEPREFIX", prefix);
        qputenv("WINEDEBUG", "-all");
        if (!QFile::exists(InnoDir() + QStringLiteral("ISCmplr.dll")))
            CORVANE_MISSING_PREREQUISITE("Inno Setup is not installed where the tests expect it");
    }

    // Compiled through the window, twice, on one kept compiler host.
    void windowCompilesToARunnableSetup()
    {
        QTemporaryDir dir;
        QFile payload(dir.filePath(QStringLiteral("payload.txt")));
        QVERIFY(payload.open(QIODevice::WriteOnly));
        payload.write("payload");
        payload.close();
        const QString file = dir.filePath(QStringLiteral("window.iss"));
        QFile scriptFile(file);
        QVERIFY(scriptFile.open(QIODevice::WriteOnly));
        scriptFile.write(Script);
        scriptFile.close();

        TCompilerHostPool hosts;
        for (int run = 0; run < 2; ++run) {
            TInnoScript script;
            script.LoadFromFile(file);
            script.SetInnoSetupDir(InnoDir());
            TfrmCompiling window({&script, nullptr, nullptr},
                                 {TCompileRequest::TCloseWhen::Never, {QStringLiteral(CORVANE_REAL_HOST)}, &hosts});
            window.show();
            QTRY_COMPARE_WITH_TIMEOUT(window.lblSubTitle->text(), QStringLiteral("Compile complete"), 300000);
            QVERIFY(window.Succeeded());
            QCOMPARE(window.Button2->text(), QStringLiteral("Run Setup (F9)"));
            QVERIFY(window.Button2->isEnabled());
            QVERIFY(QFileInfo(dir.filePath(QStringLiteral("out/windowsetup.exe"))).size() > 0);
            window.close();
            QFile::remove(dir.filePath(QStringLiteral("out/windowsetup.exe")));
        }
        QCOMPARE(hosts.HostsStarted(), 1); // the second compile used the kept host
    }

    // Compil32.exe starts under Wine on a virtual display, shows its window, and is ended.
    void compil32StartsUnderWine()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            CORVANE_MISSING_PREREQUISITE("Xvfb and xdotool are needed for the virtual display");
        int display = 150;
        while (display < 200 && QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(display)))
            ++display;
        QProcess xvfb;
        xvfb.start(QStringLiteral("Xvfb"), {QStringLiteral(":%1").arg(display), QStringLiteral("-screen"),
                                            QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                                            QStringLiteral("tcp")});
        QVERIFY(xvfb.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(display)), 10000);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":%1").arg(display));
        // A private copy of the prefix, so that its own Wine server and desktop start on this
        // display: one left by an earlier windowless compile has no display to show windows on.
        QTemporaryDir prefix;
        QVERIFY(wineprefix::CopyPrefix(qEnvironmentVariable("CORVANE_TEST_WINEPREFIX"), prefix.path()));
        environment.insert(QStringLiteral("WINEPREFIX"), prefix.path());

        QProcess ide;
        ide.setProcessEnvironment(environment);
        ide.start(QStringLiteral("wine"), {InnoDir() + QStringLiteral("Compil32.exe")});
        QVERIFY(ide.waitForStarted());
        const auto windowShown = [&] {
            QProcess search;
            search.setProcessEnvironment(environment);
            search.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral("Inno Setup")});
            if (!search.waitForFinished(5000))
                search.kill();
            return !search.readAllStandardOutput().trimmed().isEmpty();
        };
        // A deadline, not QTRY: each look at the display takes its own time.
        const QDeadlineTimer deadline(120000);
        bool shown = false;
        while (!deadline.hasExpired() && ide.state() == QProcess::Running && !(shown = windowShown()))
            QTest::qWait(250);
        shown = shown && ide.state() == QProcess::Running;
        ide.kill();
        ide.waitForFinished();
        QProcess::execute(QStringLiteral("env"), {QStringLiteral("WINEPREFIX=") + prefix.path(), QStringLiteral("wineserver"), QStringLiteral("-k")});
        xvfb.kill();
        xvfb.waitForFinished();
        QVERIFY2(shown, "Compil32.exe ended before it showed its window");
    }
};

QTEST_MAIN(TestRealCompileWindow)
#include "test_real_compile_window.moc"
