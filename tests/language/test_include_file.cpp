// The file an #include names, looked for where the preprocessor looks: beside the files that
// include it, then in the compiler folder, with the forms that narrow the search.
#include "language/IncludeFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestIncludeFile : public QObject {
    Q_OBJECT
private:
    QTemporaryDir FDir;

    // An empty relative path gives a null QString. That compares equal to an empty result, so rows
    // expecting no file work either way.
    QString At(const QString& relative) const { return relative.isEmpty() ? QString() : FDir.filePath(relative); }

private Q_SLOTS:
    void initTestCase()
    {
        // Without the temporary folder, every path below would be meaningless.
        QVERIFY(FDir.isValid());
        for (const char* file : {"s/beside.iss", "s/sub/beside.iss", "s/sub/onlysub.iss", "s/onlyscript.iss",
                                 "s/both.iss", "comp/both.iss", "comp/inccomp.iss", "s/sub/deeper/deep.iss"}) {
            // The files are created empty, since only their existence matters. The parent folders
            // are made first, so the tree holds s, s/sub, s/sub/deeper and comp.
            QDir().mkpath(QFileInfo(At(QLatin1String(file))).absolutePath());
            QFile f(At(QLatin1String(file)));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
    }

    void finds_data()
    {
        QTest::addColumn<QString>("argument");
        // The first folder is the one holding the #include. Each later one is the folder of the
        // file that included it.
        QTest::addColumn<QString>("folders"); // relative to the test folder, nearest first
        QTest::addColumn<bool>("compilerKnown");
        QTest::addColumn<QString>("expected"); // relative to the test folder; empty: none
        QTest::newRow("quoted: beside the file holding the #include")
            << "\"beside.iss\"" << "s/sub;s" << true << "s/sub/beside.iss";
        QTest::newRow("quoted: beside the file that included that one")
            << "\"onlysub.iss\"" << "s/sub/deeper;s/sub;s" << true << "s/sub/onlysub.iss";
        QTest::newRow("quoted: beside the script") << "\"onlyscript.iss\"" << "s/sub;s" << true << "s/onlyscript.iss";
        QTest::newRow("single quotes are a literal too") << "'onlyscript.iss'" << "s/sub;s" << true << "s/onlyscript.iss";
        QTest::newRow("quoted relative path with backslashes") << "\"sub\\onlysub.iss\"" << "s" << true << "s/sub/onlysub.iss";
        QTest::newRow("quoted: the compiler folder last") << "\"inccomp.iss\"" << "s/sub;s" << true << "comp/inccomp.iss";
        QTest::newRow("quoted: the script's folder before the compiler's") << "\"both.iss\"" << "s" << true << "s/both.iss";
        QTest::newRow("angle brackets: the compiler folder") << "<inccomp.iss>" << "s" << true << "comp/inccomp.iss";
        QTest::newRow("angle brackets: never beside the script") << "<onlyscript.iss>" << "s" << true << "";
        QTest::newRow("angle brackets: the compiler's copy over the script's") << "<both.iss>" << "s" << true << "comp/both.iss";
        QTest::newRow("angle brackets without a compiler folder") << "<inccomp.iss>" << "s" << false << "";
        QTest::newRow("compiler: prefix") << "\"compiler:inccomp.iss\"" << "s" << true << "comp/inccomp.iss";
        QTest::newRow("compiler: prefix in capitals") << "\"COMPILER:inccomp.iss\"" << "s" << true << "comp/inccomp.iss";
        QTest::newRow("compiler: prefix looks nowhere else") << "\"compiler:beside.iss\"" << "s" << true << "";
        QTest::newRow("compiler: prefix without a compiler folder") << "\"compiler:inccomp.iss\"" << "s" << false << "";
        // ".\" looks only in the nearest folder. onlyscript.iss is not in s/sub, so nothing is
        // found even though s is in the chain.
        QTest::newRow(".\\ stays beside the file holding the #include") << "\".\\onlyscript.iss\"" << "s/sub;s" << true << "";
        QTest::newRow(".\\ beside the file holding the #include") << "\".\\onlysub.iss\"" << "s/sub;s" << true << "s/sub/onlysub.iss";
        QTest::newRow("..\\ from the file holding the #include") << "\"..\\onlyscript.iss\"" << "s/sub;s" << true << "s/onlyscript.iss";
        // The names differ from the disk in case, yet the file is found, so the search matches
        // names ignoring case.
        QTest::newRow("letter case that differs from the disk") << "\"SUB\\OnlySub.ISS\"" << "s" << true << "s/sub/onlysub.iss";
        // "DEEPER" is not under s, the nearest folder. It is found under s/sub, the next one in
        // the chain.
        QTest::newRow("folder in another case, found through the chain")
            << "\"DEEPER\\deep.iss\"" << "s;s/sub" << true << "s/sub/deeper/deep.iss";
        // finds() replaces "@" with the temporary folder's path, which makes the argument
        // absolute.
        QTest::newRow("absolute host path") << "\"@/s/beside.iss\"" << "s/sub" << true << "s/beside.iss";
        QTest::newRow("absolute host path in angle brackets") << "<@/s/beside.iss>" << "s/sub" << true << "s/beside.iss";
        QTest::newRow("blanks around the argument") << "  \"beside.iss\"  " << "s" << true << "s/beside.iss";
        QTest::newRow("missing file") << "\"nosuch.iss\"" << "s/sub;s" << true << "";
        QTest::newRow("a folder is no file") << "\"sub\"" << "s" << true << "";
        QTest::newRow("empty literal") << "\"\"" << "s" << true << "";
        QTest::newRow("unbalanced quote") << "\"beside.iss" << "s" << true << "";
        QTest::newRow("a preprocessor value inside the literal is computed")
            << "\"{#SourcePath}\\beside.iss\"" << "s" << true << "";
        QTest::newRow("an expression is not evaluated") << "AddBackslash(SourcePath) + \"beside.iss\"" << "s" << true << "";
        QTest::newRow("two joined literals are an expression") << "\"sub\\\" + \"onlysub.iss\"" << "s" << true << "";
        QTest::newRow("a bare name is an identifier") << "beside.iss" << "s" << true << "";
        // An empty folder list still leaves the compiler folder to search.
        QTest::newRow("no folders: only the compiler's") << "\"inccomp.iss\"" << "" << true << "comp/inccomp.iss";
    }
    void finds()
    {
        QFETCH(QString, argument);
        QFETCH(QString, folders);
        QFETCH(bool, compilerKnown);
        QFETCH(QString, expected);
        TIncludeSearch search;
        // SkipEmptyParts turns an empty folders string into no folders at all, not one empty path.
        for (const QString& folder : folders.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            search.folders.append(At(folder));
        // Without a compiler folder, compilerDir keeps its default.
        if (compilerKnown)
            search.compilerDir = At(QStringLiteral("comp"));
        argument.replace(QLatin1Char('@'), FDir.path());
        QCOMPARE(FindIncludeFile(argument, search), At(expected));
    }

    void argumentOfLine_data()
    {
        QTest::addColumn<QString>("line");
        // "-" cannot be an argument, so it marks the rows where no #include line is found.
        QTest::addColumn<QString>("argument"); // "-" for no #include line
        QTest::newRow("quoted") << "#include \"a.iss\"" << "\"a.iss\"";
        QTest::newRow("indented, capitals, blanks after") << "  #INCLUDE   <a.iss>  " << "<a.iss>";
        QTest::newRow("a tab after the directive") << "#include\t\"a.iss\"" << "\"a.iss\"";
        QTest::newRow("expression kept whole") << "#include AddBackslash(SourcePath) + \"a.iss\"" << "AddBackslash(SourcePath) + \"a.iss\"";
        // The directive word must end at "include"; "#includes" is another directive.
        QTest::newRow("another directive that starts alike") << "#includes x" << "-";
        QTest::newRow("directive alone") << "#include" << "-";
        QTest::newRow("comment") << "; #include \"a.iss\"" << "-";
    }
    void argumentOfLine()
    {
        QFETCH(QString, line);
        QFETCH(QString, argument);
        const QString found = IncludeArgumentOfLine(line);
        // isNull is checked rather than isEmpty, so "no #include line" must be reported as a null
        // string.
        if (argument == QLatin1String("-"))
            QVERIFY(found.isNull());
        else
            QCOMPARE(found, argument);
    }
};

// Creates a QCoreApplication without any GUI, which is all these file-system tests need.
QTEST_GUILESS_MAIN(TestIncludeFile)
#include "test_include_file.moc"
