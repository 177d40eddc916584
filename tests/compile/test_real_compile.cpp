// Real compiles: the compiler host and Inno Setup's own ISCmplr.dll under Wine, through the compile
// thread and through corvane-cli.
#include "CompileRun.h"

#include "compile/CompileAbort.h"
#include "editors/MsgBoxCode.h"
#include "tests/Prerequisite.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTest>

using Outcome = TCompileThread::TOutcome;

namespace {

const QString Setup6 = QStringLiteral("[Setup]\nAppName=Test\nAppVersion=1.0\nDefaultDirName={autopf}\\Test\n");

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    // Parent folders are made first so nested paths such as "data/file3.txt" can be written; if
    // this fails, the open below fails too.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A short write counts as a failure, as does a failed open.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QString Corpus()
{
    // CORVANE_CORPUS, when set, replaces the default corpus folder beside the source tree.
    const QString env = qEnvironmentVariable("CORVANE_CORPUS");
    return env.isEmpty() ? QStringLiteral(CORVANE_SOURCE_DIR "/../shared/corpus") : env;
}

} // namespace

class TestRealCompile : public QObject {
    Q_OBJECT

    static TCompileSetup Setup()
    {
        // Every real-compile test starts from this setup: the real host program and the test's
        // bundled Inno Setup folder, both fixed when the tests are built.
        TCompileSetup setup;
        setup.hostCommand = {QStringLiteral(CORVANE_REAL_HOST)};
        setup.compilerDir = QStringLiteral(CORVANE_TEST_INNOSETUP_DIR);
        return setup;
    }

private Q_SLOTS:
    void initTestCase()
    {
        const QByteArray prefix = qgetenv("CORVANE_TEST_WINEPREFIX");
        if (prefix.isEmpty())
            CORVANE_MISSING_PREREQUISITE("CORVANE_TEST_WINEPREFIX is not set; scripts/test sets it to a Wine prefix for these compiles");
        // Setting WINEPREFIX here makes every Wine process the tests start later inherit the test
        // prefix.
        qputenv("WINEPREFIX", prefix);
        QVERIFY2(QFile::exists(QDir(QStringLiteral(CORVANE_TEST_INNOSETUP_DIR)).filePath("ISCmplr.dll")), "run scripts/setup first");
    }

    void smallScriptCompilesToASetupProgram()
    {
        QTemporaryDir dir;
        QVERIFY(WriteFile(dir.filePath(QStringLiteral("payload.txt")), "payload\n"));
        // The output folder and base name both hold spaces, so the path in the EXE= message must
        // come through with its spaces intact.
        const QString text = Setup6 + "OutputDir=out dir\nOutputBaseFilename=small setup\n"
                             "[Files]\nSource: \"payload.txt\"; DestDir: \"{app}\"\n";
        const TCompileRun run = CompileText(dir, text, Setup());
        const QString exe = dir.filePath(QStringLiteral("out dir/small setup.exe"));
        QVERIFY2(run.messages.contains("EXE=" + exe), qPrintable(run.messages.join('\n')));
        QVERIFY(QFileInfo(exe).size() > 0);
        QVERIFY(run.messages.contains("Compiling script with Inno Setup 6.4.1"));
        // FINISHED has to be the very last message, after the EXE= line.
        QCOMPARE(run.messages.last(), QStringLiteral("FINISHED"));
        QCOMPARE(run.outcome, Outcome::Succeeded);
    }

    void errorReachesTheErrorMessage()
    {
        QTemporaryDir dir;
        const TCompileRun run = CompileText(dir, Setup6 + "NoSuchDirective=1\n", Setup());
        const QStringList errors = run.messages.filter(QRegularExpression("^ERROR\\|"));
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors[0].startsWith(QLatin1String("ERROR|5|")) && errors[0].contains(QLatin1String("NoSuchDirective")),
                 qPrintable(errors[0]));
        QVERIFY(run.messages.contains("Line: 5"));
        QCOMPARE(run.outcome, Outcome::CompileFailed);
    }

    void abortStopsTheRealCompiler()
    {
        QTemporaryDir dir;
        QVERIFY(WriteFile(dir.filePath(QStringLiteral("payload.txt")), "payload\n"));
        TCompileSetup setup = Setup();
        // The abort is requested from the message callback as soon as the compiler announces it
        // has started, so it lands in the middle of a real compile rather than before one.
        setup.onMessage = [](const QString& msg) {
            if (msg.startsWith(QLatin1String("Compiling script with ")))
                RequestCompileAbort();
        };
        const QString text = Setup6 + "OutputDir=out\n[Files]\nSource: \"payload.txt\"; DestDir: \"{app}\"\n";
        const TCompileRun run = CompileText(dir, text, setup);
        // The cancel notice appears exactly once, comes last, and no setup program is reported.
        QCOMPARE(run.Count("Compile cancelled."), 1);
        QCOMPARE(run.messages.last(), QStringLiteral("Compile cancelled."));
        QVERIFY(run.messages.filter(QRegularExpression("^EXE=")).isEmpty());
        QCOMPARE(run.outcome, Outcome::Cancelled);
    }

    void corpusScriptCompiles()
    {
        // A real project's script in the ANSI code page; its source files are made up here.
        const QString source = Corpus() + QStringLiteral("/albumart__albumart.iss");
        if (!QFile::exists(source))
            CORVANE_MISSING_PREREQUISITE("the corpus is not beside the repository");
        QTemporaryDir dir;
        QVERIFY(QFile::copy(source, dir.filePath(QStringLiteral("albumart.iss"))));
        // These file names are what the corpus script's [Files] entries point at; each is given a
        // one-line placeholder content.
        for (const char* name : {"albumart-qt.exe", "support/plugin.txt", "Changelog.txt", "Copying.txt", "Readme.txt"})
            QVERIFY(WriteFile(dir.filePath(QStringLiteral("distalbumart-qt-w32/") + name), "content\n"));
        const TCompileRun run = CompileFile(dir.filePath(QStringLiteral("albumart.iss")), Setup());
        const QStringList exe = run.messages.filter(QRegularExpression("^EXE="));
        QVERIFY2(exe.size() == 1, qPrintable(run.messages.join('\n')));
        // mid(4) drops the "EXE=" prefix, leaving the reported path of the setup program.
        QVERIFY(QFile::exists(exe[0].mid(4)));
        QCOMPARE(run.outcome, Outcome::Succeeded);
    }

    // The host serves the compiler's and the compressor's threads with its own events and
    // semaphores: the setup program it writes is byte for byte the one ISCC.exe writes with the
    // kernel's, also when the compressor runs in a process of its own.
    void setupProgramMatchesIscc_data()
    {
        QTest::addColumn<QString>("compression");
        QTest::newRow("lzma2/max") << "Compression=lzma2/max\n";
        QTest::newRow("lzma2/ultra, solid") << "Compression=lzma2/ultra\nSolidCompression=yes\n";
        QTest::newRow("lzma/normal") << "Compression=lzma/normal\n";
        QTest::newRow("lzma2 in a separate process") << "Compression=lzma2/max\nLZMAUseSeparateProcess=yes\n";
    }
    void setupProgramMatchesIscc()
    {
        QFETCH(QString, compression);
        QTemporaryDir dir;
        QString files;
        // Twelve files, file i holding at least 20000 + 7000·i bytes: file 0 at least 20000, file
        // 11 at least 97000, about 702000 in all, so every compression mode has real work to do.
        for (int i = 0; i < 12; ++i) {
            QByteArray content;
            for (int line = 0; content.size() < 20000 + 7000 * i; ++line)
                content += QByteArray::number(line * (i + 3) % 977) + " payload line of file " + QByteArray::number(i) + "\n";
            QVERIFY(WriteFile(dir.filePath(QStringLiteral("data/file%1.txt").arg(i)), content));
            files += QStringLiteral("Source: \"data\\file%1.txt\"; DestDir: \"{app}\"\n").arg(i);
        }
        // ISCC is run later in this same folder on script.iss, so the comparison only means
        // something if that is the text CompileText compiled.
        const QString text = Setup6 + compression + "OutputDir=out\nOutputBaseFilename=setup\n[Files]\n" + files;
        const TCompileRun run = CompileText(dir, text, Setup());
        // On failure, only the last eight messages are shown.
        QVERIFY2(run.outcome == Outcome::Succeeded, qPrintable(run.messages.mid(run.messages.size() - 8).join('\n')));
        QFile hostOutput(dir.filePath(QStringLiteral("out/setup.exe")));
        QVERIFY(hostOutput.open(QIODevice::ReadOnly));
        const QByteArray fromHost = hostOutput.readAll();
        hostOutput.close();
        // The host's output is deleted first, so the file read after ISCC can only be one that
        // ISCC wrote; if ISCC writes nothing, the open fails instead of the host's file being
        // compared with itself.
        QVERIFY(QFile::remove(hostOutput.fileName()));

        QProcess iscc;
        iscc.setWorkingDirectory(dir.path());
        iscc.start(QStringLiteral("wine"), {QDir(QStringLiteral(CORVANE_TEST_INNOSETUP_DIR)).filePath(QStringLiteral("ISCC.exe")),
                                            QStringLiteral("/Q"), QStringLiteral("script.iss")});
        // ISCC gets up to five minutes under Wine.
        QVERIFY(iscc.waitForFinished(300000));
        QCOMPARE(iscc.exitCode(), 0);
        QFile isccOutput(dir.filePath(QStringLiteral("out/setup.exe")));
        QVERIFY(isccOutput.open(QIODevice::ReadOnly));
        // The size floor keeps two empty or tiny outputs from passing as a match.
        QVERIFY(fromHost.size() > 100000);
        QVERIFY(fromHost == isccOutput.readAll());
    }

    // The compiler runs a sign tool as a process of its own and waits for it beside its own
    // threads: both kinds of wait meet in the host. The tool here records what it was given and
    // signs nothing, which the compiler finds out once the tool has ended.
    void signToolRunsUnderTheHost()
    {
        QTemporaryDir dir;
        QVERIFY(WriteFile(dir.filePath(QStringLiteral("payload.txt")), "payload\n"));
        // The record file is named by its Windows path on Wine's Z: drive, which maps the Unix
        // root, because cmd.exe inside Wine writes it.
        const QString record = "Z:" + QDir::toNativeSeparators(dir.filePath(QStringLiteral("signed.txt")));
        TCompileSetup setup = Setup();
        // $f is replaced with the file to sign; the tool only appends that name to the record file
        // and exits 0.
        setup.signTools = QStringList{"record=cmd.exe /c echo $f>>\"" + record + "\""};
        const QString text = Setup6 + "SignTool=record\nOutputDir=out\n[Files]\nSource: \"payload.txt\"; DestDir: \"{app}\"\n";
        const TCompileRun run = CompileText(dir, text, setup);
        QVERIFY2(run.messages.contains(QStringLiteral("ERROR|0||The Sign Tool command returned an exit code of 0, but the file "
                                                      "does not have a digital signature.")),
                 qPrintable(run.messages.mid(run.messages.size() - 8).join('\n')));
        QFile signedFiles(dir.filePath(QStringLiteral("signed.txt")));
        QVERIFY(signedFiles.open(QIODevice::ReadOnly));
        // The recorded name ends in .tmp, so the tool was handed a temporary file, not the final
        // setup program.
        QVERIFY(signedFiles.readAll().contains(".tmp"));
        QCOMPARE(run.outcome, Outcome::CompileFailed);
    }

    void windowsConsoleActionRunsUnderWine()
    {
        QTemporaryDir dir;
        // Spaces in both the folder and the file name check that the program path is quoted when
        // the action is run.
        const QString program = dir.filePath(QStringLiteral("tool folder/echo args.exe"));
        QVERIFY(QDir().mkpath(QFileInfo(program).absolutePath()));
        QVERIFY(QFile::copy(QStringLiteral(CORVANE_ECHO_ARGS_EXE), program));
        // The Parameters value goes through Inno Setup's doubled-quote escaping; the command line
        // it must yield is the one checked below.
        const QString text = Setup6 + "[Corvane_PreCompile]\nName: \"" + program
                             + "\"; Parameters: \"\"\"\"\"x y\"\"\"\" z\"; Flags: AbortOnError\n";
        const TCompileRun run = CompileText(dir, text, Setup());
        // The second message echoes the command line, indented by two spaces: the program path,
        // then "x y" quoted as one argument, then z.
        QCOMPARE(run.messages.value(1), "  " + program + " \"x y\" z");
        // The Windows program prints each argument in brackets with CRLF line ends and exits with
        // code 2; with AbortOnError set, that non-zero code ends the run as Cancelled.
        QCOMPARE(run.messages.mid(run.messages.size() - 2),
                 (QStringList{"[x y]\r\n[z]\r\n", "Process exit code: 2"}));
        QCOMPARE(run.outcome, Outcome::Cancelled);
    }

    void corruptLibraryIsReported()
    {
        QTemporaryDir dir;
        // Four KB of 'x' stands in the compiler's place, and no library can be loaded from it.
        QVERIFY(WriteFile(dir.filePath(QStringLiteral("ISCmplr.dll")), QByteArray(4096, 'x')));
        TCompileSetup setup = Setup();
        setup.compilerDir = dir.path();
        const TCompileRun run = CompileText(dir, Setup6, setup);
        // The load failure is the only message: no compile-started or finished lines follow it.
        QCOMPARE(run.messages.size(), 1);
        QVERIFY2(run.messages[0].startsWith("Unable to load the Inno Setup compiler from " + dir.path() + ": "),
                 qPrintable(run.messages[0]));
        QCOMPARE(run.outcome, Outcome::CompilerUnavailable);
    }

    // The message box generator's code, as the [Code] editor receives it, compiles: each
    // embedding in a procedure of its own.
    void messageBoxCodeCompiles()
    {
        using E = TMsgBoxEmbed;
        using B = TMsgBoxButtons;
        using R = TMsgBoxResult;
        // The specs cover every embedding (message only, if, negative if, case) with one, two or
        // three expected results, and an ExpandConstant expression among the message texts.
        const QList<TMsgBoxRequest> specs = {
            {{"Hello", "it's"}, true, E::MessageOnly, TMsgBoxType::Information, B::Ok, {}},
            {{"ExpandConstant('{app}')"}, false, E::MessageOnly, TMsgBoxType::CriticalError, B::OkCancel, {}},
            {{"Continue?"}, true, E::IfStatement, TMsgBoxType::Confirmation, B::YesNo, {R::Yes}},
            {{"Stop?"}, true, E::NegativeIfStatement, TMsgBoxType::Error, B::RetryCancel, {R::Retry}},
            {{"Either"}, true, E::IfStatement, TMsgBoxType::Confirmation, B::YesNoCancel, {R::Yes, R::No}},
            {{"Neither"}, true, E::NegativeIfStatement, TMsgBoxType::Confirmation, B::YesNoCancel, {R::Yes, R::No}},
            {{"Save changes?"}, true, E::CaseStatement, TMsgBoxType::Confirmation, B::YesNoCancel, {R::Yes, R::No, R::Cancel}},
            {{"Failed"}, true, E::CaseStatement, TMsgBoxType::Error, B::AbortRetryIgnore, {R::Abort, R::Retry, R::Ignore}},
        };
        QString code = QStringLiteral("[Code]\n");
        for (int i = 0; i < specs.size(); ++i) {
            code += QStringLiteral("procedure Generated%1;\nbegin\n").arg(i);
            // The generated text is split at carriage returns with empty pieces dropped, and each
            // line is indented by two spaces inside its own GeneratedN procedure.
            for (const QString& line : GenerateMsgBoxCode(specs[i]).text.split(QLatin1Char('\r'), Qt::SkipEmptyParts))
                code += QStringLiteral("  ") + line + QLatin1Char('\n');
            code += QStringLiteral("end;\n\n");
        }
        QTemporaryDir dir;
        const TCompileRun run = CompileText(dir, Setup6 + "OutputDir=out\n" + code, Setup());
        QVERIFY2(run.outcome == Outcome::Succeeded, qPrintable(code + run.messages.join('\n')));
        // No OutputBaseFilename is given, so the setup program takes the default name mysetup.
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("out/mysetup.exe"))));
    }

    void commandLineExitCodes_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("compilerDir");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("notShown");
        const QString bundled = QStringLiteral(CORVANE_TEST_INNOSETUP_DIR);
        // In the shown text, %1 is replaced by the temporary folder's path before the check; the
        // script also sends a copy of the output to logs/build.log.
        QTest::newRow("compiled") << Setup6 + "OutputDir=out\n[Corvane_Settings]\nLogFile=\"logs\\build.log\"\n"
                                  << bundled << 0 << "\n%1/out/mysetup.exe\n***\n" << "EXE=";
        QTest::newRow("compile error") << Setup6 + "NoSuchDirective=1\n" << bundled << 1 << "\nLine: 5\n" << "ERROR|";
        // /bin/false exits with 1 and AbortOnError stops the run before the compile starts, giving
        // exit code 2.
        QTest::newRow("action aborted the run")
            << Setup6 + "[Corvane_PreCompile]\nName: \"/bin/false\"; Flags: AbortOnError\n" << bundled << 2
            << "Process exit code: 1\n" << "Compile started";
        QTest::newRow("no compiler") << Setup6 << "/no/such/folder" << 3
                                     << "Unable to load the Inno Setup compiler from /no/such/folder: " << "Compile started";
        // A null script means no file is written at all, which gives exit code 4.
        QTest::newRow("script missing") << QString() << bundled << 4 << "" << "Compile started";
    }
    void commandLineExitCodes()
    {
        QFETCH(QString, script);
        QFETCH(QString, compilerDir);
        QFETCH(int, exitCode);
        QFETCH(QString, shown);
        QFETCH(QString, notShown);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("script.iss"));
        // isNull, not isEmpty, is what tells the missing-script row apart from the others.
        if (!script.isNull())
            QVERIFY(WriteFile(path, script.toUtf8()));
        QProcess cli;
        cli.start(QStringLiteral(CORVANE_CLI), {QStringLiteral("compile"), path, QStringLiteral("--compiler-dir"), compilerDir});
        QVERIFY(cli.waitForFinished(300000));
        const QString out = QString::fromUtf8(cli.readAllStandardOutput());
        const QString err = QString::fromUtf8(cli.readAllStandardError());
        QCOMPARE(cli.exitCode(), exitCode);
        // A failed run says why in one line; a good one says nothing there.
        QVERIFY2(err.count(QLatin1Char('\n')) == (exitCode == 0 ? 0 : 1), qPrintable(err));
        QVERIFY2(out.contains(QString(shown).replace(QLatin1String("%1"), dir.path())), qPrintable(out));
        QVERIFY(!out.contains(notShown));
        if (exitCode == 0) {
            QVERIFY(out.endsWith(QLatin1String("Hit F9 to run the setup file\n")));
            QFile log(dir.filePath(QStringLiteral("logs/build.log")));
            QVERIFY(log.open(QIODevice::ReadOnly));
            // The log file must hold the whole of standard output followed by two extra newlines.
            QCOMPARE(QString::fromUtf8(log.readAll()), out + "\n\n");
        }
    }

    // The editor's unattended compiles, as a user's build would run them: the real program on the
    // real compiler, with corvane-cli's exit codes, one line on standard error saying why a run
    // failed, and an end within seconds whatever happened.
    void editorCompileModeExitCodes_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("script");
        QTest::addColumn<bool>("compilerFound");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("reason");
        QTest::newRow("compiled") << "/compile" << Setup6 + "OutputDir=out\n" << true << 0 << "";
        // The full line is given here, so the check below needs an exact match for this row.
        QTest::newRow("compile error") << "/compile" << Setup6 + "NoSuchDirective=1\n" << true << 1
                                       << "corvane: Compile error on line 5: Unrecognized [Setup] section directive \"NoSuchDirective\"\n";
        QTest::newRow("compile error, then no setup run") << "/compiletest" << Setup6 + "NoSuchDirective=1\n" << true << 1
                                                          << "corvane: Compile error on line 5: ";
        QTest::newRow("no compiler") << "/compile" << Setup6 << false << 3 << "corvane: No Inno Setup compiler was found";
        QTest::newRow("script missing") << "/compile" << QString() << true << 4 << "corvane: The script could not be found: ";
        // The upper-case mode must give the same exit code and reason as the lower-case one.
        QTest::newRow("script missing, test mode") << "/COMPILETEST" << QString() << true << 4
                                                   << "corvane: The script could not be found: ";
    }
    void editorCompileModeExitCodes()
    {
        QFETCH(QString, mode);
        QFETCH(QString, script);
        QFETCH(bool, compilerFound);
        QFETCH(int, exitCode);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("script.iss"));
        if (!script.isNull())
            QVERIFY(WriteFile(path, script.toUtf8()));
        // A user of its own, so that no saved preference names a compiler.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // HOME and both XDG folders point inside the temporary folder, so no saved settings or
        // data from the real user are read.
        env.insert(QStringLiteral("HOME"), dir.filePath(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("home/data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("home/config")));
        // The offscreen platform lets the editor start with no display; WINEDEBUG=-all silences
        // Wine's own diagnostics on standard error.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("WINEDEBUG"), QStringLiteral("-all"));
        if (compilerFound)
            env.insert(QStringLiteral("CORVANE_INNOSETUP_DIR"), QStringLiteral(CORVANE_TEST_INNOSETUP_DIR));
        else
            env.remove(QStringLiteral("CORVANE_INNOSETUP_DIR"));
        QProcess editor;
        editor.setProcessEnvironment(env);
        QElapsedTimer clock;
        clock.start();
        editor.start(QStringLiteral(CORVANE_PROGRAM), {path, mode});
        // The editor gets two minutes; if it has not ended by then, it is killed so it cannot
        // outlive the test.
        const bool ended = editor.waitForFinished(120000);
        if (!ended)
            editor.kill();
        QVERIFY2(ended, "the compile mode did not end");
        const QString err = QString::fromLocal8Bit(editor.readAllStandardError());
        QCOMPARE(editor.exitStatus(), QProcess::NormalExit);
        QVERIFY2(editor.exitCode() == exitCode, qPrintable(QString::number(editor.exitCode()) + QLatin1Char(' ') + err));
        // Only lines containing "corvane: " count; any other output on standard error is ignored.
        const QStringList lines = err.split(QLatin1Char('\n'), Qt::SkipEmptyParts).filter(QStringLiteral("corvane: "));
        if (reason.isEmpty()) {
            QVERIFY2(lines.isEmpty(), qPrintable(err));
            QVERIFY(QFileInfo(dir.filePath(QStringLiteral("out/mysetup.exe"))).size() > 0);
        } else {
            // A newline is appended to the line, so a reason ending in "\n" must match the whole
            // line, while a reason without one only has to match its start.
            QVERIFY2(lines.size() == 1 && (lines[0] + QLatin1Char('\n')).startsWith(reason), qPrintable(err));
        }
        // Without Wine to start, there is nothing to wait for.
        QVERIFY2(clock.elapsed() < (exitCode >= 3 ? 15000 : 60000), qPrintable(QString::number(clock.elapsed())));
    }

    // Without --compiler-dir the folder is looked for at run time; "setup-compiler" fetches a copy
    // into the data folder (npm works from its cache here, offline) that the next compile finds.
    void setupCompilerThenCompile()
    {
        QTemporaryDir home;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // CORVANE_INNOSETUP_DIR is removed and HOME redirected, so the compiler can only be found
        // in the data folder that setup-compiler fills.
        env.remove(QStringLiteral("CORVANE_INNOSETUP_DIR"));
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        const QString realHome = qEnvironmentVariable("CORVANE_REAL_HOME", QDir::homePath());
        // HOME now points elsewhere, so npm's cache is taken from the real home; offline mode
        // keeps the fetch off the network.
        env.insert(QStringLiteral("npm_config_cache"), realHome + QLatin1String("/.npm"));
        env.insert(QStringLiteral("npm_config_offline"), QStringLiteral("true"));
        const QString script = home.filePath(QStringLiteral("script.iss"));
        QVERIFY(WriteFile(script, (Setup6 + "OutputDir=out\n").toUtf8()));
        // The helper returns -1 if the CLI runs past ten minutes, and otherwise merges standard
        // output and standard error into out.
        auto run = [&](const QStringList& args, const QProcessEnvironment& e, QString& out) {
            QProcess cli;
            cli.setProcessEnvironment(e);
            cli.start(QStringLiteral(CORVANE_CLI), args);
            if (!cli.waitForFinished(600000))
                return -1;
            out = QString::fromUtf8(cli.readAllStandardOutput() + cli.readAllStandardError());
            return cli.exitCode();
        };
        QString out;

        // With no compiler found, compile exits with 3 and tells the user to run setup-compiler.
        QCOMPARE(run({QStringLiteral("compile"), script}, env, out), 3);
        QVERIFY2(out.contains(QLatin1String("corvane-cli setup-compiler")), qPrintable(out));

        QProcessEnvironment noNpm = env;
        // PATH points at a folder that does not exist, so npm cannot be started, and nothing may
        // be left behind in the data folder.
        noNpm.insert(QStringLiteral("PATH"), home.filePath(QStringLiteral("empty")));
        QCOMPARE(run({QStringLiteral("setup-compiler")}, noNpm, out), 3);
        QVERIFY2(out.contains(QLatin1String("npm was not found")), qPrintable(out));
        QVERIFY(!QFile::exists(home.filePath(QStringLiteral("data/corvane/innosetup"))));

        const int setup = run({QStringLiteral("setup-compiler")}, env, out);
        // ENOTCACHED means npm's offline cache lacks the package, so this counts as a missing
        // prerequisite rather than a failure.
        if (setup != 0 && out.contains(QLatin1String("ENOTCACHED")))
            CORVANE_MISSING_PREREQUISITE("the npm cache holds no innosetup package (run scripts/setup)");
        QCOMPARE(setup, 0);
        QVERIFY(QFile::exists(home.filePath(QStringLiteral("data/corvane/innosetup/ISCmplr.dll"))));
        // After a successful setup, only the finished innosetup folder remains; no
        // innosetup.partial folder may be left behind.
        QVERIFY(!QFile::exists(home.filePath(QStringLiteral("data/corvane/innosetup.partial"))));

        // The same compile that failed with 3 now finds the fetched compiler without
        // --compiler-dir.
        QCOMPARE(run({QStringLiteral("compile"), script}, env, out), 0);
        QVERIFY(QFile::exists(home.filePath(QStringLiteral("out/mysetup.exe"))));
    }
};

QTEST_GUILESS_MAIN(TestRealCompile)
#include "test_real_compile.moc"
