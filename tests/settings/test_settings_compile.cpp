// A directive added on the "Other Directives" page reaches the script in a form the real compiler
// (Inno Setup's ISCmplr.dll under Wine, through the compiler host) accepts.
#include "SettingsFixture.h"

#include "tests/compile/CompileRun.h"

#include "model/InnoScript.h"
#include "settings/OtherDirectivesPage.h"
#include "settings/SettingsWriter.h"
#include "tests/Prerequisite.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTableWidget>
#include <QPushButton>
#include <QTest>

using namespace settingsfixture;

// Adds one directive through the Other Directives grid, writes the dialog's result into a script,
// and compiles that script with the real compiler, once with a value the compiler takes and once
// with a value it refuses.
class TestSettingsCompile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // The Wine prefix comes only from the environment; with none set, the prerequisite macro
        // is reached before anything else runs.
        const QByteArray prefix = qgetenv("CORVANE_TEST_WINEPREFIX");
        if (prefix.isEmpty())
            CORVANE_MISSING_PREREQUISITE("CORVANE_TEST_WINEPREFIX is not set; scripts/test sets it to a Wine prefix for these compiles");
        // WINEPREFIX is set for this process, so the compiler host started later inherits it.
        qputenv("WINEPREFIX", prefix);
        // The compiler DLL must already be in the test compiler folder; this test installs
        // nothing.
        QVERIFY2(QFile::exists(QDir(QStringLiteral(CORVANE_TEST_INNOSETUP_DIR)).filePath("ISCmplr.dll")), "run scripts/setup first");
    }

    void addedDirectiveCompiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("compiles");
        QTest::newRow("WizardStyle=modern") << "WizardStyle" << "modern" << true;
        // The compiler does see the line: a value it does not know fails the compile.
        QTest::newRow("WizardStyle=fancy") << "WizardStyle" << "fancy" << false;
    }
    void addedDirectiveCompiles()
    {
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(bool, compiles);
        TInnoScript script;
        script.SetText(QStringLiteral("[Setup]\r\nAppName=Test\r\nAppVersion=1.0\r\nDefaultDirName={autopf}\\Test\r\n"
                                      "OutputDir=out\r\n"));
        QStringList setup;
        script.SectionStrings(QStringLiteral("[setup]"), setup);
        // The script is passed so that the dialog knows the document these lines come from.
        auto dialog = Open(setup, {}, &script);
        TOtherDirectivesPage* page = dialog->OtherDirectives;
        page->btnAddDirective->click();
        // btnAddDirective appends an empty row, so the last row is the new one; column 0 takes the
        // name and column 1 the value.
        const int row = page->gridOtherDirectives->rowCount() - 1;
        page->gridOtherDirectives->item(row, 0)->setText(name);
        page->gridOtherDirectives->item(row, 1)->setText(value);
        // OK is accepted for both rows: the dialog does not judge the WizardStyle value, only the
        // compiler does.
        QVERIFY(PressOk(*dialog));
        WriteSettingsSections(script, dialog->CurrentSettings(), dialog->CorvaneSettings());
        // The directive must stand as a whole line with CR LF on both sides, e.g.
        // "\r\nWizardStyle=fancy\r\n".
        QVERIFY(script.Text().contains(QStringLiteral("\r\n%1=%2\r\n").arg(name, value)));

        QTemporaryDir dir;
        TCompileSetup compile;
        compile.hostCommand = {QStringLiteral(CORVANE_REAL_HOST)};
        compile.compilerDir = QStringLiteral(CORVANE_TEST_INNOSETUP_DIR);
        const TCompileRun run = CompileText(dir, script.Text(), compile);
        // A message starting "EXE=" names the built setup file, and the checks below rely on that
        // prefix.
        const QStringList exe = run.messages.filter(QRegularExpression(QStringLiteral("^EXE=")));
        if (compiles) {
            QVERIFY2(exe.size() == 1, qPrintable(run.messages.join(QLatin1Char('\n'))));
            // mid(4) drops the four characters of "EXE=", which leaves the path of the built file.
            QVERIFY(QFile::exists(exe[0].mid(4)));
            QCOMPARE(run.outcome, TCompileThread::TOutcome::Succeeded);
        } else {
            QVERIFY(exe.isEmpty());
            // The error must name WizardStyle, so a compile that failed for some other reason does
            // not pass as the expected one.
            QVERIFY2(!run.messages.filter(QRegularExpression(QStringLiteral("^ERROR\\|.*WizardStyle"))).isEmpty(),
                     qPrintable(run.messages.join(QLatin1Char('\n'))));
            QCOMPARE(run.outcome, TCompileThread::TOutcome::CompileFailed);
        }
    }
};

QTEST_MAIN(TestSettingsCompile)
#include "test_settings_compile.moc"
