// The compiler's rules for the values the dialogs and imports write. Every row was tried with the
// real Inno Setup 6.4.1 compiler: "accepted" rows compile, the others stop the compile.
#include "model/CompilerRules.h"

#include <QTest>

using namespace compiler_rules;

class TestCompilerRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void literalBraces()
    {
        QCOMPARE(LiteralInConstants(QStringLiteral("Hello {world}")), QStringLiteral("Hello {{world}"));
        QCOMPARE(LiteralInConstants(QStringLiteral("{app}\\{{x}")), QStringLiteral("{{app}\\{{{{x}"));
        QCOMPARE(LiteralInConstants(QStringLiteral("plain")), QStringLiteral("plain"));
    }

    void versionNumbers_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("major.minor") << "6.1" << true;
        QTest::newRow("major alone") << "10" << true;
        QTest::newRow("build") << "6.1.7601" << true;
        QTest::newRow("service pack") << "6.1sp1" << true;
        QTest::newRow("service pack in capitals") << "6.1SP1" << true;
        QTest::newRow("build and service pack") << "6.1.7601sp1" << true;
        QTest::newRow("largest of each part") << "127.99.65535sp255" << true;
        QTest::newRow("blanks around") << " 6.2 " << true;
        QTest::newRow("major too large") << "128.0" << false;
        QTest::newRow("minor too large") << "6.100" << false;
        QTest::newRow("build too large") << "6.1.65536" << false;
        QTest::newRow("service pack too large") << "6.1sp256" << false;
        QTest::newRow("service pack without number") << "6.1sp" << false;
        QTest::newRow("blank before sp") << "6.1 sp1" << false;
        QTest::newRow("four parts") << "6.1.2.3" << false;
        QTest::newRow("trailing dot") << "6." << false;
        QTest::newRow("leading dot") << ".1" << false;
        QTest::newRow("negative") << "-1" << false;
        QTest::newRow("words") << "Windows 7" << false;
    }
    void versionNumbers()
    {
        QFETCH(QString, value);
        QFETCH(bool, accepted);
        const QString problem = VersionNumberProblem(value, QStringLiteral("MinVersion"));
        QVERIFY2(problem.isEmpty() == accepted, qPrintable(problem));
        if (!accepted)
            QVERIFY(problem.contains(value.trimmed()));
    }

    void names_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accepted");
        const int type = int(TNameKind::Type), component = int(TNameKind::Component), task = int(TNameKind::Task),
                  language = int(TNameKind::Language), message = int(TNameKind::CustomMessage);
        QTest::newRow("component identifier") << component << "main_1" << true;
        QTest::newRow("component below another") << component << "main\\help" << true;
        QTest::newRow("component starting with _") << component << "_x" << true;
        QTest::newRow("component starting with a digit") << component << "1ab" << false;
        QTest::newRow("component with a blank") << component << "a b" << false;
        QTest::newRow("component with =") << component << "a=b" << false;
        QTest::newRow("component with ;") << component << "a;b" << false;
        QTest::newRow("component with a quote") << component << "a\"b" << false;
        QTest::newRow("component with a dash") << component << "a-b" << false;
        QTest::newRow("component with a dot") << component << "a.b" << false;
        QTest::newRow("component with a leading backslash") << component << "\\ab" << false;
        QTest::newRow("component with a trailing backslash") << component << "ab\\" << false;
        QTest::newRow("component with an accent") << component << "caf\u00e9" << false;
        QTest::newRow("task below another") << task << "icons\\desktop" << true;
        QTest::newRow("task with a blank") << task << "desktop icon" << false;
        QTest::newRow("language") << language << "en_GB" << true;
        QTest::newRow("language below another") << language << "a\\b" << false;
        QTest::newRow("language with a dash") << language << "pt-br" << false;
        QTest::newRow("message") << message << "Greeting2" << true;
        QTest::newRow("message starting with a digit") << message << "1Hello" << false;
        QTest::newRow("message with a dot") << message << "Hel.lo" << false;
        QTest::newRow("message with a blank") << message << "Hel lo" << false;
        // A type is named in the components' Types lists, which blanks and ";" split.
        QTest::newRow("type with a dash") << type << "a-b" << true;
        QTest::newRow("type starting with a digit") << type << "1ab" << true;
        QTest::newRow("type with a blank") << type << "full install" << false;
        QTest::newRow("type with ;") << type << "a;b" << false;
        QTest::newRow("type with =") << type << "a=b" << false;
        QTest::newRow("type with a quote") << type << "a\"b" << false;
        QTest::newRow("empty: the dialogs ask for it") << component << "" << true;
    }
    void names()
    {
        QFETCH(int, kind);
        QFETCH(QString, name);
        QFETCH(bool, accepted);
        const QString problem = NameProblem(TNameKind(kind), name);
        QVERIFY2(problem.isEmpty() == accepted, qPrintable(problem));
        if (!accepted)
            QVERIFY(problem.contains(name));
    }

    void registryNumbers_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("data");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("dword decimal") << "dword" << "12" << true;
        QTest::newRow("dword negative") << "DWord" << "-1" << true;
        QTest::newRow("dword $hex") << "dword" << "$FFFFFFFF" << true;
        QTest::newRow("dword 0x hex") << "dword" << "0X1f" << true;
        QTest::newRow("dword with a sign") << "dword" << "+5" << true;
        QTest::newRow("dword a constant") << "dword" << "{app}" << true;
        QTest::newRow("dword Int64 limit") << "dword" << "-9223372036854775808" << true;
        QTest::newRow("dword past Int64") << "dword" << "9223372036854775808" << false;
        QTest::newRow("dword text") << "dword" << "abc" << false;
        QTest::newRow("dword empty") << "dword" << "" << false;
        QTest::newRow("dword $ alone") << "dword" << "$" << false;
        QTest::newRow("dword exponent") << "dword" << "1e3" << false;
        QTest::newRow("dword text before a constant") << "dword" << "a{app}" << false;
        QTest::newRow("qword largest") << "qword" << "18446744073709551615" << true;
        QTest::newRow("qword $hex") << "qword" << "$10" << true;
        QTest::newRow("qword past the largest") << "qword" << "18446744073709551616" << false;
        QTest::newRow("qword negative") << "qword" << "-1" << false;
        QTest::newRow("qword 0x hex") << "qword" << "0x10" << false;
        QTest::newRow("qword with a sign") << "qword" << "+5" << false;
        QTest::newRow("string is any text") << "string" << "abc" << true;
    }
    void registryNumbers()
    {
        QFETCH(QString, type);
        QFETCH(QString, data);
        QFETCH(bool, accepted);
        const QString problem = RegistryNumberProblem(type, data);
        QVERIFY2(problem.isEmpty() == accepted, qPrintable(problem));
    }

    void byteCounts_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("decimal") << "100" << true;
        QTest::newRow("$hex") << "$10" << true;
        QTest::newRow("past 2^32") << "99999999999" << true;
        QTest::newRow("negative") << "-1" << false;
        QTest::newRow("fraction") << "1.5" << false;
        QTest::newRow("past Int64") << "99999999999999999999" << false;
        QTest::newRow("words") << "1 MB" << false;
    }
    void byteCounts()
    {
        QFETCH(QString, value);
        QFETCH(bool, accepted);
        QCOMPARE(ByteCountProblem(value, QStringLiteral("Extra disk space required")).isEmpty(), accepted);
    }
};

QTEST_MAIN(TestCompilerRules)
#include "test_compiler_rules.moc"
