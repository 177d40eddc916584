// The program's own sections: the import of old "[_Corvane]" settings, the settings values, and
// the compile actions' flag words.
#include "model/InnoScript.h"
#include "ScriptLinesText.h"
#include "model/LegacySettings.h"

#include <QTemporaryDir>
#include <QTest>

class TestLegacySettings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row gives the key lines placed inside the legacy section and the lines expected under
    // the new settings section. The append flag is inverted into LogFileOverwrite: 0 gives true,
    // while 1, a non-number or an absent key all give false. LogFile is carried over only when
    // present and is written before the overwrite flag.
    void imports_data()
    {
        QTest::addColumn<QString>("legacy");
        QTest::addColumn<QStringList>("settings");
        QTest::newRow("append off, log file")
            << lines({"LogFileAppend=0", "LogFile=c:\\build.log"})
            << QStringList{"LogFile=c:\\build.log", "LogFileOverwrite=true"};
        QTest::newRow("append on, no log file") << lines({"LogFileAppend=1"}) << QStringList{"LogFileOverwrite=false"};
        QTest::newRow("append not a number counts as on") << lines({"LogFileAppend=no"}) << QStringList{"LogFileOverwrite=false"};
        QTest::newRow("append absent counts as on") << lines({"LogFile=a.log"})
                                                    << QStringList{"LogFile=a.log", "LogFileOverwrite=false"};
        // Keys are matched in any letter case and with spaces around them, "0x0" reads as zero,
        // and the quoted path keeps its quotes but loses the outer spaces.
        QTest::newRow("hexadecimal zero, spaces, key case")
            << lines({" logfileappend = 0x0 ", "LOGFILE= \"d:\\my log.txt\" "})
            << QStringList{"LogFile=\"d:\\my log.txt\"", "LogFileOverwrite=true"};
    }
    // Runs once per row of imports_data, which Qt Test pairs with this slot by its _data suffix.
    void imports()
    {
        QFETCH(QString, legacy);
        QFETCH(QStringList, settings);
        TInnoScript script;
        // The legacy section sits between [Setup] and [Files], so the expected list also shows
        // that the new section goes to the end of the script rather than beside the old one.
        script.SetText(lines({"[Setup]", "AppName=x", "", "[_Corvane]"}) + legacy + lines({"", "[Files]", "Source: a; DestDir: {app}"}));
        // SetText marks the script changed; clearing the flag here lets the Changed() check below
        // prove that the import itself sets it.
        script.SetChanged(false);
        // The expected result is this snapshot plus the appended block, so the import may not
        // alter or remove any line that was already there.
        const QStringList before = script.Script().toStringList();
        QVERIFY(ImportLegacySettings(script));
        // Appended at the end after a blank line, followed by one; "[_Corvane]" stays.
        const QStringList expected = before + QStringList{"", "[Corvane_Settings]"} + settings + QStringList{""};
        QCOMPARE(script.Script().toStringList(), expected);
        QVERIFY(script.Changed());
    }

    // Once the settings section exists, the import reports false both on the same script and after
    // a save and reload. The reloaded script reads LogFile from the new section.
    void importsOnce()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.iss"));
        TInnoScript script;
        script.SetText(lines({"[_Corvane]", "LogFileAppend=0", "LogFile=c:\\build.log"}));
        QVERIFY(ImportLegacySettings(script));
        QVERIFY(!ImportLegacySettings(script));
        script.SaveToFile(path);

        TInnoScript reopened;
        reopened.LoadFromFile(path);
        QVERIFY(!ImportLegacySettings(reopened));
        QCOMPARE(reopened.GetSettingsValue(QStringLiteral("LogFile")), QStringLiteral("c:\\build.log"));
    }

    // When both the legacy and the settings section are present, the import returns false and
    // changes neither the text nor the changed flag. A script with no legacy section also returns
    // false.
    void scriptWithBothSectionsIsLeftAlone()
    {
        TInnoScript script;
        const QString text = lines({"[_Corvane]", "LogFileAppend=0", "[Corvane_Settings]", "LogFileOverwrite=false"});
        script.SetText(text);
        script.SetChanged(false);
        QVERIFY(!ImportLegacySettings(script));
        QCOMPARE(script.Text(), text);
        QVERIFY(!script.Changed());

        TInnoScript plain;
        plain.SetText(lines({"[Setup]", "AppName=x"}));
        QVERIFY(!ImportLegacySettings(plain));
    }

    // Key lookups ignore letter case, and both getters read the settings section here. "TRUE "
    // comes back trimmed but keeps its case, so the comparisons lower it first.
    void settingsValues()
    {
        TInnoScript script;
        script.SetText(lines({"[Corvane_Settings]", "UseRelativePaths=TRUE ", "LogFileOverwrite=False"}));
        // The main window takes the value trimmed and in lower case.
        QCOMPARE(script.GetScriptValue(QStringLiteral("userelativepaths")).toLower(), QStringLiteral("true"));
        QCOMPARE(script.GetSettingsValue(QStringLiteral("LOGFILEOVERWRITE")).toLower(), QStringLiteral("false"));

        // Replacing one key through the bracketed section name leaves the other key's stored value
        // untouched, including its capital letter.
        script.SetSetupValue(QStringLiteral("[Corvane_Settings]"), QStringLiteral("UseRelativePaths"), QStringLiteral("false"));
        QCOMPARE(script.GetScriptValue(QStringLiteral("UseRelativePaths")), QStringLiteral("false"));
        QCOMPARE(script.GetSettingsValue(QStringLiteral("LogFileOverwrite")), QStringLiteral("False"));
    }

    // The flag test is case-insensitive against the space-separated word list, while Flags() still
    // returns the raw text. Refresh runs before Count so the list is built from the text just set.
    void compileActionFlagsIgnoreCase()
    {
        TInnoScript script;
        script.SetText(lines({"[Corvane_PreCompile]", "Name: sign.sh; Flags: runminimized abortonerror"}));
        script.PreCompileActions().Refresh();
        QCOMPARE(script.PreCompileActions().Count(), 1);
        const auto* action = script.PreCompileActions().Items(0);
        QVERIFY(action->HasDelimitedProperty(QStringLiteral("Flags"), QStringLiteral("AbortOnError")));
        QVERIFY(!action->HasDelimitedProperty(QStringLiteral("Flags"), QStringLiteral("CmdPrompt")));
        QVERIFY(action->Flags().toLower().contains(QLatin1String("runminimized")));
    }
};

// Generates a main() that runs every slot without a GUI application; the .moc include supplies the
// meta-object code that Q_OBJECT needs for a class declared in a .cpp.
QTEST_GUILESS_MAIN(TestLegacySettings)
#include "test_legacy_settings.moc"
