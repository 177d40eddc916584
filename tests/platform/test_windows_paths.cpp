// Windows paths of scripts and host paths map through the Wine prefix's drive links.
#include "platform/WindowsPaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestWindowsPaths : public QObject {
    Q_OBJECT
    QTemporaryDir FRoot;
    QString FPrefix;
    QString FDataDrive;

private Q_SLOTS:
    void initTestCase()
    {
        // The layout wineboot makes: dosdevices/ holds one link per drive letter.
        FPrefix = QDir(FRoot.path()).canonicalPath() + QStringLiteral("/prefix");
        FDataDrive = QDir(FRoot.path()).canonicalPath() + QStringLiteral("/data");
        QVERIFY(QDir().mkpath(FPrefix + QStringLiteral("/drive_c/Program Files")));
        QVERIFY(QDir().mkpath(FPrefix + QStringLiteral("/dosdevices")));
        QVERIFY(QDir().mkpath(FDataDrive));
        QVERIFY(QFile::link(QStringLiteral("../drive_c"), FPrefix + QStringLiteral("/dosdevices/c:")));
        QVERIFY(QFile::link(FDataDrive, FPrefix + QStringLiteral("/dosdevices/d:")));
        QVERIFY(QFile::link(QStringLiteral("/"), FPrefix + QStringLiteral("/dosdevices/z:")));
        qputenv("WINEPREFIX", FPrefix.toLocal8Bit());
    }

    void toHost_data()
    {
        QTest::addColumn<QString>("windowsPath");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("expected");
        QTest::newRow("drive c") << "C:\\Program Files\\x.exe" << "/proj" << "<prefix>/drive_c/Program Files/x.exe";
        QTest::newRow("lower-case drive d") << "d:\\src\\a.txt" << "/proj" << "<data>/src/a.txt";
        QTest::newRow("drive z is the root") << "Z:\\usr\\share\\a.txt" << "/proj" << "/usr/share/a.txt";
        QTest::newRow("relative joins the base") << "files\\b.dll" << "/proj" << "/proj/files/b.dll";
        QTest::newRow("dot-dot steps") << "..\\shared\\x.iss" << "/proj/sub" << "/proj/shared/x.iss";
        QTest::newRow("unmapped drive") << "Q:\\x" << "/proj" << "";
    }
    void toHost()
    {
        QFETCH(QString, windowsPath);
        QFETCH(QString, base);
        QFETCH(QString, expected);
        expected.replace(QStringLiteral("<prefix>"), FPrefix).replace(QStringLiteral("<data>"), FDataDrive);
        QCOMPARE(platform::HostPathFromWindows(windowsPath, base), expected);
    }

    void toWindows()
    {
        QCOMPARE(platform::WindowsPathFromHost(FDataDrive + QStringLiteral("/src/a.txt")), QStringLiteral("D:\\src\\a.txt"));
        QCOMPARE(platform::WindowsPathFromHost(FPrefix + QStringLiteral("/drive_c/x")), QStringLiteral("C:\\x"));
        QCOMPARE(platform::WindowsPathFromHost(QStringLiteral("/usr/share/x")), QStringLiteral("Z:\\usr\\share\\x"));
        QCOMPARE(platform::DriveOfHostPath(FDataDrive), QLatin1Char('D'));
    }

    void missingPrefixUsesWineDefaults()
    {
        const QByteArray saved = qgetenv("WINEPREFIX");
        qputenv("WINEPREFIX", (FRoot.path() + QStringLiteral("/none")).toLocal8Bit());
        QCOMPARE(platform::DriveRoot(QLatin1Char('z')), QStringLiteral("/"));
        QCOMPARE(platform::DriveRoot(QLatin1Char('C')), FRoot.path() + QStringLiteral("/none/drive_c"));
        QCOMPARE(platform::DriveRoot(QLatin1Char('d')), QString());
        qputenv("WINEPREFIX", saved);
    }
};

QTEST_GUILESS_MAIN(TestWindowsPaths)
#include "test_windows_paths.moc"
