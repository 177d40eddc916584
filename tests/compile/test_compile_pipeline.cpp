// The compile pipeline's own logic, with the fake compiler host (the real host's session code over a
// simulated compiler): order of messages, abort in both library variants, compile errors,
// code-signing options, compile actions and bad input.
#include "CompileRun.h"

#include "compile/CompileAbort.h"
#include "compile/CompilerHost.h"
#include "compile/CompilerHostPool.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using Outcome = TCompileThread::TOutcome;
// The declaration lets Outcome be a QTest data column, as badInputEndsTheRunWithALine_data needs.
Q_DECLARE_METATYPE(Outcome)

namespace {

// The folder of helper shell scripts comes from a build define. Tool joins a script name onto it.
const QString Data = QStringLiteral(CORVANE_COMPILE_DATA);
// The smallest script the runs compile. Its three lines are what the fake compiler reports as
// "read 3 lines".
const QString Header = QStringLiteral("[Setup]\nAppName=Test\nAppVersion=1\n");

QString Tool(const QString& name)
{
    return Data + QLatin1Char('/') + name;
}

} // namespace

// Each test compiles a script text saved in FDir through CompileText and the fake host. It then
// checks the run's message list, outcome, progress pairs or the files left behind.
class TestCompilePipeline : public QObject {
    Q_OBJECT

    QTemporaryDir FCompilerDir;
    // FCompilerDir holds only an empty ISCmplr.dll made in initTestCase. FDir is the script's
    // folder, where output and action files land.
    QTemporaryDir FDir;

    // With ansi set, "--ansi" goes after the fake host's path, which selects the 8-bit library
    // variant. Otherwise the UTF-16 variant runs.
    TCompileSetup Setup(bool ansi = false) const
    {
        TCompileSetup setup;
        setup.hostCommand = {QStringLiteral(CORVANE_FAKE_HOST)};
        if (ansi)
            setup.hostCommand << QStringLiteral("--ansi");
        setup.compilerDir = FCompilerDir.path();
        return setup;
    }
    // The default output path, Output/mysetup.exe beside the script, as the fake reports it in its
    // EXE= line.
    QString OutputFile() const { return FDir.path() + QStringLiteral("/Output/mysetup.exe"); }

private Q_SLOTS:
    void initTestCase()
    {
        // An empty file is enough: the load check tested in badInputEndsTheRunWithALine only asks
        // that ISCmplr.dll be present in the folder.
        QFile dll(FCompilerDir.filePath(QStringLiteral("ISCmplr.dll")));
        QVERIFY(dll.open(QIODevice::WriteOnly));
    }

    // Compiles of one program run share a host while they end cleanly and the folder stays.
    void keptHostServesTheNextCompile()
    {
        // The pool is shared by every compile below. HostsStarted counts the host processes it has
        // launched: 1, then 1, then 2 after the crash, then 3 for the other folder.
        TCompilerHostPool pool;
        TCompileSetup setup = Setup();
        setup.hosts = &pool;
        const auto compile = [&](const QString& text) { return CompileText(FDir, Header + text, setup); };
        QCOMPARE(compile(QString()).outcome, Outcome::Succeeded);
        QCOMPARE(compile(QStringLiteral(";fake: error 2 |Unknown\n")).outcome, Outcome::CompileFailed);
        const TCompileRun again = compile(QString());
        QCOMPARE(again.outcome, Outcome::Succeeded);
        QVERIFY(again.messages.contains("Compiling script with Fake Setup 9.8.7"));
        // The count of 3 is the Header alone, so the previous run's error directive did not reach
        // this run's text.
        QVERIFY(again.messages.contains("Fake compiler: read 3 lines")); // the last run's lines are gone
        QCOMPARE(pool.HostsStarted(), 1);

        // An aborted run that the compiler ended is clean too.
        TCompileSetup aborting = setup;
        // The abort is requested as soon as the compiler reports its read. The wait directive
        // keeps the compile running until then, and the host count stays 1 afterwards.
        aborting.onMessage = [](const QString& message) {
            if (message.startsWith(QLatin1String("Fake compiler: read")))
                RequestCompileAbort();
        };
        QCOMPARE(CompileText(FDir, Header + ";fake: wait\n", aborting).outcome, Outcome::Cancelled);
        QCOMPARE(compile(QString()).outcome, Outcome::Succeeded);
        QCOMPARE(pool.HostsStarted(), 1);

        // A crashed host is replaced.
        const TCompileRun crashed = compile(QStringLiteral(";fake: crash\n"));
        QCOMPARE(crashed.outcome, Outcome::CompileFailed);
        QCOMPARE(compile(QString()).outcome, Outcome::Succeeded);
        QCOMPARE(pool.HostsStarted(), 2);

        // Another compiler folder gets a host of its own.
        QTemporaryDir otherCompiler;
        QFile dll(otherCompiler.filePath(QStringLiteral("ISCmplr.dll")));
        QVERIFY(dll.open(QIODevice::WriteOnly));
        dll.close();
        TCompileSetup other = setup;
        // A second folder with its own empty ISCmplr.dll. Changing only compilerDir is enough to
        // start a new host.
        other.compilerDir = otherCompiler.path();
        QCOMPARE(CompileText(FDir, Header, other).outcome, Outcome::Succeeded);
        QCOMPARE(pool.HostsStarted(), 3);
    }

    void scriptWithoutActionsSendsTheCompilerMessagesInOrder()
    {
        const TCompileRun run = CompileText(FDir, Header, Setup());
        // Only the prefix is compared because the rest of the first line is the start time. The
        // joined messages are printed if the check fails.
        QVERIFY2(run.messages.value(0).startsWith(QLatin1String("Compile started: ")), qPrintable(run.messages.join('\n')));
        // The order is the banner between "---" lines, then the compiler's own lines, EXE=, "***"
        // and FINISHED.
        QCOMPARE(run.messages.mid(1), (QStringList{"---", "Compiling script with Fake Setup 9.8.7", "---",
                                                  "Fake compiler: read 3 lines", "EXE=" + OutputFile(), "***",
                                                  "FINISHED"}));
        QCOMPARE(run.outcome, Outcome::Succeeded);
    }

    void actionsRunBeforeAndAfterTheCompiler()
    {
        // The #define is expanded in both the Name and the Parameters of each action before it
        // runs.
        const QString text = Header + "#define Tools \"" + Data + "\"\n"
                             "[Corvane_PreCompile]\nName: \"{#Tools}/print_args.sh\"; Parameters: pre\n"
                             "[Corvane_PostCompile]\nName: \"{#Tools}/print_args.sh\"; Parameters: \"{#Tools}\"\n";
        const TCompileRun run = CompileText(FDir, text, Setup());
        // print_args.sh prints each argument in brackets. Its output "[pre]\n" appears twice: once
        // as it arrived and once as the whole output before the exit code.
        const QStringList pre{"Running pre-compile actions...", "  " + Tool("print_args.sh") + " pre", "[pre]\n",
                              "[pre]\n", "Process exit code: 0", "---", "--- end of pre-compile actions ---", "---"};
        QCOMPARE(run.messages.mid(0, pre.size()), pre);
        QVERIFY(run.messages.value(pre.size()).startsWith(QLatin1String("Compile started: ")));
        // From("***") returns the messages from "***" on. The post-compile block sits between it
        // and FINISHED, and it first shows the unexpanded Name line.
        QCOMPARE(run.From("***"),
                 (QStringList{"***", "Running post-compile actions...", "  {#Tools}/print_args.sh",
                              "  " + Tool("print_args.sh") + " " + Data, "[" + Data + "]\n", "[" + Data + "]\n",
                              "Process exit code: 0", "---", "--- end of post-compile actions ---", "---", "FINISHED"}));
    }

    // Each case runs in both library variants. "error N file|text" makes the fake fail at line N,
    // with an optional file. The ERROR| line keeps only the text's first line, while the final
    // line repeats the whole text.
    void compileErrorIsReported_data()
    {
        QTest::addColumn<bool>("ansi");
        QTest::addColumn<QString>("directive");
        QTest::addColumn<QStringList>("expected");
        const QString sep = QStringLiteral("---------------------");
        for (const bool ansi : {false, true}) {
            const char* variant = ansi ? "8-bit: " : "UTF-16: ";
            QTest::addRow("%smain script has no File line", variant)
                << ansi << "error 5 |Unknown directive \"Foo\""
                << QStringList{sep, "Compile Error!", "Line: 5", "Error: Unknown directive \"Foo\"\n",
                               "ERROR|5||Unknown directive \"Foo\"", sep, "Unknown directive \"Foo\""};
            QTest::addRow("%sincluded file named", variant)
                << ansi << "error 7 /src/common.iss|Column 12: Bad value\\nSecond line"
                << QStringList{sep, "Compile Error!", "File: /src/common.iss", "Line: 7",
                               "Error: Column 12: Bad value\nSecond line\n", "ERROR|7|/src/common.iss|Column 12: Bad value", sep,
                               "Column 12: Bad value\nSecond line"};
            QTest::addRow("%snon-ASCII text crosses intact", variant)
                << ansi << "error 2 |Sami Kyöstilä"
                << QStringList{sep, "Compile Error!", "Line: 2", "Error: Sami Kyöstilä\n", "ERROR|2||Sami Kyöstilä",
                               sep, "Sami Kyöstilä"};
        }
    }
    void compileErrorIsReported()
    {
        QFETCH(bool, ansi);
        QFETCH(QString, directive);
        QFETCH(QStringList, expected);
        // The post-compile action must not run after a failed compile: there is no new setup.
        const QString text = Header + ";fake: " + directive + "\n[Corvane_PostCompile]\nName: \"" + Tool("print_args.sh") + "\"\n";
        const TCompileRun run = CompileText(FDir, text, Setup(ansi));
        // Expected ends straight in FINISHED, so no post-compile line comes between the error
        // block and the end.
        QCOMPARE(run.From(expected.first()), expected + QStringList{"FINISHED"});
        QCOMPARE(run.outcome, Outcome::CompileFailed);
    }

    void abortStopsTheCompiler_data()
    {
        QTest::addColumn<bool>("ansi");
        QTest::addColumn<int>("cancelledLines");
        QTest::newRow("UTF-16 library: reported once") << false << 1;
        // The 8-bit callback has no guard, so the compiler's own failure report repeats it.
        QTest::newRow("8-bit library: reported twice") << true << 2;
    }
    void abortStopsTheCompiler()
    {
        QFETCH(bool, ansi);
        QFETCH(int, cancelledLines);
        TCompileSetup setup = Setup(ansi);
        // The abort is requested once the compiler reports its read, while the wait directive
        // still holds it in the compile.
        setup.onMessage = [](const QString& msg) {
            if (msg.startsWith(QLatin1String("Fake compiler: read")))
                RequestCompileAbort();
        };
        const QString text = Header + ";fake: wait\n[Corvane_PostCompile]\nName: \"" + Tool("print_args.sh") + "\"\n";
        const TCompileRun run = CompileText(FDir, text, setup);
        // Each "Compile cancelled." comes with its own separator line, so both counts follow the
        // variant.
        QCOMPARE(run.Count("Compile cancelled."), cancelledLines);
        QCOMPARE(run.Count("---------------------"), cancelledLines);
        // The cancel line is the last message, so neither FINISHED nor any post-compile output
        // follows it.
        QCOMPARE(run.messages.last(), QStringLiteral("Compile cancelled."));
        QVERIFY(run.cancelled);
        QCOMPARE(run.outcome, Outcome::Cancelled);
    }

    void cancelSilencesOnlyTheUtf16Compiler_data()
    {
        QTest::addColumn<bool>("ansi");
        QTest::addColumn<QStringList>("compilerLines");
        QTest::newRow("UTF-16 library: nothing from the compiler") << false << QStringList{};
        QTest::newRow("8-bit library: the compiler goes on reporting")
            << true << QStringList{"Fake compiler: read 7 lines", "EXE=" + OutputFile(), "***"};
    }
    void cancelSilencesOnlyTheUtf16Compiler()
    {
        QFETCH(bool, ansi);
        QFETCH(QStringList, compilerLines);
        // The thread is cancelled while its pre-compile action runs; the action ends on its own.
        QTemporaryDir tools;
        const QString slow = tools.filePath(QStringLiteral("slow.sh"));
        QFile script(slow);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nsleep 1\n");
        script.close();
        QVERIFY(script.setPermissions(script.permissions() | QFileDevice::ExeOwner));
        TCompileSetup setup = Setup(ansi);
        // cancelOn is set to the form in which an action is echoed in the log: two spaces, then
        // the program path.
        setup.cancelOn = "  " + slow;
        const QString text = Header + "[Corvane_PreCompile]\nName: \"" + slow + "\"\n"
                             "[Corvane_PostCompile]\nName: \"" + Tool("print_args.sh") + "\"\n";
        const TCompileRun run = CompileText(FDir, text, setup);
        // From the end-of-actions line, index 1 is "---" and index 2 the start line. The banner
        // follows, then the compiler's lines, which appear only in the 8-bit variant. The list
        // ends there, so no post-compile action runs in either variant.
        const QStringList compiling = run.From("--- end of pre-compile actions ---");
        QVERIFY2(compiling.value(2).startsWith(QLatin1String("Compile started: ")), qPrintable(run.messages.join('\n')));
        QCOMPARE(compiling.mid(3), QStringList({"---", "Compiling script with Fake Setup 9.8.7", "---"}) + compilerLines);
        QVERIFY(run.cancelled);
        QCOMPARE(run.outcome, Outcome::Cancelled);
    }

    void abortStopsAnActionThatNeverEnds()
    {
        TCompileSetup setup = Setup();
        // The abort is requested as soon as the action's echo line is sent, while the script is
        // still running.
        setup.onMessage = [](const QString& msg) {
            if (msg.contains(QLatin1String("never_ends.sh")))
                RequestCompileAbort();
        };
        const QString text = Header + "[Corvane_PreCompile]\nName: \"" + Tool("never_ends.sh") + "\"\n";
        const TCompileRun run = CompileText(FDir, text, setup);
        // Index 0 is the pre-compile heading. The echo line ends in a space because there are no
        // parameters. The cancel lines follow at once, so no compile ever starts.
        QCOMPARE(run.messages.mid(1), (QStringList{"  " + Tool("never_ends.sh") + " ", "---------------------",
                                                  "Compile cancelled."}));
        QCOMPARE(run.outcome, Outcome::Cancelled);
    }

    // Each sign tool entry should reach the compiler as "SignTool-" plus the entry, in the given
    // order. The fake echoes the options it received.
    void signToolsBecomeCompilerOptions_data()
    {
        QTest::addColumn<bool>("ansi");
        QTest::addColumn<QStringList>("tools");
        for (const bool ansi : {false, true}) {
            const char* variant = ansi ? "8-bit" : "UTF-16";
            QTest::addRow("%s: none", variant) << ansi << QStringList{};
            QTest::addRow("%s: two in registry order", variant)
                << ansi << QStringList{"MySign=signtool sign $f", "Other=\"C:\\Tools\\sign.exe\" /q $f"};
        }
    }
    void signToolsBecomeCompilerOptions()
    {
        QFETCH(bool, ansi);
        QFETCH(QStringList, tools);
        TCompileSetup setup = Setup(ansi);
        setup.signTools = tools;
        const TCompileRun run = CompileText(FDir, Header + ";fake: options\n", setup);
        QStringList expected;
        for (const QString& tool : tools)
            expected << "Option: SignTool-" + tool;
        // The filter keeps only the option lines, so "none" must yield an empty list.
        QCOMPARE(run.messages.filter(QRegularExpression("^Option: ")), expected);
        QCOMPARE(run.outcome, Outcome::Succeeded);
    }

    // three_lines.sh prints three lines and exits with 2. Under CmdPrompt nothing is captured and
    // the exit code is reported as 0.
    void actionExitCodeAndFlags_data()
    {
        QTest::addColumn<QString>("flags");
        QTest::addColumn<bool>("captured");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<bool>("runGoesOn");
        QTest::newRow("failure without AbortOnError goes on") << "" << true << 2 << true;
        QTest::newRow("AbortOnError ends the run") << "AbortOnError" << true << 2 << false;
        QTest::newRow("flag words ignore case") << "runminimized abortonerror" << true << 2 << false;
        QTest::newRow("CmdPrompt opens without capture, exit code 0") << "RunMinimized CmdPrompt" << false << 0 << true;
    }
    void actionExitCodeAndFlags()
    {
        QFETCH(QString, flags);
        QFETCH(bool, captured);
        QFETCH(int, exitCode);
        QFETCH(bool, runGoesOn);
        const QString text = Header + "[Corvane_PreCompile]\nName: \"" + Tool("three_lines.sh") + "\"; Flags: " + flags + "\n";
        const TCompileRun run = CompileText(FDir, text, Setup());
        // The index must be above 0, since index 0 is always the pre-compile heading.
        const int exitLine = run.IndexOf("Process exit code: " + QString::number(exitCode));
        QVERIFY2(exitLine > 0, qPrintable(run.messages.join('\n')));
        // Messages between the echo line at index 1 and the exit-code line are the captured
        // output.
        const QStringList output = run.messages.mid(2, exitLine - 2);
        if (captured) {
            // The chunks as they came, then the whole output once more.
            QCOMPARE(output.last(), QStringLiteral("one\ntwo\nthree\n"));
            QCOMPARE(output.mid(0, output.size() - 1).join(QString()), output.last());
        } else {
            QVERIFY(output.isEmpty());
        }
        QCOMPARE(run.messages.contains("FINISHED"), runGoesOn);
        // With AbortOnError the exit-code line is the last message, and the outcome is Cancelled
        // rather than Succeeded.
        QCOMPARE(exitLine == run.messages.size() - 1, !runGoesOn);
        QCOMPARE(run.outcome, runGoesOn ? Outcome::Succeeded : Outcome::Cancelled);
    }

    // An action runs in the script's folder, whether its output is captured or it is opened
    // (CmdPrompt): a relative file it writes lands beside the script, never beside the program.
    void actionsRunInTheScriptsFolder_data()
    {
        QTest::addColumn<QString>("flags");
        QTest::newRow("captured") << "";
        QTest::newRow("opened") << "CmdPrompt";
    }
    void actionsRunInTheScriptsFolder()
    {
        QFETCH(QString, flags);
        const QString marker = FDir.filePath(QStringLiteral("where.txt"));
        // A marker left by the previous row is removed, so the check sees only this run's file.
        QFile::remove(marker);
        // The shell from a folder of its own, so that a run in the program's folder writes there.
        QTemporaryDir tools;
        const QString shell = tools.filePath(QStringLiteral("sh"));
        QVERIFY(QFile::copy(QStringLiteral("/bin/sh"), shell));
        const QString text = Header + "[Corvane_PreCompile]\nName: \"" + shell
                             + "\"; Parameters: \"-c pwd>where.txt\"; Flags: " + flags + "\n";
        const TCompileRun run = CompileText(FDir, text, Setup());
        QCOMPARE(run.outcome, Outcome::Succeeded);
        QFile written(marker);
        QVERIFY2(written.open(QIODevice::ReadOnly), qPrintable(run.messages.join('\n')));
        // pwd's trailing newline is trimmed. Canonical paths are compared so that a symlinked
        // temporary folder still matches.
        QCOMPARE(QFileInfo(QString::fromLocal8Bit(written.readAll()).trimmed()).canonicalFilePath(),
                 QFileInfo(FDir.path()).canonicalFilePath());
    }

    void parametersAreRewrittenAndPassedApart()
    {
        // The program's path holds a space: it must still start that program and no other.
        QTemporaryDir tools;
        // Both the folder and the file name hold a space.
        const QString program = tools.filePath(QStringLiteral("my tools/print args.sh"));
        QVERIFY(QDir().mkpath(QFileInfo(program).absolutePath()));
        QVERIFY(QFile::copy(Tool("print_args.sh"), program));
        // Inside the quoted value, four double quotes collapse to one, so "x y" passes as a single
        // argument. The single-quoted {#Word} expands to z and is echoed in double quotes.
        const QString text = Header + "#define Word \"z\"\n[Corvane_PreCompile]\nName: \"" + program
                             + "\"; Parameters: \"/a \"\"\"\"x y\"\"\"\" '{#Word}'\"\n";
        const TCompileRun run = CompileText(FDir, text, Setup());
        QCOMPARE(run.messages.value(1), "  " + program + " /a \"x y\" \"z\"");
        // The whole output, sent once more before the exit code.
        QCOMPARE(run.messages.value(run.IndexOf("Process exit code: 0") - 1), QStringLiteral("[/a]\n[x y]\n[z]\n"));
    }

    void largeOutputArrivesInChunks()
    {
        const QString text = Header + "[Corvane_PreCompile]\nName: \"" + Tool("megabyte.sh") + "\"\n";
        const TCompileRun run = CompileText(FDir, text, Setup());
        const int exitLine = run.IndexOf("Process exit code: 0");
        QVERIFY(exitLine > 3);
        // The slice skips the heading, the echo line and the whole-output message just before the
        // exit code, leaving only the chunks.
        const QStringList chunks = run.messages.mid(2, exitLine - 3);
        qsizetype total = 0;
        for (const QString& chunk : chunks) {
            QVERIFY(chunk.size() <= 2400);
            total += chunk.size();
        }
        // The chunks add up to 1048576 characters (1024 × 1024), and the repeated whole output has
        // that same size.
        QCOMPARE(total, 1048576);
        QCOMPARE(run.messages.at(exitLine - 1).size(), 1048576);
        QCOMPARE(run.outcome, Outcome::Succeeded);
    }

    void progressReportsSkipZero()
    {
        const TCompileRun run = CompileText(FDir, Header + ";fake: progress\n", Setup());
        // Of the progress the fake's directive produces, only the pair (50, 100) reaches
        // run.progress.
        QCOMPARE(run.progress, (QList<QPair<int, int>>{{50, 100}}));
    }

    // A setup program the failed run had begun is deleted, and the log says so; one from before
    // the run stays.
    void failedRunLeavesNoUnfinishedSetup_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("output");
        QTest::addColumn<bool>("abort");
        QTest::addColumn<bool>("deleted");
        // The write directive makes the fake create the output file. The directive after it then
        // crashes, fails or waits for the abort.
        const QString writing = QStringLiteral(";fake: write Output/mysetup.exe\n");
        QTest::newRow("host killed while writing") << Header + writing + ";fake: crash\n" << "Output/mysetup.exe" << false << true;
        QTest::newRow("compile error after writing") << Header + writing + ";fake: error 3 |No room\n"
                                                     << "Output/mysetup.exe" << false << true;
        QTest::newRow("aborted while writing") << Header + writing + ";fake: wait\n" << "Output/mysetup.exe" << true << true;
        // OutputDir and a quoted OutputBaseFilename with spaces around '=' decide which file
        // counts as the unfinished output.
        QTest::newRow("OutputDir and OutputBaseFilename")
            << Header + "OutputDir=out dir\nOutputBaseFilename = \"small setup\"\n;fake: write out dir/small setup.exe\n;fake: crash\n"
            << "out dir/small setup.exe" << false << true;
        // The error comes before any write, so the older file stays and the log has no deletion
        // line.
        QTest::newRow("error before the output: the older setup stays")
            << Header + ";fake: error 2 |Unknown\n" << "Output/mysetup.exe" << false << false;
    }
    void failedRunLeavesNoUnfinishedSetup()
    {
        QFETCH(QString, script);
        QFETCH(QString, output);
        QFETCH(bool, abort);
        QFETCH(bool, deleted);
        const QString file = FDir.filePath(output);
        QDir().mkpath(QFileInfo(file).absolutePath());
        {
            QFile older(file);
            QVERIFY(older.open(QIODevice::WriteOnly));
            older.write("a finished setup program from an earlier compile");
            // The older file is dated an hour back, before the run starts. The last row shows that
            // such a file survives a failed run.
            QVERIFY(older.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
        }
        TCompileSetup setup = Setup();
        if (abort)
            setup.onMessage = [](const QString& msg) {
                // The abort is requested on this message, which the fake sends while it is
                // writing.
                if (msg == QLatin1String("Creating setup files"))
                    RequestCompileAbort();
            };
        const TCompileRun run = CompileText(FDir, script, setup);
        QVERIFY(run.outcome != Outcome::Succeeded);
        // The log line names the full path of the deleted file.
        const QString said = QStringLiteral("The unfinished setup program %1 of this failed compile was deleted.").arg(file);
        QCOMPARE(QFileInfo::exists(file), !deleted);
        QCOMPARE(run.messages.contains(said), deleted);
        // The file is removed so the next row starts from a freshly written older file.
        QFile::remove(file);
    }

    void badInputEndsTheRunWithALine_data()
    {
        QTest::addColumn<QString>("compilerDir");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("line");
        QTest::addColumn<Outcome>("outcome");
        const QString fake = QStringLiteral(CORVANE_FAKE_HOST);
        const QString empty = QDir::tempPath();
        QTest::newRow("missing compiler folder") << "/no/such/folder" << fake << Header
            << "Unable to load the Inno Setup compiler from /no/such/folder: the folder does not exist" << Outcome::CompilerUnavailable;
        QTest::newRow("folder without ISCmplr.dll") << Data << fake << Header
            << "Unable to load the Inno Setup compiler from " + Data + ": ISCmplr.dll is not in that folder" << Outcome::CompilerUnavailable;
        // %1 is filled in by the test with the default compilerDir, since this row keeps it.
        QTest::newRow("host missing") << QString() << "/no/such/host.exe" << Header
            << "Unable to load the Inno Setup compiler from %1: the compiler host /no/such/host.exe is missing" << Outcome::CompilerUnavailable;
        // A host that dies mid-run ends as CompileFailed. The load failures above it end as
        // CompilerUnavailable instead.
        QTest::newRow("host dies mid-run") << QString() << fake << Header + ";fake: crash\n"
            << "The Inno Setup compiler stopped unexpectedly: the compiler host ended with exit code 9" << Outcome::CompileFailed;
        QTest::newRow("action program missing, AbortOnError")
            << QString() << fake << Header + "[Corvane_PreCompile]\nName: \"no_such_tool.sh\"; Flags: AbortOnError\n"
            << "Unable to run no_such_tool.sh: the file does not exist." << Outcome::Cancelled;
    }
    void badInputEndsTheRunWithALine()
    {
        QFETCH(QString, compilerDir);
        QFETCH(QString, host);
        QFETCH(QString, script);
        QFETCH(QString, line);
        QFETCH(Outcome, outcome);
        TCompileSetup setup = Setup();
        setup.hostCommand = {host};
        if (!compilerDir.isEmpty())
            setup.compilerDir = compilerDir;
        const TCompileRun run = CompileText(FDir, script, setup);
        // The failure line is the very last message, and FINISHED never appears.
        QCOMPARE(run.messages.last(), QString(line).replace(QLatin1String("%1"), setup.compilerDir));
        QVERIFY(!run.messages.contains("FINISHED"));
        QCOMPARE(run.outcome, outcome);
    }

    // The preference that turns the host's in-process events off reaches the hosts started after
    // it as CORVANE_IN_PROCESS_SYNC=0; left on, the user's own setting reaches them as it is.
    void inProcessSyncPreferenceReachesTheHost_data()
    {
        QTest::addColumn<bool>("preference");
        QTest::addColumn<QByteArray>("environment");
        QTest::addColumn<QString>("seen");
        QTest::newRow("off") << false << QByteArray() << "0";
        QTest::newRow("off, whatever the environment says") << false << QByteArray("1") << "0";
        QTest::newRow("on: the environment decides") << true << QByteArray("off") << "off";
        QTest::newRow("on: not set") << true << QByteArray() << "";
    }
    void inProcessSyncPreferenceReachesTheHost()
    {
        QFETCH(bool, preference);
        QFETCH(QByteArray, environment);
        QFETCH(QString, seen);
        // A host that only writes down what it was given.
        const QString recorded = FDir.filePath(QStringLiteral("host-environment.txt"));
        // The host script only records the variable and exits, so Load is expected to fail.
        const QString host = FDir.filePath(QStringLiteral("record-host.sh"));
        QFile script(host);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write(("#!/bin/sh\nprintf '%s' \"$CORVANE_IN_PROCESS_SYNC\" > '" + recorded + "'\n").toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::remove(recorded);
        if (environment.isEmpty())
            qunsetenv("CORVANE_IN_PROCESS_SYNC");
        else
            qputenv("CORVANE_IN_PROCESS_SYNC", environment);
        // The preference is set before the host is constructed, since the rows cover hosts started
        // after it.
        SetCompilerHostInProcessSync(preference);
        TCompilerHost compilerHost({host});
        QVERIFY(!compilerHost.Load(FCompilerDir.path())); // it ends without loading anything
        // The preference and the variable are reset so the later tests start hosts with the
        // defaults.
        SetCompilerHostInProcessSync(true);
        qunsetenv("CORVANE_IN_PROCESS_SYNC");
        QFile written(recorded);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(written.readAll()), seen);
    }
};

QTEST_GUILESS_MAIN(TestCompilePipeline)
#include "test_compile_pipeline.moc"
