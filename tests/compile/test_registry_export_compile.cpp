// A registry export made by Wine's regedit, imported as [Registry] entries and compiled by the
// real compiler.
#include "CompileRun.h"

#include "model/RegistryImport.h"
#include "tests/Prerequisite.h"

#include <QDir>
#include <QProcess>
#include <QTest>

namespace {

const QString kKey = QStringLiteral("HKCU\\Software\\CorvaneRegImportTest");

bool Wine(const QStringList& arguments)
{
    QProcess wine;
    wine.setProcessChannelMode(QProcess::MergedChannels);
    wine.start(QStringLiteral("wine"), arguments);
    return wine.waitForFinished(120000) && wine.exitStatus() == QProcess::NormalExit && wine.exitCode() == 0;
}

bool AddValue(const QString& key, const QStringList& value)
{
    return Wine(QStringList{"reg", "add", key} + value + QStringList{"/f"});
}

} // namespace

class TestRegistryExportCompile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        const QByteArray prefix = qgetenv("CORVANE_TEST_WINEPREFIX");
        if (prefix.isEmpty())
            CORVANE_MISSING_PREREQUISITE("CORVANE_TEST_WINEPREFIX is not set; scripts/test sets it to a Wine prefix for these compiles");
        qputenv("WINEPREFIX", prefix);
        qputenv("WINEDEBUG", "-all");
    }

    void regeditExportCompiles()
    {
        const QString sub = kKey + QStringLiteral("\\Sub");
        QVERIFY(AddValue(kKey, {"/ve", "/d", "default"}));
        QVERIFY(AddValue(kKey, {"/v", "Str", "/d", "C:\\Program Files\\{x} \"q\""}));
        QVERIFY(AddValue(kKey, {"/v", "Num", "/t", "REG_DWORD", "/d", "10"}));
        QVERIFY(AddValue(sub, {"/v", "Bin", "/t", "REG_BINARY", "/d", "0102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f20"}));
        QVERIFY(AddValue(sub, {"/v", "Exp", "/t", "REG_EXPAND_SZ", "/d", "%SystemRoot%\\x"}));
        QVERIFY(AddValue(sub, {"/v", "Multi", "/t", "REG_MULTI_SZ", "/d", "a\\0b"}));
        QVERIFY(AddValue(sub, {"/v", "Q", "/t", "REG_QWORD", "/d", "5"}));
        QTemporaryDir dir;
        const QString exported = dir.filePath(QStringLiteral("export.reg"));
        const bool exportedOk = Wine({"regedit", "/e", exported, "HKEY_CURRENT_USER\\Software\\CorvaneRegImportTest"});
        Wine({"reg", "delete", kKey, "/f"});
        QVERIFY(exportedOk);
        QProcess::execute(QStringLiteral("wineserver"), {QStringLiteral("-w")});

        const TRegistryImport import = ImportRegistryFile(exported);
        QVERIFY2(import.problems.isEmpty(), qPrintable(import.problems.join('\n')));
        QStringList lines;
        for (const auto& entry : import.entries)
            lines.append(entry->AsText());
        QCOMPARE(lines.size(), 7);
        QVERIFY2(lines.contains(QStringLiteral("Root: HKCU; SubKey: Software\\CorvaneRegImportTest; ValueName: Str; "
                                               "ValueData: \"C:\\Program Files\\{{x} \"\"q\"\"\"; ValueType: string; ")),
                 qPrintable(lines.join('\n')));
        QVERIFY(lines.contains(QStringLiteral("Root: HKCU; SubKey: Software\\CorvaneRegImportTest\\Sub; ValueName: Multi; "
                                              "ValueData: a{break}b; ValueType: multisz; ")));

        const QString script = QStringLiteral("[Setup]\nAppName=Test\nAppVersion=1.0\nDefaultDirName={autopf}\\Test\n"
                                              "OutputDir=out\nPrivilegesRequired=lowest\n\n[Registry]\n")
            + lines.join('\n') + '\n';
        TCompileSetup setup;
        setup.hostCommand = {QStringLiteral(CORVANE_REAL_HOST)};
        setup.compilerDir = QStringLiteral(CORVANE_TEST_INNOSETUP_DIR);
        const TCompileRun run = CompileText(dir, script, setup);
        QVERIFY2(run.outcome == TCompileThread::TOutcome::Succeeded, qPrintable(run.messages.join('\n')));
    }
};

QTEST_GUILESS_MAIN(TestRegistryExportCompile)
#include "test_registry_export_compile.moc"
