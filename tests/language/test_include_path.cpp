// #include arguments resolved to files: taken as they are when they name a file, otherwise
// evaluated as the generated program, which succeeds and fails as that program would.
#include "language/IncludePath.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestIncludePath : public QObject {
    Q_OBJECT
private:
    // Holds every path the test uses, so nothing is written outside it; QTemporaryDir removes the
    // folder when the test object is destroyed.
    QTemporaryDir FDir;
    QString FScriptDir;  // the script's folder, no trailing separator
    QString FCompiler;   // the compiler folder, with its separator

private Q_SLOTS:
    void initTestCase()
    {
        // The blank in "my scripts" makes the unquoted and quoted rows work on a path that has a
        // space in it.
        FScriptDir = FDir.filePath(QStringLiteral("my scripts"));
        QDir().mkpath(FScriptDir);
        // The file is only created, never written, because the first row just needs an existing
        // file, which must come back unchanged. The QFile closes when it goes out of scope.
        QFile inc(FScriptDir + QLatin1String("/inc.iss"));
        QVERIFY(inc.open(QIODevice::WriteOnly));
        // The trailing '/' lets the expected values join "%" straight to a file name, for example
        // "%ISPP.chm" becomes the compiler folder followed by ISPP.chm.
        FCompiler = FDir.filePath(QStringLiteral("inno")) + QLatin1Char('/');
        // The drive-letter row relies on this prefix: 'C:\inc\' + 'a.iss' maps to
        // prefix/drive_c/inc/a.iss under the temporary folder.
        qputenv("WINEPREFIX", FDir.filePath(QStringLiteral("prefix")).toUtf8());
    }

    void resolves_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("expected"); // "@" stands for the script's folder, "%" for the compiler's
        const QString inc = FScriptDir + QLatin1String("/inc.iss");
        QTest::newRow("existing file without quotes is taken as it is") << inc << inc;
        QTest::newRow("quoted full path loses its quotes") << "\"@/inc.iss\"" << "@/inc.iss";
        QTest::newRow("quoted path of a missing file is evaluated all the same") << "\"@/none.iss\"" << "@/none.iss";
        QTest::newRow("AddBackslash of SourcePath joined with a file name")
            << "AddBackslash(SourcePath) + \"inc.iss\"" << "@/inc.iss";
        QTest::newRow("names in any case, empty parentheses, nested parentheses")
            << "addbackslash(SOURCEPATH()) + ((\"in\") + 'c.iss')" << "@/inc.iss";
        QTest::newRow("sourcepath reference in capitals") << "\"{#SOURCEPATH}/inc.iss\"" << "@/inc.iss";
        QTest::newRow("compilerpath reference") << "\"{#CompilerPath}/Default.isl\"" << "%Default.isl";
        QTest::newRow("CompilerPath as stored") << "CompilerPath + \"ISPP.chm\"" << "%ISPP.chm";
        QTest::newRow("doubled single quote") << "'it''s.iss'" << "@/it's.iss";
        QTest::newRow("apostrophe inside a double-quoted path") << "\"@/o'neil/it's.iss\"" << "@/o'neil/it's.iss";
        QTest::newRow("Windows path with a drive letter becomes a host path")
            << "'C:\\inc\\' + 'a.iss'" << QDir::cleanPath(FDir.filePath(QStringLiteral("prefix/drive_c/inc/a.iss")));
        QTest::newRow("relative Windows path is below the script's folder") << "'sub\\b.iss'" << "@/sub/b.iss";
        QTest::newRow("comment inside the expression") << "SourcePath { the folder } + 'x.iss'" << "@/x.iss";
        // In every failing row the expected value is the argument itself: a program that does not
        // compile or run leaves the argument as it was.
        QTest::newRow("other define is a comment, the program fails") << "{#MyDir} + \"x.iss\"" << "{#MyDir} + \"x.iss\"";
        QTest::newRow("unknown function") << "ExtractFilePath(\"a\")" << "ExtractFilePath(\"a\")";
        QTest::newRow("unbalanced quote") << "\"abc" << "\"abc";
        QTest::newRow("unbalanced parenthesis") << "(\"abc\"" << "(\"abc\"";
        QTest::newRow("line comment eats the end of the call") << "'a' // c" << "'a' // c";
        QTest::newRow("wrong number of parameters") << "AddBackslash('a', 'b')" << "AddBackslash('a', 'b')";
        QTest::newRow("procedure used as a value") << "EvaluateIncludes('a')" << "EvaluateIncludes('a')";
        QTest::newRow("number is not a string") << "'a' + 1" << "'a' + 1";
        QTest::newRow("empty result gives the argument") << "\"\"" << "\"\"";
        // The string is 100000 '(' characters, then 'a', then 100000 ')' characters. If it
        // evaluated it would give "@/a", so the expected unchanged argument means the evaluation
        // fails and returns instead of running out of stack.
        const QString deep = QString(100000, QLatin1Char('(')) + QLatin1String("'a'") + QString(100000, QLatin1Char(')'));
        QTest::newRow("a hundred thousand parentheses") << deep << deep;
        const QString unterminated = QLatin1Char('"') + QString(1000000, QLatin1Char('a'));
        QTest::newRow("a million characters, unterminated") << unterminated << unterminated;
        // A successful relative result is joined to the script's folder: the literal of a million
        // 'a' characters comes back as "<script folder>/aaa…".
        QTest::newRow("a million characters in a literal")
            << "\"" + QString(1000000, QLatin1Char('a')) + "\"" << "@/" + QString(1000000, QLatin1Char('a'));
    }
    void resolves()
    {
        QFETCH(QString, argument);
        QFETCH(QString, expected);
        // '@' is replaced in both columns, but '%' only in the expected one, because arguments
        // reach the compiler folder through CompilerPath instead.
        argument.replace(QLatin1Char('@'), FScriptDir);
        expected.replace(QLatin1Char('@'), FScriptDir).replace(QLatin1Char('%'), FCompiler);
        // main.iss is never created; only its folder feeds SourcePath and relative results.
        const TIncludeContext context{FScriptDir + QLatin1String("/main.iss"), FCompiler};
        QCOMPARE(ResolveIncludePath(argument, context), expected);
    }

    // EvaluateIncludesPath gives the program's raw result, without the host-path step that
    // ResolveIncludePath applies. That is why 'C:\inc\' keeps its backslashes here, while the
    // resolves rows map it into the prefix.
    void evaluationItself_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("expected");
        QTest::newRow("SetupSetting does not read [Setup], it adds a separator")
            << "SetupSetting(\"AppName\")" << "AppName/";
        QTest::newRow("AddBackslash keeps a trailing slash") << "AddBackslash('/x/')" << "/x/";
        QTest::newRow("AddBackslash keeps a trailing backslash") << "AddBackslash('C:\\inc\\')" << "C:\\inc\\";
    }
    void evaluationItself()
    {
        QFETCH(QString, argument);
        QFETCH(QString, expected);
        const TIncludeContext context{FScriptDir + QLatin1String("/main.iss"), FCompiler};
        QCOMPARE(EvaluateIncludesPath(argument, context), expected);
    }

    // A default context has no script file name, so SourcePath falls back to the process's current
    // folder with a separator added.
    void sourcePathWithoutFileName()
    {
        // Without a file name SourcePath is the current folder.
        QCOMPARE(EvaluateIncludesPath(QStringLiteral("SourcePath"), TIncludeContext{}), QDir::currentPath() + QLatin1Char('/'));
    }

    // The optional log receives the messages of compiling and running the generated program, in
    // the order they occur.
    void diagnostics()
    {
        const TIncludeContext context{FScriptDir + QLatin1String("/main.iss"), FCompiler};
        QStringList log;
        ResolveIncludePath(FScriptDir + QLatin1String("/inc.iss"), context, &log);
        QVERIFY(log.isEmpty()); // an existing file runs nothing

        ResolveIncludePath(QStringLiteral("\"a.iss\""), context, &log);
        QCOMPARE(log, QStringList({"Compiled succesfully", "Succesfully executed"}));

        // Cleared so that the comparison below sees only the messages of the failing call.
        log.clear();
        // The reported position (3:18) belongs to the generated program, not to the one-line
        // argument, and the identifier appears in lower case.
        ResolveIncludePath(QStringLiteral("Foo + 'a'"), context, &log);
        QCOMPARE(log, QStringList({"Compiler: [Error] (3:18): Unknown identifier 'foo'", "Compiling failed"}));
    }
};

// Uses a QCoreApplication; none of these tests needs widgets.
QTEST_GUILESS_MAIN(TestIncludePath)
#include "test_include_path.moc"
