// The Wine registry: reading the prefix's registry files, writing through Wine's reg tool, and
// what the program takes from it (Inno Setup's folder, the code-signing tools).
#include "platform/InnoSetupLocations.h"
#include "platform/WindowsPaths.h"
#include "platform/WineRegistry.h"
#include "tests/platform/TestFiles.h"
#include "tests/platform/WinePrefixCopy.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>

#include <optional>

using platform::TRegistryRoot;

namespace {

const QString kUninstall6 = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Inno Setup 6_is1");
const QString kSignTools = QStringLiteral("Software\\Jordan Russell\\Inno Setup\\SignTools");

QString testPrefix()
{
    return wineprefix::TestPrefix(QStringLiteral(CORVANE_SOURCE_DIR));
}

bool copyPrefix(const QString& from, const QString& to)
{
    return wineprefix::CopyPrefix(from, to);
}

// Writes the tools and waits until Wine has made the change; the error, empty when it did.
QString setSignToolsAndWait(const QStringList& tools)
{
    std::optional<QString> outcome;
    platform::SetSignTools(tools, [&](const QString& error) { outcome = error; });
    return QTest::qWaitFor([&] { return outcome.has_value(); }, 180000) ? *outcome : QStringLiteral("no outcome");
}

QString regHeader(const char* arch)
{
    return QStringLiteral("WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=%1\n\n").arg(QLatin1String(arch));
}

} // namespace

class TestWineRegistry : public QObject {
    Q_OBJECT
private:
    QTemporaryDir FDir;

private Q_SLOTS:
    void readsRegistryText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QString>("expected");
        const QString a = QStringLiteral("[Software\\\\A] 1797082149\n#time=1dd8a3cc4e0ceea\n");
        QTest::newRow("string with escaped backslashes")
            << a + "\"Path\"=\"C:\\\\Program Files\\\\X\\\\\"\n" << "Software\\A" << "Path" << true << "C:\\Program Files\\X\\";
        QTest::newRow("key and value names in any case")
            << a + "\"Path\"=\"v\"\n" << "\\SOFTWARE\\a\\" << "PATH" << true << "v";
        QTest::newRow("default value") << a + "@=\"chm.file\"\n" << "Software\\A" << "" << true << "chm.file";
        QTest::newRow("quote, hex, octal and C escapes")
            << a + "\"V\"=\"a\\\"b\\xe9\\x4e2dz\\101\\n\"\n" << "Software\\A" << "V" << true << "a\"bé中zA\n";
        QTest::newRow("hex escape followed by a hex digit uses four digits")
            << a + "\"V\"=\"\\x00e9a\"\n" << "Software\\A" << "V" << true << "éa";
        QTest::newRow("expandable string") << a + "\"P\"=str(2):\"%ProgramFiles%\\\\Inno\"\n" << "Software\\A" << "P" << true
                                           << "%ProgramFiles%\\Inno";
        QTest::newRow("dword in decimal") << a + "\"D\"=dword:0000002a\n" << "Software\\A" << "D" << true << "42";
        QTest::newRow("hex(2) bytes continued on the next line")
            << a + "\"H\"=hex(2):43,00,3a,00,\\\n  5c,00,00,00\n" << "Software\\A" << "H" << true << "C:\\";
        QTest::newRow("binary value is no text") << a + "\"B\"=hex:01,02\n" << "Software\\A" << "B" << true << "";
        QTest::newRow("escaped bracket in a key name")
            << "[Software\\\\Odd\\]Name] 1\n\"V\"=\"x\"\n" << "Software\\Odd]Name" << "V" << true << "x";
        QTest::newRow("values of the next key are not the key's")
            << a + "\n[Software\\\\A\\\\Sub] 1\n\"V\"=\"sub\"\n" << "Software\\A" << "V" << true << "";
        QTest::newRow("a longer key name is another key")
            << "[Software\\\\AB] 1\n\"V\"=\"x\"\n" << "Software\\A" << "V" << false << "";
        QTest::newRow("truncated value line is skipped, the next line still reads")
            << a + "\"Bad\"=\"no end\n\"Good\"=\"g\"\n" << "Software\\A" << "Good" << true << "g";
        QTest::newRow("truncated value line gives no value") << a + "\"Bad\"=\"no end" << "Software\\A" << "Bad" << true << "";
        QTest::newRow("truncated key header") << "[Software\\\\A" << "Software\\A" << "V" << false << "";
        QTest::newRow("truncated hex continuation") << a + "\"H\"=hex(2):43,00,\\" << "Software\\A" << "H" << true << "";
        QTest::newRow("odd escape at line end") << a + "\"V\"=\"x\\" << "Software\\A" << "V" << true << "";
        QTest::newRow("empty file") << "" << "Software\\A" << "V" << false << "";
    }
    void readsRegistryText()
    {
        QFETCH(QString, text);
        QFETCH(QString, key);
        QFETCH(QString, name);
        QFETCH(bool, exists);
        QFETCH(QString, expected);
        const TWineRegistryKey k = TWineRegistryKey::FromText(text, key);
        QCOMPARE(k.Exists(), exists);
        QCOMPARE(k.StringValue(name), expected);
    }

    // A string in hex(2) bytes over very many continuation lines, and the value after it. Long
    // enough that joining the lines by copying the text so far each time would run for minutes.
    void longHexValueOverManyLines()
    {
        constexpr int lines = 400000;
        QString text = QStringLiteral("[Software\\\\A] 1\n\"H\"=hex(2):");
        QString expected;
        for (int i = 0; i < lines; ++i) {
            const char letter = char('a' + i % 26);
            text += QStringLiteral("%1,00,\\\n  ").arg(int(letter), 2, 16);
            expected += QLatin1Char(letter);
        }
        text += QStringLiteral("00,00\n\"After\"=\"x\"\n");
        const TWineRegistryKey key = TWineRegistryKey::FromText(text, QStringLiteral("Software\\A"));
        QCOMPARE(key.StringValue(QStringLiteral("H")), expected);
        QCOMPARE(key.StringValue(QStringLiteral("After")), QStringLiteral("x"));
    }

    // Inno Setup's registration as a 32-bit program sees it, in registry files written by hand.
    void findsInnoSetupFolder_data()
    {
        QTest::addColumn<QString>("systemReg");
        QTest::addColumn<QString>("userReg");
        QTest::addColumn<QString>("expected"); // below the prefix's drive C:, or "/" alone
        const QString uninstall = QStringLiteral("Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\");
        const QString location = QStringLiteral("\"InstallLocation\"=\"C:\\\\Program Files (x86)\\\\Inno Setup 6\\\\\"\n");
        QTest::newRow("64-bit prefix: under Wow6432Node")
            << regHeader("win64") + "[Software\\\\Wow6432Node\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\Inno Setup 6_is1] 1\n" + location
            << "" << "Program Files (x86)/Inno Setup 6/";
        QTest::newRow("64-bit prefix: the 64-bit view is not a 32-bit program's")
            << regHeader("win64") + "[" + uninstall + "Inno Setup 6_is1] 1\n" + location << "" << "/";
        QTest::newRow("32-bit prefix") << regHeader("win32") + "[" + uninstall + "Inno Setup 6_is1] 1\n" + location << ""
                                       << "Program Files (x86)/Inno Setup 6/";
        QTest::newRow("installed for the current user only")
            << regHeader("win64") << "WINE REGISTRY Version 2\n\n[" + uninstall + "Inno Setup 6_is1] 1\n" + location
            << "Program Files (x86)/Inno Setup 6/";
        QTest::newRow("Inno Setup 5, no trailing backslash")
            << regHeader("win32") + "[" + uninstall + "Inno Setup 5_is1] 1\n\"InstallLocation\"=\"c:\\\\IS5\"\n" << ""
            << "IS5/";
        QTest::newRow("unknown drive") << regHeader("win32") + "[" + uninstall + "Inno Setup 6_is1] 1\n\"InstallLocation\"=\"Q:\\\\IS\"\n"
                                       << "" << "/";
        QTest::newRow("no registration") << regHeader("win32") << "" << "/";
    }
    void findsInnoSetupFolder()
    {
        QFETCH(QString, systemReg);
        QFETCH(QString, userReg);
        QFETCH(QString, expected);
        const QString prefix = FDir.filePath(QString::fromLatin1(QTest::currentDataTag()));
        WriteTestFile(prefix + QLatin1String("/system.reg"), systemReg.toUtf8());
        WriteTestFile(prefix + QLatin1String("/user.reg"), userReg.toUtf8());
        qputenv("WINEPREFIX", prefix.toUtf8());
        const QString driveC = prefix + QLatin1String("/drive_c/");
        QCOMPARE(platform::InnoSetupDirFromRegistry(), expected == QLatin1String("/") ? expected : driveC + expected);
    }

    void missingPrefixHasNoValues()
    {
        qputenv("WINEPREFIX", FDir.filePath(QStringLiteral("no-such-prefix")).toUtf8());
        QCOMPARE(platform::InnoSetupDirFromRegistry(), QStringLiteral("/"));
        QCOMPARE(platform::GetSignTools(), QStringList());
    }

    // Writing through Wine into a private copy of a real prefix, reading the saved files.
    void signToolsRoundTripThroughWine()
    {
        const QString prefix = FDir.filePath(QStringLiteral("signtools"));
        QVERIFY(copyPrefix(testPrefix(), prefix));
        qputenv("WINEPREFIX", prefix.toUtf8());
        QCOMPARE(platform::GetSignTools(), QStringList());

        const QStringList tools{QStringLiteral("MySign=signtool sign /a $f"),
                                QStringLiteral("Quoted=\"C:\\Program Files\\sign.exe\" sign \"$f\" café 中"),
                                QStringLiteral("Third=x")};
        QCOMPARE(setSignToolsAndWait(tools), QString());
        QCOMPARE(platform::GetSignTools(), tools);

        // Fewer tools replace all of them: no stale SignTool1 or SignTool2 remains.
        QCOMPARE(setSignToolsAndWait({QStringLiteral("Only=y")}), QString());
        QCOMPARE(platform::GetSignTools(), QStringList{QStringLiteral("Only=y")});
        QVERIFY(!platform::ReadRegistryKey(TRegistryRoot::CurrentUser, kSignTools).HasValue(QStringLiteral("SignTool1")));

        QCOMPARE(setSignToolsAndWait({}), QString());
        QCOMPARE(platform::GetSignTools(), QStringList());
        QVERIFY(!platform::ReadRegistryKey(TRegistryRoot::CurrentUser, kSignTools).Exists());

        // The list ends at the first missing number.
        platform::ReplaceRegistryKey(TRegistryRoot::CurrentUser, kSignTools,
                                     {{QStringLiteral("SignTool0"), QStringLiteral("A=a")},
                                      {QStringLiteral("SignTool2"), QStringLiteral("C=c")}});
        QCOMPARE(platform::GetSignTools(), QStringList{QStringLiteral("A=a")});
        QTRY_VERIFY_WITH_TIMEOUT(!platform::RegistryWritesPending(), 180000);
        // Once the server has saved its files, they hold the change.
        QTRY_COMPARE_WITH_TIMEOUT(TWineRegistryKey::FromFile(prefix + QStringLiteral("/user.reg"), kSignTools)
                                      .StringValue(QStringLiteral("SignTool2")), QStringLiteral("C=c"), 30000);
        QCOMPARE(platform::GetSignTools(), QStringList{QStringLiteral("A=a")});
    }

    // The reg tool runs in the background: a write returns while it still runs (here held back
    // until the test opens a gate, then running the real Wine or failing), reads see the newest
    // write at once, writes are made in order, and a failed one is reported and forgotten.
    void writeReturnsWhileWineWorks_data()
    {
        QTest::addColumn<QString>("wrapper"); // what runs after the gate opens; empty: no wine on PATH
        QTest::addColumn<QString>("error");   // part of each write's error; empty when it succeeds
        const QString wine = QStandardPaths::findExecutable(QStringLiteral("wine"));
        QTest::newRow("Wine makes the change") << QStringLiteral("exec '%1' \"$@\"").arg(wine) << QString();
        QTest::newRow("the reg tool fails")
            << QStringLiteral("echo 'reg: Unable to import the registry file'; exit 5")
            << QStringLiteral("Changing the Wine registry failed: reg: Unable to import the registry file");
        QTest::newRow("Wine is missing") << QString() << QStringLiteral("Is Wine installed?");
    }
    void writeReturnsWhileWineWorks()
    {
        QFETCH(QString, wrapper);
        QFETCH(QString, error);
        const QString prefix = FDir.filePath(QStringLiteral("background-") + QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY(copyPrefix(testPrefix(), prefix));
        qputenv("WINEPREFIX", prefix.toUtf8());
        const QStringList before{QStringLiteral("Before=sign $f")};
        QCOMPARE(setSignToolsAndWait(before), QString());

        const QString bin = prefix + QStringLiteral("/bin");
        const QString gate = prefix + QStringLiteral("/gate");
        QVERIFY(QDir().mkpath(bin));
        if (!wrapper.isEmpty()) {
            WriteTestFile(bin + QStringLiteral("/wine"),
                          QStringLiteral("#!/bin/sh\nwhile [ ! -e '%1' ]; do sleep 0.05; done\n%2\n").arg(gate, wrapper).toUtf8());
            QVERIFY(QFile::setPermissions(bin + QStringLiteral("/wine"), QFile::ReadOwner | QFile::ExeOwner));
        }
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", wrapper.isEmpty() ? bin.toUtf8() : (bin + QLatin1Char(':')).toUtf8() + path);
        const auto restorePath = qScopeGuard([&] { qputenv("PATH", path); });

        QStringList errors;
        int ended = 0;
        const auto done = [&](const QString& e) {
            ++ended;
            if (!e.isEmpty())
                errors.append(e);
        };
        const QStringList first{QStringLiteral("First=sign $f")};
        const QStringList second{QStringLiteral("Second=sign $f"), QStringLiteral("More=x")};
        platform::SetSignTools(first, done);
        QCOMPARE(platform::GetSignTools(), first);
        platform::SetSignTools(second, done);
        QCOMPARE(platform::GetSignTools(), second);
        QVERIFY(platform::RegistryWritesPending());
        if (!wrapper.isEmpty()) {
            // Still running: the tool cannot end before the gate opens.
            QTest::qWait(300);
            QCOMPARE(ended, 0);
            QCOMPARE(platform::GetSignTools(), second);
        }

        WriteTestFile(gate, QByteArray());
        QTRY_COMPARE_WITH_TIMEOUT(ended, 2, 180000);
        QVERIFY(!platform::RegistryWritesPending());
        if (error.isEmpty()) {
            QCOMPARE(errors, QStringList());
            QCOMPARE(platform::GetSignTools(), second);
            QTRY_COMPARE_WITH_TIMEOUT(TWineRegistryKey::FromFile(prefix + QStringLiteral("/user.reg"), kSignTools)
                                          .StringValue(QStringLiteral("SignTool1")), QStringLiteral("More=x"), 30000);
        } else {
            QCOMPARE(errors.size(), 2);
            for (const QString& e : std::as_const(errors))
                QVERIFY2(e.contains(error), qPrintable(e));
            QCOMPARE(platform::GetSignTools(), before);
        }
    }

    // Another Wine program (the kept compiler host) keeps the Wine server running, so it saves
    // the registry files only later: a write neither waits for that nor reads back the old list,
    // and the files hold the change once the server saves them.
    void writesSeenAtOnceWhileTheServerIsKeptRunning()
    {
        const QString prefix = FDir.filePath(QStringLiteral("keptserver"));
        QVERIFY(copyPrefix(testPrefix(), prefix));
        qputenv("WINEPREFIX", prefix.toUtf8());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("WINEPREFIX"), prefix);
        const auto server = [&](const QStringList& arguments) {
            QProcess process;
            process.setProcessEnvironment(environment);
            process.start(QStringLiteral("wineserver"), arguments);
            return process.waitForFinished(60000) && process.exitCode() == 0;
        };
        QVERIFY(server({QStringLiteral("-p")})); // persistent: runs on until told to end
        const QStringList tools{QStringLiteral("Kept=sign $f")};

        QElapsedTimer timer;
        timer.start();
        QCOMPARE(setSignToolsAndWait(tools), QString());
        // Before, the write waited 15 s for a server that does not end.
        QVERIFY2(timer.elapsed() < 14000, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(platform::GetSignTools(), tools);
        QVERIFY(!TWineRegistryKey::FromFile(prefix + QStringLiteral("/user.reg"), kSignTools).Exists());
        QCOMPARE(setSignToolsAndWait({}), QString());
        QCOMPARE(platform::GetSignTools(), QStringList());
        QCOMPARE(setSignToolsAndWait(tools), QString());

        QVERIFY(server({QStringLiteral("-k")}));
        QVERIFY(server({QStringLiteral("-w")}));
        QTRY_VERIFY_WITH_TIMEOUT(TWineRegistryKey::FromFile(prefix + QStringLiteral("/user.reg"), kSignTools)
                                     .StringValue(QStringLiteral("SignTool0")) == tools.first(), 30000);
        QCOMPARE(platform::GetSignTools(), tools);
    }

    void innoSetupFolderFromARealPrefix()
    {
        const QString prefix = FDir.filePath(QStringLiteral("innosetup"));
        QVERIFY(copyPrefix(testPrefix(), prefix));
        qputenv("WINEPREFIX", prefix.toUtf8());
        QCOMPARE(platform::InnoSetupDirFromRegistry(), QStringLiteral("/"));
        const QString bundled = QStringLiteral(CORVANE_TEST_INNOSETUP_DIR);
        qputenv("CORVANE_INNOSETUP_DIR", bundled.toUtf8());
        QCOMPARE(platform::DefaultCompilerDir(), QFile::exists(bundled + QLatin1String("ISCmplr.dll")) ? bundled : QStringLiteral("/"));

        platform::ReplaceRegistryKey(TRegistryRoot::LocalMachine, kUninstall6,
                                     {{QStringLiteral("InstallLocation"), QStringLiteral("C:\\Program Files\\Inno Setup 6\\")}});
        QTRY_VERIFY_WITH_TIMEOUT(!platform::RegistryWritesPending(), 180000);
        const QString expected = platform::DriveRoot(QLatin1Char('c')) + QLatin1String("/Program Files/Inno Setup 6/");
        QCOMPARE(platform::InnoSetupDirFromRegistry(), expected);
        QCOMPARE(platform::DefaultCompilerDir(), expected);
    }
};

QTEST_GUILESS_MAIN(TestWineRegistry)
#include "test_wine_registry.moc"
