// Where the program finds Inno Setup at run time: its registration in the Wine prefix, then
// CORVANE_INNOSETUP_DIR, then the user's copy in the data folder, then the copy installed beside
// the program; a folder counts only when it holds ISCmplr.dll (the registration excepted, which
// names the installed Inno Setup whatever it holds).
#include "platform/DataFolder.h"
#include "platform/InnoSetupLocations.h"
#include "tests/platform/TestFiles.h"

#include <QTemporaryDir>

class TestInnoSetupLocations : public QObject {
    Q_OBJECT
private:
    QTemporaryDir FDir;

    QString path(const QString& name) const { return FDir.filePath(name); }
    void holdCompiler(const QString& dir) { WriteTestFile(dir + QLatin1String("/ISCmplr.dll"), "MZ"); }

    // A Wine prefix whose HKEY_LOCAL_MACHINE registers Inno Setup 6 in C:\Inno.
    void registerInPrefix(const QString& prefix)
    {
        WriteTestFile(prefix + QLatin1String("/system.reg"),
                      "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n"
                      "[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\Inno Setup 6_is1] 1700000000\n"
                      "\"InstallLocation\"=\"C:\\\\Inno\\\\\"\n");
        QVERIFY(QDir().mkpath(prefix + QLatin1String("/drive_c/Inno")));
        QVERIFY(QDir().mkpath(prefix + QLatin1String("/dosdevices")));
        QVERIFY(QFile::link(QStringLiteral("../drive_c"), prefix + QLatin1String("/dosdevices/c:")));
    }

private Q_SLOTS:
    void init()
    {
        QDir(FDir.path()).removeRecursively();
        QVERIFY(QDir().mkpath(FDir.path()));
        qputenv("WINEPREFIX", path(QStringLiteral("prefix")).toUtf8());
        qputenv("XDG_DATA_HOME", path(QStringLiteral("data")).toUtf8());
        qunsetenv("CORVANE_INNOSETUP_DIR");
    }

    void firstPlaceThatHoldsTheCompiler_data()
    {
        QTest::addColumn<bool>("registered");
        QTest::addColumn<QString>("environment"); // "" unset, "empty" a folder without the library, "full" with it
        QTest::addColumn<bool>("userCopy");
        QTest::addColumn<QString>("expected");    // "registry", "environment", "user", "none"
        QTest::newRow("nothing anywhere") << false << "" << false << "none";
        QTest::newRow("registration first") << true << "full" << true << "registry";
        QTest::newRow("environment before the user's copy") << false << "full" << true << "environment";
        QTest::newRow("environment folder without the library") << false << "empty" << true << "user";
        QTest::newRow("user's copy alone") << false << "" << true << "user";
        QTest::newRow("environment alone") << false << "full" << false << "environment";
    }
    void firstPlaceThatHoldsTheCompiler()
    {
        QFETCH(bool, registered);
        QFETCH(QString, environment);
        QFETCH(bool, userCopy);
        QFETCH(QString, expected);
        if (registered)
            registerInPrefix(path(QStringLiteral("prefix")));
        const QString envDir = path(QStringLiteral("from-env"));
        QVERIFY(QDir().mkpath(envDir));
        if (!environment.isEmpty())
            qputenv("CORVANE_INNOSETUP_DIR", envDir.toUtf8());
        if (environment == QLatin1String("full"))
            holdCompiler(envDir);
        const QString userDir = platform::CommonAppData() + QLatin1String("innosetup/");
        if (userCopy)
            holdCompiler(userDir);

        const QString found = platform::DefaultCompilerDir();
        if (expected == QLatin1String("registry"))
            QCOMPARE(found, QDir(path(QStringLiteral("prefix/drive_c/Inno"))).canonicalPath() + QLatin1Char('/'));
        else if (expected == QLatin1String("environment"))
            QCOMPARE(found, envDir + QLatin1Char('/'));
        else if (expected == QLatin1String("user"))
            QCOMPARE(found, userDir);
        else
            QCOMPARE(found, QStringLiteral("/"));
        QCOMPARE(platform::HoldsCompiler(found), expected != QLatin1String("none") && expected != QLatin1String("registry"));
    }

    // share/corvane/innosetup of the installation: the parent of the program's folder.
    void copyInstalledBesideTheProgram()
    {
        const QString bin = path(QStringLiteral("usr/bin"));
        QVERIFY(QDir().mkpath(bin));
        QCOMPARE(platform::InstalledInnoSetupDir(bin), QString());
        holdCompiler(path(QStringLiteral("usr/share/corvane/innosetup")));
        QCOMPARE(platform::InstalledInnoSetupDir(bin), path(QStringLiteral("usr/share/corvane/innosetup/")));
    }
};

QTEST_GUILESS_MAIN(TestInnoSetupLocations)
#include "test_inno_setup_locations.moc"
