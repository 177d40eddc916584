// The help topic of the word at a place in a script line, against the test compiler's own help
// file: each kind of word finds its page, and a word the help does not document finds none.
#include "catalogue/HelpFile.h"
#include "catalogue/HelpTopic.h"
#include "tests/Prerequisite.h"

#include <QFile>
#include <QTest>

class TestHelpTopic : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void wordFindsItsPage_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("page");
        QTest::newRow("section header") << "[Files]" << 2 << "Files" << "/topic_filessection.htm";
        QTest::newRow("[Setup] directive") << "WizardStyle=modern" << 0 << "Setup" << "/topic_setup_wizardstyle.htm";
        QTest::newRow("[Setup] value: its directive's section") << "WizardStyle=modern" << 14 << "Setup" << "/topic_setupsection.htm";
        QTest::newRow("[LangOptions] directive") << "LanguageName=English" << 3 << "LangOptions" << "/topic_langoptionssection.htm";
        QTest::newRow("parameter of an entry") << "Name: \"{group}\\App\"; Filename: \"{app}\\a.exe\"" << 22 << "Icons"
                                               << "/topic_iconssection.htm";
        QTest::newRow("constant") << "DestDir: \"{app}\\bin\"" << 12 << "Files" << "/topic_consts.htm";
        QTest::newRow("support function") << "  if FileExists(Name) then" << 6 << "Code" << "/topic_isxfunc_fileexists.htm";
        QTest::newRow("event function") << "function InitializeSetup(): Boolean;" << 12 << "Code" << "/topic_scriptevents.htm";
        QTest::newRow("support class") << "  Button: TButton;" << 11 << "Code" << "/topic_scriptclasses.htm";
        QTest::newRow("preprocessor directive") << "#define AppName \"x\"" << 2 << "" << "/topic_define.htm";
        QTest::newRow("preprocessor function inline") << "AppVersion={#GetVersionNumbersString(\"a.exe\")}" << 16 << "Setup"
                                                      << "/topic_getversionnumbersstring.htm";
        QTest::newRow("a routine of the script's own") << "  MyOwnRoutine(1);" << 5 << "Code" << "";
        QTest::newRow("no word at the caret") << "AppName = x" << 9 << "Setup" << "";
        QTest::newRow("past the line's end") << "" << 9 << "Setup" << "";
    }
    void wordFindsItsPage()
    {
        QFETCH(QString, line);
        QFETCH(int, column);
        QFETCH(QString, section);
        QFETCH(QString, page);
        const QString file = QStringLiteral(CORVANE_TEST_INNOSETUP_DIR "/ISetup.chm");
        if (!QFile::exists(file))
            CORVANE_MISSING_PREREQUISITE("the Inno Setup help file of the test compiler (scripts/setup installs it)");
        const THelpFile help(file);
        QVERIFY(help.IsOpen());
        QCOMPARE(HelpTopicAt(help, line, column, section), page);
    }
};

QTEST_GUILESS_MAIN(TestHelpTopic)
#include "test_help_topic.moc"
