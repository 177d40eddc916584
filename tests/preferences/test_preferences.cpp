// The preferences store: "settings.ini" read and written by its rules, the recent-file list, and
// the proxy password kept in the real Secret Service instead of the file.
#include "platform/CorvaneError.h"
#include "platform/IniDocument.h"
#include "preferences/InnoPreferences.h"
#include "preferences/SecretStore.h"
#include "tests/platform/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

QVariant valueOf(const TInnoPreferences& p, const QString& name)
{
    static const QHash<QString, std::function<QVariant(const TInnoPreferences&)>> getters{
        {"FontName", [](const TInnoPreferences& p) { return QVariant(p.FontName()); }},
        {"FontSize", [](const TInnoPreferences& p) { return QVariant(p.FontSize()); }},
        {"ListViewFontSize", [](const TInnoPreferences& p) { return QVariant(p.ListViewFontSize()); }},
        {"TabIndent", [](const TInnoPreferences& p) { return QVariant(p.TabIndent()); }},
        {"OpenLastProject", [](const TInnoPreferences& p) { return QVariant(p.OpenLastProject()); }},
        {"TabsToSpaces", [](const TInnoPreferences& p) { return QVariant(p.TabsToSpaces()); }},
        {"TabPosition", [](const TInnoPreferences& p) { return QVariant(p.TabPosition()); }},
        {"InnoColorBackground", [](const TInnoPreferences& p) { return QVariant(p.InnoColorBackground()); }},
        {"PascalColorActive", [](const TInnoPreferences& p) { return QVariant(p.PascalColorActive()); }},
        {"RecentFiles", [](const TInnoPreferences& p) { return QVariant(p.RecentFiles()); }},
        {"ProxyPort", [](const TInnoPreferences& p) { return QVariant(p.ProxyPort()); }},
        {"UpdateServer", [](const TInnoPreferences& p) { return QVariant(p.UpdateServer()); }},
        {"InProcessSync", [](const TInnoPreferences& p) { return QVariant(p.InProcessSync()); }},
        {"CompilerCheck", [](const TInnoPreferences& p) { return QVariant(p.CompilerCheck()); }},
    };
    return getters.value(name)(p);
}

} // namespace

class TestPreferences : public QObject {
    Q_OBJECT
private:
    QTemporaryDir FDir;

private Q_SLOTS:
    void loadsValues_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("font size 0 takes the fallback") << QByteArray("[settings]\nfont_size=0") << "FontSize" << QVariant(9);
        QTest::newRow("tab indent 0 takes the fallback") << QByteArray("[settings]\ntab_indent=0") << "TabIndent" << QVariant(2);
        QTest::newRow("list font size 0 takes the fallback")
            << QByteArray("[settings]\nlist_view_font_size=0") << "ListViewFontSize" << QVariant(8);
        QTest::newRow("negative font size stays") << QByteArray("[settings]\nfont_size=-3") << "FontSize" << QVariant(-3);
        QTest::newRow("hexadecimal font size") << QByteArray("[settings]\nfont_size=0x10") << "FontSize" << QVariant(16);
        QTest::newRow("font size beyond 32 bits is the default")
            << QByteArray("[settings]\nfont_size=99999999999") << "FontSize" << QVariant(9);
        QTest::newRow("empty font name takes the fallback")
            << QByteArray("[settings]\nfont_name=") << "FontName" << QVariant("Courier New");
        QTest::newRow("open_last_project yes is not a number")
            << QByteArray("[settings]\nopen_last_project=yes") << "OpenLastProject" << QVariant(false);
        QTest::newRow("open_last_project 2 is true")
            << QByteArray("[settings]\nopen_last_project=2") << "OpenLastProject" << QVariant(true);
        QTest::newRow("tabs_to_spaces defaults to true") << QByteArray("[settings]\n") << "TabsToSpaces" << QVariant(true);
        QTest::newRow("tab position default") << QByteArray("") << "TabPosition" << QVariant("Below Script");
        QTest::newRow("window colour as signed decimal")
            << QByteArray("[inno_editor]\nbackground=-16777211") << "InnoColorBackground" << QVariant(kSystemWindowColor);
        QTest::newRow("colour default") << QByteArray("") << "PascalColorActive" << QVariant(16049113);
        QTest::newRow("sections and keys in any case") << QByteArray("[PROXY]\nPort=8080") << "ProxyPort" << QVariant(8080);
        QTest::newRow("update server") << QByteArray("[proxy]\nupdate_server=https://u.example/")
                                       << "UpdateServer" << QVariant("https://u.example/");
        QTest::newRow("in-process events on by default") << QByteArray("") << "InProcessSync" << QVariant(true);
        QTest::newRow("in-process events turned off")
            << QByteArray("[settings]\nin_process_sync=0") << "InProcessSync" << QVariant(false);
        QTest::newRow("compiler's check on by default") << QByteArray("") << "CompilerCheck" << QVariant(true);
        QTest::newRow("compiler's check turned off")
            << QByteArray("[settings]\ncompiler_check=0") << "CompilerCheck" << QVariant(false);
        QTest::newRow("blank and one-space recent entries are dropped")
            << QByteArray("[settings]\nrecent_files=a.iss,,\" \",b.iss") << "RecentFiles"
            << QVariant(QStringList{"a.iss", "b.iss"});
        QTest::newRow("quoted recent file with a space is one entry")
            << QByteArray("[settings]\nrecent_files=\"/my scripts/a.iss\"") << "RecentFiles"
            << QVariant(QStringList{"/my scripts/a.iss"});
        QTest::newRow("unquoted recent file with a space is two entries")
            << QByteArray("[settings]\nrecent_files=/my scripts/a.iss") << "RecentFiles"
            << QVariant(QStringList{"/my", "scripts/a.iss"});
        QTest::newRow("garbage, binary bytes and a huge value around a good one")
            << QByteArray("garbage\x01\xff\n[settings]\n") + QByteArray(1, '\0') + QByteArray("\x02\x03\n=\nfont_name=")
                   + QByteArray(1 << 20, 'x') + QByteArray("\nfont_size=11\n[")
            << "FontSize" << QVariant(11);
    }
    void loadsValues()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, property);
        QFETCH(QVariant, expected);
        const QString path = FDir.filePath(QStringLiteral("load.ini"));
        WriteTestFile(path, file);
        TInnoPreferences prefs;
        prefs.LoadPreferences(path);
        QCOMPARE(valueOf(prefs, property), expected);
    }

    void missingFileGivesDefaultsAndIsWrittenInOrder()
    {
        const QString path = FDir.filePath(QStringLiteral("new/settings.ini"));
        QDir().mkpath(FDir.filePath(QStringLiteral("new")));
        TInnoPreferences prefs;
        prefs.LoadPreferences(path);
        QVERIFY(!QFile::exists(path));
        prefs.SetCompilerDir(QStringLiteral("/opt/inno/"));
        prefs.AddRecentFile(QStringLiteral("/my scripts/x.iss"));
        prefs.AddRecentFile(QStringLiteral("/c.iss"));
        prefs.SavePreferences(path);
        QCOMPARE(ReadTestFile(path), QStringLiteral(
            "[settings]\n"
            "compiler_dir=/opt/inno/\n"
            "font_name=Courier New\n"
            "font_size=9\n"
            "list_view_font_size=8\n"
            "open_last_project=0\n"
            "recent_files=/c.iss,\"/my scripts/x.iss\"\n"
            "startup_section=\n"
            "tab_indent=2\n"
            "tabs_to_spaces=1\n"
            "tab_position=Below Script\n"
            "\n"
            "[inno_editor]\n"
            "background=-16777211\n"
            "active_line=16049113\n"
            "\n"
            "[pascal_editor]\n"
            "background=-16777211\n"
            "active_line=16049113\n"
            "\n"
            "[proxy]\n"
            "basic_auth=0\n"
            "server=\n"
            "port=0\n"
            "username=\n"
            "password=\n"
            "\n"));
        TInnoPreferences again;
        again.LoadPreferences(path);
        QCOMPARE(again.RecentFiles(), prefs.RecentFiles());
    }

    // File names may hold line breaks on Linux. Such a recent file or compiler folder survives a
    // restart, and the section and key in its name do not become settings of their own.
    void lineBreaksInNamesSurviveARestart_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("LF") << "/tmp/a\n[proxy]\nserver=host\nport=8080\n.iss";
        QTest::newRow("CR") << "/tmp/a\r[proxy]\rserver=host\rport=8080\r.iss";
        QTest::newRow("CR LF") << "/tmp/a\r\n[proxy]\r\nserver=host\r\nport=8080\r\n.iss";
    }
    void lineBreaksInNamesSurviveARestart()
    {
        QFETCH(QString, name);
        const QString path = FDir.filePath(QStringLiteral("breaks.ini"));
        QFile::remove(path);
        TInnoPreferences prefs;
        prefs.LoadPreferences(path);
        prefs.AddRecentFile(QStringLiteral("/b.iss"));
        prefs.AddRecentFile(name);
        prefs.SetCompilerDir(name + QLatin1Char('/'));
        prefs.SavePreferences(path);

        TInnoPreferences again;
        again.LoadPreferences(path);
        QCOMPARE(again.ProxyServer(), QString());
        QCOMPARE(again.ProxyPort(), 0);
        QCOMPARE(again.RecentFiles(), (QStringList{name, QStringLiteral("/b.iss")}));
        QCOMPARE(again.CompilerDir(), name + QLatin1Char('/'));

        // A second save keeps the file as it was.
        const QString saved = ReadTestFile(path);
        again.SavePreferences(path);
        QCOMPARE(ReadTestFile(path), saved);
    }

    void saveKeepsWhatItDoesNotWrite()
    {
        const QString path = FDir.filePath(QStringLiteral("keep.ini"));
        WriteTestFile(path,
                  "; written by hand\r\n"
                  "stray=line\r\n"
                  "[Extra]\r\n"
                  "mine = kept\r\n"
                  "\r\n"
                  "[settings]\r\n"
                  "font_size = 12\r\n"
                  "custom=1\r\n"
                  "[proxy]\r\n"
                  "server=proxy.local\r\n"
                  "update_server=https://u.example/\r\n");
        TInnoPreferences prefs;
        prefs.LoadPreferences(path);
        prefs.SavePreferences(path);
        QCOMPARE(ReadTestFile(path), QStringLiteral(
            "[Extra]\n"
            "mine=kept\n"
            "\n"
            "[settings]\n"
            "font_size=12\n"
            "custom=1\n"
            "compiler_dir=\n"
            "font_name=Courier New\n"
            "list_view_font_size=8\n"
            "open_last_project=0\n"
            "recent_files=\n"
            "startup_section=\n"
            "tab_indent=2\n"
            "tabs_to_spaces=1\n"
            "tab_position=Below Script\n"
            "\n"
            "[proxy]\n"
            "server=proxy.local\n"
            "update_server=https://u.example/\n"
            "basic_auth=0\n"
            "port=0\n"
            "username=\n"
            "password=\n"
            "\n"
            "[inno_editor]\n"
            "background=-16777211\n"
            "active_line=16049113\n"
            "\n"
            "[pascal_editor]\n"
            "background=-16777211\n"
            "active_line=16049113\n"
            "\n"));
    }

    // Turned off, the compiler's check stays off after a restart; on, it writes nothing new.
    void compilerCheckOffSurvivesARestart()
    {
        const QString path = FDir.filePath(QStringLiteral("check.ini"));
        TInnoPreferences prefs;
        prefs.SetCompilerCheck(false);
        prefs.SavePreferences(path);
        TInnoPreferences again;
        again.LoadPreferences(path);
        QCOMPARE(again.CompilerCheck(), false);
        again.SetCompilerCheck(true);
        again.SavePreferences(path);
        TInnoPreferences third;
        third.LoadPreferences(path);
        QCOMPARE(third.CompilerCheck(), true);
        QVERIFY(!ReadTestFile(FDir.filePath(QStringLiteral("fresh.ini"))).contains(QLatin1String("compiler_check")));
        TInnoPreferences().SavePreferences(FDir.filePath(QStringLiteral("fresh.ini")));
        QVERIFY(!ReadTestFile(FDir.filePath(QStringLiteral("fresh.ini"))).contains(QLatin1String("compiler_check")));
    }

    void recentFiles()
    {
        TInnoPreferences prefs;
        for (int i = 1; i <= 10; ++i)
            prefs.AddRecentFile(QStringLiteral("/s/%1.iss").arg(i));
        QCOMPARE(prefs.RecentFiles().size(), 10);
        prefs.AddRecentFile(QStringLiteral("/s/11.iss"));
        QCOMPARE(prefs.RecentFiles().size(), 10);
        QCOMPARE(prefs.RecentFiles().first(), QStringLiteral("/s/11.iss"));
        QCOMPARE(prefs.RecentFiles().last(), QStringLiteral("/s/2.iss"));

        prefs.AddRecentFile(QStringLiteral("/S/5.ISS"));
        QCOMPARE(prefs.RecentFiles().size(), 10);
        QCOMPARE(prefs.RecentFiles().first(), QStringLiteral("/S/5.ISS"));
        QVERIFY(!prefs.RecentFiles().contains(QStringLiteral("/s/5.iss")));

        const QStringList before = prefs.RecentFiles();
        prefs.AddRecentFile(QStringLiteral("   "));
        prefs.AddRecentFile(QString());
        QCOMPARE(prefs.RecentFiles(), before);
    }

    void unreadableFileIsReportedAndNeverOverwritten()
    {
        const QString path = FDir.filePath(QStringLiteral("folder.ini"));
        QDir().mkpath(path + QLatin1String("/inside"));
        TInnoPreferences prefs;
        QVERIFY_THROWS_EXCEPTION(ECorvaneError, prefs.LoadPreferences(path));
        QVERIFY_THROWS_EXCEPTION(ECorvaneError, prefs.SavePreferences(path));
        QVERIFY(QFileInfo(path + QLatin1String("/inside")).isDir());
    }

    void compilerDirFallsBackToTheBundledInnoSetup()
    {
        qputenv("WINEPREFIX", FDir.filePath(QStringLiteral("no-prefix")).toUtf8());
        // The copy scripts/setup installs, found through the environment at run time.
        const QString bundled = QStringLiteral(CORVANE_TEST_INNOSETUP_DIR);
        QVERIFY2(QFile::exists(bundled + QLatin1String("ISCmplr.dll")), qPrintable(bundled));
        qputenv("CORVANE_INNOSETUP_DIR", bundled.toUtf8());
        TInnoPreferences prefs;
        prefs.LoadPreferences(FDir.filePath(QStringLiteral("none.ini")));
        QVERIFY(prefs.CompilerDir().isEmpty());
        prefs.FillCompilerDir();
        QCOMPARE(prefs.CompilerDir(), bundled);

        prefs.SetCompilerDir(QStringLiteral("/")); // saved by a start that found nothing
        prefs.FillCompilerDir();
        QCOMPARE(prefs.CompilerDir(), bundled);

        prefs.SetCompilerDir(QStringLiteral("/mine/"));
        prefs.FillCompilerDir();
        QCOMPARE(prefs.CompilerDir(), QStringLiteral("/mine/"));
    }

    // A folder found at start-up is looked for again at the next start, so a copy that moves (or
    // a package installed later) is found; only a folder the user chose is stored.
    void foundCompilerDirIsNotStored()
    {
        const QString bundled = QStringLiteral(CORVANE_TEST_INNOSETUP_DIR);
        qputenv("WINEPREFIX", FDir.filePath(QStringLiteral("no-prefix")).toUtf8());
        qputenv("CORVANE_INNOSETUP_DIR", bundled.toUtf8());
        const QString file = FDir.filePath(QStringLiteral("found.ini"));
        TInnoPreferences prefs;
        prefs.LoadPreferences(file);
        prefs.FillCompilerDir();
        QCOMPARE(prefs.CompilerDir(), bundled);
        prefs.SavePreferences(file);
        QCOMPARE(TIniDocument::FromFile(file).Value(QStringLiteral("settings"), QStringLiteral("compiler_dir")), QString());

        qputenv("CORVANE_INNOSETUP_DIR", FDir.filePath(QStringLiteral("moved")).toUtf8());
        TInnoPreferences next;
        next.LoadPreferences(file);
        next.FillCompilerDir();
        QCOMPARE(next.CompilerDir(), QStringLiteral("/"));

        next.SetCompilerDir(bundled); // chosen by the user, even where a search would find it
        next.SavePreferences(file);
        QCOMPARE(TIniDocument::FromFile(file).Value(QStringLiteral("settings"), QStringLiteral("compiler_dir")), bundled);
    }

    // Needs the Secret Service: scripts/test runs the tests in a D-Bus session with an unlocked
    // gnome-keyring.
    void proxyPasswordLivesInTheSecretStore()
    {
        QString error;
        secrets::ReadSecret(QStringLiteral("probe"), &error);
        QVERIFY2(error.isEmpty(), qPrintable(QStringLiteral("No Secret Service (run through scripts/test): ") + error));

        const QString old = FDir.filePath(QStringLiteral("old.ini"));
        WriteTestFile(old, "[proxy]\nserver=p\nusername=u\npassword=s3cret\n");
        TInnoPreferences first;
        first.LoadPreferences(old);
        QCOMPARE(first.ProxyPassword(), QStringLiteral("s3cret"));

        // Moved into the store on load: a file without the password finds it there.
        const QString other = FDir.filePath(QStringLiteral("other.ini"));
        TInnoPreferences second;
        second.LoadPreferences(other);
        QCOMPARE(second.ProxyPassword(), QStringLiteral("s3cret"));

        // The next save empties the key.
        first.SavePreferences(old);
        QVERIFY(ReadTestFile(old).contains(QStringLiteral("password=\n")));
        QVERIFY(!ReadTestFile(old).contains(QStringLiteral("s3cret")));

        // An import without a password (as every export is) leaves the password alone.
        TIniDocument exported;
        first.SaveToIni(exported);
        QCOMPARE(exported.Value(QStringLiteral("proxy"), QStringLiteral("password")), QString());
        first.LoadFromIni(exported);
        QCOMPARE(first.ProxyPassword(), QStringLiteral("s3cret"));

        first.SetProxyPassword(QStringLiteral("n€w"));
        first.SavePreferences(old);
        TInnoPreferences third;
        third.LoadPreferences(old);
        QCOMPARE(third.ProxyPassword(), QStringLiteral("n€w"));

        third.SetProxyPassword(QString());
        third.SavePreferences(old);
        TInnoPreferences fourth;
        fourth.LoadPreferences(old);
        QCOMPARE(fourth.ProxyPassword(), QString());
    }
};

QTEST_GUILESS_MAIN(TestPreferences)
#include "test_preferences.moc"
