// The per-user data folder: seeded from the machine-wide folder on first run, created empty
// otherwise, and named even when it cannot be made.
#include "platform/CorvaneError.h"
#include "platform/DataFolder.h"
#include "preferences/InnoPreferences.h"
#include "tests/platform/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestDataFolder : public QObject {
    Q_OBJECT
private:
    QTemporaryDir FDir;
    QString FRoot;
    int FRun = 0;

    QString userFolder() const { return FRoot + QLatin1String("/home/share/corvane/"); }
    QString machineFolder(int n) const { return FRoot + QStringLiteral("/sys%1/corvane/").arg(n); }

private Q_SLOTS:
    void init()
    {
        // A fresh home and two machine-wide data folders for every test.
        QVERIFY(FDir.isValid());
        FRoot = FDir.filePath(QString::number(++FRun));
        qputenv("XDG_DATA_HOME", (FRoot + QLatin1String("/home/share")).toUtf8());
        qputenv("XDG_DATA_DIRS", (FRoot + QLatin1String("/sys1:") + FRoot + QLatin1String("/sys2")).toUtf8());
    }

    void firstRunCopiesTheMachineWideFolder()
    {
        // The first machine-wide folder holds no settings, so the second one is the seed.
        WriteTestFile(machineFolder(1) + QLatin1String("forms.ini"), "[frmMain]\n");
        WriteTestFile(machineFolder(2) + QLatin1String("settings.ini"), "[settings]\nfont_size=14\n");
        WriteTestFile(machineFolder(2) + QLatin1String("highlight_inno.ini"), "[Section]\nStyle=1\n");
        WriteTestFile(machineFolder(2) + QLatin1String("templates/a.iss"), "[Setup]\n");

        QCOMPARE(platform::CommonAppData(), userFolder());
        QVERIFY(QFile::exists(userFolder() + QLatin1String("templates/a.iss")));
        QVERIFY(!QFile::exists(userFolder() + QLatin1String("forms.ini")));
        QCOMPARE(platform::HighlightInnoFile(), userFolder() + QLatin1String("highlight_inno.ini"));
        QVERIFY(QFile::exists(platform::HighlightInnoFile()));

        TInnoPreferences prefs;
        prefs.LoadPreferences(TInnoPreferences::DefaultFile());
        QCOMPARE(prefs.FontSize(), 14);

        // Once it exists the user's folder is never seeded again.
        QFile::remove(userFolder() + QLatin1String("settings.ini"));
        platform::CommonAppData();
        QVERIFY(!QFile::exists(userFolder() + QLatin1String("settings.ini")));
    }

    void firstRunWithoutMachineWideFolderMakesAnEmptyOne()
    {
        QCOMPARE(platform::CommonAppData(), userFolder());
        QVERIFY(QFileInfo(userFolder()).isDir());
        QVERIFY(QDir(userFolder()).isEmpty());
    }

    void aFolderThatCannotBeMadeIsStillNamed()
    {
        // The data home lies below a plain file.
        WriteTestFile(FRoot + QLatin1String("/home"), "not a folder");
        QCOMPARE(platform::CommonAppData(), userFolder());
        QVERIFY(!QFileInfo::exists(userFolder()));

        TInnoPreferences prefs;
        prefs.LoadPreferences(TInnoPreferences::DefaultFile());
        QCOMPARE(prefs.FontSize(), 9);
        QVERIFY_THROWS_EXCEPTION(ECorvaneError, prefs.SavePreferences(TInnoPreferences::DefaultFile()));
    }
};

QTEST_GUILESS_MAIN(TestDataFolder)
#include "test_data_folder.moc"
