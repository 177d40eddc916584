// Completion, call tips and hover texts from the catalogue of the real compiler's help file and
// the script's own names.
#include "assist/ScriptAssist.h"
#include "catalogue/CatalogueCache.h"
#include "catalogue/LanguageCatalogue.h"
#include "model/InnoScript.h"
#include "tests/Prerequisite.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A script whose lines hold a caret mark "|": the text without it, and where it stood.
struct TMarkedScript {
    TInnoScript script;
    int line = -1;
    int column = -1;

    explicit TMarkedScript(const QString& marked)
    {
        QString text = marked;
        const int at = text.indexOf(QLatin1Char('|'));
        line = int(text.left(at).count(QLatin1Char('\n')));
        column = at - (text.lastIndexOf(QLatin1Char('\n'), at - 1) + 1);
        text.remove(at, 1);
        script.SetText(text);
    }

    TAssistText Text(bool codeOnly = false) const
    {
        TAssistText text = AssistTextOf(script.Script());
        text.codeOnly = codeOnly;
        return text;
    }
};

const char* const kScript = R"([Setup]
AppName=Demo

[Types]
Name: full; Description: Full

[Components]
Name: main; Description: Main files; Types: full
Name: help; Description: Help

[Tasks]
Name: desktopicon; Description: Icon

[CustomMessages]
LaunchProgram=Launch

[Code]
function IsUpgrade: Boolean;
begin
  Result := False;
end;

procedure Prepare;
begin
end;
)";

} // namespace

class TestScriptAssist : public QObject {
    Q_OBJECT

    QTemporaryDir FCache;
    TLanguageCatalogue FCatalogue;

    // The test script with a line put before [Code] (a line of the [Files] section) or into it.
    static QString WithLine(const QString& line, bool inCode = false)
    {
        QString text = QString::fromUtf8(kScript);
        if (inCode)
            return text + QStringLiteral("\nprocedure Use;\nvar\n  S: TStringList;\nbegin\n") + line + QStringLiteral("\nend;\n");
        return text.replace(QStringLiteral("[Code]"), QStringLiteral("[Files]\n") + line + QStringLiteral("\n\n[Code]"));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        const QString compiler = QStringLiteral(CORVANE_TEST_INNOSETUP_DIR);
        if (!QFile::exists(TCatalogueCache::HelpFileOf(compiler)))
            CORVANE_MISSING_PREREQUISITE("the Inno Setup help file of the test compiler (scripts/setup installs it)");
        FCatalogue = TCatalogueCache(FCache.path()).Load(compiler);
        QVERIFY(FCatalogue.IsComplete());
    }

    void completes_data()
    {
        QTest::addColumn<QString>("marked");
        QTest::addColumn<bool>("codeOnly");
        QTest::addColumn<QStringList>("expected"); // each among the items
        QTest::addColumn<QString>("absent");        // not among them
        QTest::addColumn<int>("replacedLength");    // characters the chosen item replaces

        const auto script = [](const QString& line, bool inCode = false) { return WithLine(line, inCode); };
        QTest::newRow("section names") << QStringLiteral("[Fi|") << false << QStringList{"Files", "Icons", "Code"}
                                       << QString() << 2;
        QTest::newRow("directives") << QString::fromUtf8(kScript).replace("AppName=Demo", "AppName=Demo\nCompr|")
                                    << false << QStringList{"Compression", "AppVersion"} << "ignoreversion" << 5;
        QTest::newRow("directive values") << QString::fromUtf8(kScript).replace("AppName=Demo", "AppName=Demo\nCompression=lz|")
                                          << false << QStringList{"lzma2", "zip"} << QString() << 2;
        QTest::newRow("parameter names") << script("Source: a.txt; Dest|") << false
                                         << QStringList{"DestDir", "Flags", "Components"} << "Compression" << 4;
        QTest::newRow("flags") << script("Source: a.txt; DestDir: {app}; Flags: ignoreversion re|") << false
                               << QStringList{"ignoreversion", "restartreplace"} << "Compression" << 2;
        QTest::newRow("own components") << script("Source: a.txt; DestDir: {app}; Components: m|") << false
                                        << QStringList{"main", "help"} << "full" << 1;
        QTest::newRow("own tasks") << script("Source: a.txt; DestDir: {app}; Tasks: |") << false
                                   << QStringList{"desktopicon"} << "main" << 0;
        QTest::newRow("check functions") << script("Source: a.txt; DestDir: {app}; Check: Is|") << false
                                         << QStringList{"IsUpgrade"} << "Prepare" << 2;
        QTest::newRow("install procedures") << script("Source: a.txt; DestDir: {app}; AfterInstall: |") << false
                                            << QStringList{"Prepare"} << "IsUpgrade" << 0;
        QTest::newRow("constants") << script("Source: a.txt; DestDir: {au|") << false
                                   << QStringList{"app", "autopf", "cm:"} << QString() << 2;
        QTest::newRow("custom messages") << script("Source: a.txt; DestDir: {app}; Description: {cm:La|") << false
                                         << QStringList{"LaunchProgram"} << "app" << 2;
        QTest::newRow("preprocessor directives") << QStringLiteral("#inc|") << false << QStringList{"include", "define"}
                                                 << QString() << 3;
        QTest::newRow("support functions") << script("  MsgB|", true) << false << QStringList{"MsgBox", "IsUpgrade"}
                                           << QString() << 4;
        QTest::newRow("class members") << script("  S.|", true) << false << QStringList{"Add", "Count"}
                                       << "MsgBox" << 0;
        QTest::newRow("the [Code] editor's own lines") << QStringLiteral("procedure A;\nbegin\n  Expand|\nend;") << true
                                                       << QStringList{"ExpandConstant"} << QString() << 6;
        QTest::newRow("nothing in a comment") << script("; Source: a.txt; Dest|") << false << QStringList{}
                                              << "DestDir" << 0;
    }

    void completes()
    {
        QFETCH(QString, marked);
        QFETCH(bool, codeOnly);
        QFETCH(QStringList, expected);
        QFETCH(QString, absent);
        QFETCH(int, replacedLength);
        const TMarkedScript script(marked);
        const TCompletion completion = TScriptAssist(FCatalogue).Complete(script.Text(codeOnly), script.line, script.column);
        for (const QString& item : expected)
            QVERIFY2(completion.items.contains(item, Qt::CaseInsensitive),
                     qPrintable(item + QStringLiteral(" not in ") + completion.items.mid(0, 30).join(QLatin1Char(' '))));
        if (!absent.isEmpty())
            QVERIFY2(!completion.items.contains(absent, Qt::CaseInsensitive), qPrintable(absent));
        if (expected.isEmpty())
            QVERIFY(completion.IsEmpty());
        else
            QCOMPARE(script.column - completion.start, replacedLength);
    }

    void callTips_data()
    {
        QTest::addColumn<QString>("marked");
        QTest::addColumn<QString>("prototypeStart");
        QTest::addColumn<QString>("highlighted");
        QTest::newRow("first argument") << WithLine("  MsgBox(|", true) << "function MsgBox(" << "const Text: String";
        QTest::newRow("second argument") << WithLine("  MsgBox('Hi', |", true) << "function MsgBox(" << "const Typ: TMsgBoxType";
        QTest::newRow("nested call inside") << WithLine("  MsgBox(ExpandConstant(|", true) << "function ExpandConstant(" << "const S: String";
        QTest::newRow("own routine") << WithLine("  IsUpgrade(|", true) << "function IsUpgrade" << QString();
    }

    void callTips()
    {
        QFETCH(QString, marked);
        QFETCH(QString, prototypeStart);
        QFETCH(QString, highlighted);
        const TMarkedScript script(marked);
        const TCallTip tip = TScriptAssist(FCatalogue).CallTip(script.Text(), script.line, script.column);
        QVERIFY2(tip.text.startsWith(prototypeStart, Qt::CaseInsensitive), qPrintable(tip.text));
        if (!highlighted.isEmpty())
            QCOMPARE(tip.text.mid(tip.highlightStart, tip.highlightEnd - tip.highlightStart).trimmed(), highlighted);
    }

    void hover_data()
    {
        QTest::addColumn<QString>("marked");
        QTest::addColumn<QString>("contains");
        QTest::newRow("support function") << WithLine("  Ms|gBox('Hi', mbInformation, MB_OK);", true) << "function MsgBox(";
        QTest::newRow("directive") << QString::fromUtf8(kScript).replace("AppName=Demo", "AppName=Demo\nCompre|ssion=zip")
                                   << "Compression";
        QTest::newRow("constant") << WithLine("Source: a.txt; DestDir: {a|utopf}") << "{autopf}";
        QTest::newRow("own routine") << WithLine("  IsUp|grade;", true) << "function IsUpgrade: Boolean;";
        QTest::newRow("plain text") << WithLine("  Res|ult := 1;", true) << QString();
    }

    void hover()
    {
        QFETCH(QString, marked);
        QFETCH(QString, contains);
        const TMarkedScript script(marked);
        const QString text = TScriptAssist(FCatalogue).Hover(script.Text(), script.line, script.column);
        if (contains.isEmpty())
            QVERIFY2(text.isEmpty(), qPrintable(text));
        else
            QVERIFY2(text.contains(contains), qPrintable(text));
    }
};

QTEST_GUILESS_MAIN(TestScriptAssist)
#include "test_script_assist.moc"
