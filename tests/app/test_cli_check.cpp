// corvane-cli check: the exit codes and each output format, on small scripts.
#include "tests/Prerequisite.h"

#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QByteArray kHead = "[Setup]\nAppName=T\nAppVersion=1\nDefaultDirName={autopf}\\T\n";

} // namespace

class TestCliCheck : public QObject {
    Q_OBJECT

    QTemporaryDir FDir;

    // Runs corvane-cli with the test compiler's folder and a data folder of its own.
    int Run(const QStringList& arguments, QString& out, QString& err)
    {
        QProcess cli;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), FDir.filePath(QStringLiteral("data")));
        cli.setProcessEnvironment(environment);
        cli.start(QStringLiteral(CORVANE_CLI), arguments);
        if (!cli.waitForFinished(30000)) {
            cli.kill();
            return -1;
        }
        out = QString::fromUtf8(cli.readAllStandardOutput());
        err = QString::fromUtf8(cli.readAllStandardError());
        return cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -2;
    }

    QString Script(const QString& name, const QByteArray& body)
    {
        const QString path = FDir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write(kHead + body);
        return path;
    }

private Q_SLOTS:
    void formats_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("expected"); // %1 stands for the script's path
        QTest::newRow("clean, text") << QByteArray("[Dirs]\nName: \"{app}\\data\"\n") << "text" << 0
                                     << "%1: 0 errors, 0 warnings.";
        QTest::newRow("warning only, gcc") << QByteArray("BackColor=clBlue\n") << "gcc" << 0
                                           << "%1:5:1: warning: The [Setup] section directive \"BackColor\" is obsolete";
        QTest::newRow("error, gcc") << QByteArray("[Dirs]\nName: \"{app}\"; Flags: bogus\n") << "gcc" << 1
                                    << "%1:6:23: error: Parameter \"Flags\" includes an unknown flag \"bogus\"";
        QTest::newRow("error, text") << QByteArray("Fooo=1\n") << "text" << 1
                                     << "Error on line 5, column 1 of %1: Unrecognized [Setup] section directive \"Fooo\"";
        QTest::newRow("error and warning, text summary") << QByteArray("Fooo=1\nBackColor=1\n") << "text" << 1
                                                         << "%1: 1 error, 1 warning.";
    }

    void formats()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, format);
        QFETCH(int, exitCode);
        QFETCH(QString, expected);
        if (!QFile::exists(QStringLiteral(CORVANE_TEST_INNOSETUP_DIR "ISetup.chm")))
            CORVANE_MISSING_PREREQUISITE("Inno Setup's help file is missing; run scripts/setup");
        const QString script = Script(QStringLiteral("setup.iss"), body);
        QString out;
        QString err;
        const int code = Run({QStringLiteral("check"), script, QStringLiteral("--format"), format, QStringLiteral("--no-compiler"),
                              QStringLiteral("--compiler-dir"), QStringLiteral(CORVANE_TEST_INNOSETUP_DIR)},
                             out, err);
        QVERIFY2(code == exitCode, qPrintable(QStringLiteral("exit %1\n%2%3").arg(code).arg(out, err)));
        QVERIFY2(out.contains(expected.arg(script)), qPrintable(out));
    }

    void json()
    {
        if (!QFile::exists(QStringLiteral(CORVANE_TEST_INNOSETUP_DIR "ISetup.chm")))
            CORVANE_MISSING_PREREQUISITE("Inno Setup's help file is missing; run scripts/setup");
        const QString script = Script(QStringLiteral("json.iss"), "Fooo=1\n[Files]\nSource: \"x\"; DestDir: \"{pf}\"; Flags: external\n");
        QString out;
        QString err;
        QCOMPARE(Run({QStringLiteral("check"), script, QStringLiteral("--format=json"), QStringLiteral("--no-compiler"),
                      QStringLiteral("--compiler-dir"), QStringLiteral(CORVANE_TEST_INNOSETUP_DIR)},
                     out, err),
                 1);
        QJsonParseError parseError;
        const QJsonObject result = QJsonDocument::fromJson(out.toUtf8(), &parseError).object();
        QVERIFY2(parseError.error == QJsonParseError::NoError, qPrintable(out));
        QCOMPARE(result.value(QStringLiteral("errors")).toInt(), 1);
        QCOMPARE(result.value(QStringLiteral("warnings")).toInt(), 1);
        QVERIFY(result.value(QStringLiteral("catalogueComplete")).toBool());
        const QJsonArray problems = result.value(QStringLiteral("problems")).toArray();
        QCOMPARE(problems.size(), 2);
        const QJsonObject first = problems[0].toObject();
        QCOMPARE(first.value(QStringLiteral("file")).toString(), script);
        QCOMPARE(first.value(QStringLiteral("line")).toInt(), 5);
        QCOMPARE(first.value(QStringLiteral("column")).toInt(), 1);
        QCOMPARE(first.value(QStringLiteral("endColumn")).toInt(), 5);
        QCOMPARE(first.value(QStringLiteral("severity")).toString(), QStringLiteral("error"));
        QCOMPARE(problems[1].toObject().value(QStringLiteral("severity")).toString(), QStringLiteral("warning"));
    }

    void refused_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("why");
        QTest::newRow("missing script") << QStringList{"check", "/nonexistent/setup.iss"} << "/nonexistent/setup.iss";
        QTest::newRow("a folder") << QStringList{"check", "/tmp"} << "/tmp";
        QTest::newRow("unknown format") << QStringList{"check", "x.iss", "--format", "xml"} << "Unknown format \"xml\"";
        QTest::newRow("no script") << QStringList{"check"} << "Usage";
    }

    void refused()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, why);
        QString out;
        QString err;
        QCOMPARE(Run(arguments, out, err), 4);
        QVERIFY2(err.contains(why), qPrintable(err));
    }

    // The real compiler adds what only it finds, with output turned off: no setup program is made.
    void withTheCompiler_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("include");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QStringList>("lines"); // the whole gcc output; %1 the script, %2 the include
        QTest::newRow("clean") << QByteArray("[Dirs]\nName: \"{app}\\data\"\n") << QByteArray() << 0 << QStringList{};
        QTest::newRow("a [Code] error in an included file, as a host path with its column")
            << QByteArray("#include \"inc.iss\"\n") << QByteArray("[Code]\nprocedure X;\nbegin\n  Foo(;\nend;\n") << 1
            << QStringList{"%2:4:3: error: Unknown identifier 'Foo'"};
        QTest::newRow("a warning only the compiler gives has no line")
            << QByteArray("ArchitecturesInstallIn64BitMode=x64\n") << QByteArray() << 0
            << QStringList{"%1: warning: Architecture identifier \"x64\" is deprecated"};
        QTest::newRow("what both find is told once")
            << QByteArray("BackColor=clBlue\n") << QByteArray() << 0
            << QStringList{"%1:5:1: warning: The [Setup] section directive \"BackColor\" is obsolete"};
        QTest::newRow("the compiler's error after a local one on another line")
            << QByteArray("[Dirs]\nName: \"{app}\"; Flags: bogus\n") << QByteArray() << 1
            << QStringList{"%1:6:23: error: Parameter \"Flags\" includes an unknown flag \"bogus\""};
    }

    void withTheCompiler()
    {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, include);
        QFETCH(int, exitCode);
        QFETCH(QStringList, lines);
        if (!QFile::exists(QStringLiteral(CORVANE_TEST_INNOSETUP_DIR "ISCmplr.dll")))
            CORVANE_MISSING_PREREQUISITE("Inno Setup is missing; run scripts/setup");
        const QByteArray prefix = qgetenv("CORVANE_TEST_WINEPREFIX");
        if (prefix.isEmpty())
            CORVANE_MISSING_PREREQUISITE("CORVANE_TEST_WINEPREFIX is not set; scripts/test sets it to a Wine prefix for these compiles");
        qputenv("WINEPREFIX", prefix);
        QTemporaryDir folder;
        const QString script = folder.filePath(QStringLiteral("setup.iss"));
        const QString included = folder.filePath(QStringLiteral("inc.iss"));
        {
            QFile file(script);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(kHead + body);
            QFile inc(included);
            QVERIFY(inc.open(QIODevice::WriteOnly));
            inc.write(include);
        }
        QString out;
        QString err;
        const int code = Run({QStringLiteral("check"), script, QStringLiteral("--format"), QStringLiteral("gcc"),
                              QStringLiteral("--compiler-dir"), QStringLiteral(CORVANE_TEST_INNOSETUP_DIR)},
                             out, err);
        QVERIFY2(code == exitCode, qPrintable(QStringLiteral("exit %1\n%2%3").arg(code).arg(out, err)));
        const QStringList printed = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QVERIFY2(printed.size() == lines.size(), qPrintable(out + err));
        for (int i = 0; i < lines.size(); ++i)
            QVERIFY2(printed[i].startsWith(QString(lines[i]).replace(QLatin1String("%1"), script).replace(QLatin1String("%2"), included)),
                     qPrintable(out));
        // Output was off: no setup program anywhere below the script's folder.
        QDirIterator files(folder.path(), {QStringLiteral("*.exe")}, QDir::Files, QDirIterator::Subdirectories);
        QVERIFY2(!files.hasNext(), qPrintable(files.hasNext() ? files.next() : QString()));
    }

    // Without a help file the check still runs, on the built-in core, and says what is missing.
    void withoutHelpFile()
    {
        const QString script = Script(QStringLiteral("core.iss"), "AppName=again\n");
        QString out;
        QString err;
        QCOMPARE(Run({QStringLiteral("check"), script, QStringLiteral("--format"), QStringLiteral("gcc"),
                      QStringLiteral("--no-compiler"), QStringLiteral("--compiler-dir"), FDir.filePath(QStringLiteral("nocompiler"))},
                     out, err),
                 1);
        QVERIFY2(err.contains(QStringLiteral("ISetup.chm is missing")), qPrintable(err));
        QVERIFY2(out.contains(QStringLiteral(":5:1: error: [Setup] section directive \"AppName\" already specified")), qPrintable(out));
    }
};

QTEST_GUILESS_MAIN(TestCliCheck)
#include "test_cli_check.moc"
