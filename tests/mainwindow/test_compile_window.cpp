// The compile window over the fake compiler host: its states, the message rules, the log file,
// closing while a run goes on, and the main window's Compile and Compile and Run commands.
#include "ScriptedMessageBoxes.h"
#include "WindowFixture.h"

#include "compile/CompileLog.h"
#include "compile/ui/CompileWindow.h"
#include "editors/InnoMainWindow.h"
#include "mainwindow/MainActions.h"
#include "mainwindow/CompileCommands.h"
#include "mainwindow/FileTabs.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/ScriptFileCommands.h"
#include "mainwindow/SideLists.h"
#include "model/IncludeDocument.h"
#include "model/ScriptSession.h"
#include "model/InnoScript.h"
#include "widgets/ShellOpen.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTabBar>
#include <QTimer>
#include <optional>

#include "widgets/Scintilla.h"

namespace {

// The smallest script the fake host compiles; tests add lines such as ";fake: progress", ";fake:
// wait" or ";fake: error ..." to steer the fake host, and sections for actions and settings.
const QByteArray Header = "[Setup]\r\nAppName=Test\r\nAppVersion=1\r\n";

// What the window asks of the main window.
class TRecordedRequests final : public IInnoMainWindow {
public:
    void PostCommandStates() override {}
    // Each Find Error request is kept in order, so a test can compare the whole list and see that
    // exactly one request was made.
    void PostGotoScriptPosition(const QString& file, int line, int column) override
    {
        files.append(file);
        positions.append({line, column});
    }
    void PostFocusEditor(QWidget*) override {}
    // Only the first line of each list is kept; an empty list would add an empty string.
    void SetOutputFile(const QStringList& lines) override { outputs.append(lines.value(0)); }
    QStringList RequestCheckFunctions() override { return {}; }
    QStringList RequestCodeProcedures() override { return {}; }

    // Line and column of each go-to request, parallel to files.
    QList<QPair<int, int>> positions;
    QStringList files;
    // The output files reported after a successful compile.
    QStringList outputs;
};

QString Text(QPlainTextEdit* memo)
{
    return memo->toPlainText();
}

} // namespace

// Drives one compile window at a time over the fake compiler host; a recording shell opener and
// scripted message boxes stand in for the desktop, and TRecordedRequests records what the window
// asks of the main window. The later tests drive the main window's Compile commands, where the
// compile window is modal and is answered from a zero-delay timer.
class TestCompileWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // A file of that name is enough for the folder to count as a compiler folder; the fake
        // host does the compiling.
        QVERIFY(fixture::WriteFile(FCompilerDir.filePath(QStringLiteral("ISCmplr.dll")), QByteArray()));
    }
    void init()
    {
        fixture::ClearDataFolder();
        fixture::WriteSettings(QStringLiteral("compiler_dir=") + FCompilerDir.path() + QStringLiteral("/\r\n"));
        // Opened files are recorded instead of launched, for Open Folder, Run Setup and Compile
        // and Run.
        SetShellOpener([this](const QString& file) {
            FOpened.append(file);
            return true;
        });
        FOpened.clear();
        // A fresh recorder for each test, so shown starts empty.
        FBoxes = std::make_unique<TScriptedMessageBoxes>();
    }
    void cleanup()
    {
        // Restores the desktop's own opener before the boxes go, so no later test starts a real
        // program.
        SetShellOpener({});
        FBoxes.reset();
    }

    void successShowsTheSetupAndRunsIt();
    void errorOffersFindError_data();
    void errorOffersFindError();
    void abortDuringPreCompileAction();
    void longLogArrivesInFull();
    void logFileAppendOrReplace_data();
    void logFileAppendOrReplace();
    void unwritableLogFileIsReported();
    void missingCompilerLibraryEndsTheRun();
    void openFolderWithoutAFileManagerSaysSo();
    void closingWhileRunningWaitsForTheThread();
    void placementIsKept();
    void compileFromMainWindowFindsTheError_data();
    void compileFromMainWindowFindsTheError();
    void compileAndRunAfterFailureStartsNoOldSetup();

private:
    // A window on a script in dir, shown (not modally) and started.
    std::unique_ptr<TfrmCompiling> Start(TInnoScript& script, const QTemporaryDir& dir, const QByteArray& text,
                                         TCompileRequest::TCloseWhen closeWhen = TCompileRequest::TCloseWhen::Never)
    {
        // Every window's script is named script.iss in the given folder, so the fake host's output
        // lands in that folder's Output subfolder.
        const QString file = dir.filePath(QStringLiteral("script.iss"));
        fixture::WriteFile(file, text);
        script.LoadFromFile(file);
        // The folder is given with a trailing slash, as in the settings.
        script.SetInnoSetupDir(FCompilerDir.path() + QLatin1Char('/'));
        auto window = std::make_unique<TfrmCompiling>(
            TFormContext{&script, nullptr, &FRequests},
            TCompileRequest{closeWhen, {QStringLiteral(CORVANE_FAKE_HOST)}, nullptr});
        // show() does not block, so the test can watch the states change while the run goes on.
        window->show();
        return window;
    }
    // A run has ended once the window no longer reports it running, whatever the outcome.
    bool Ended(const TfrmCompiling& window) const { return !window.Running(); }

    QTemporaryDir FCompilerDir;
    TRecordedRequests FRequests;
    QStringList FOpened;
    std::unique_ptr<TScriptedMessageBoxes> FBoxes;
};

void TestCompileWindow::successShowsTheSetupAndRunsIt()
{
    QTemporaryDir dir;
    TInnoScript script;
    // FRequests is a member and outlives each test; it is cleared so only this run's requests
    // count.
    FRequests = {};
    // The Output folder exists, so the later Open Folder click has a folder to open.
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("Output")));
    auto window = Start(script, dir, Header + ";fake: progress\r\n");
    QCOMPARE(window->Button1->text(), QStringLiteral("Abort"));
    QCOMPARE(window->lblSubTitle->text(), QStringLiteral("Please wait..."));
    QVERIFY(!window->Button2->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(window->lblSubTitle->text(), QStringLiteral("Compile complete"), 10000);
    QTRY_VERIFY(Text(window->Memo1).endsWith(QStringLiteral("Hit F9 to run the setup file")));

    const QString setup = dir.filePath(QStringLiteral("Output/mysetup.exe"));
    const QStringList lines = Text(window->Memo1).split(QLatin1Char('\n'));
    QVERIFY(lines.contains(setup)); // the output file on a line of its own, without "EXE="
    // A line of three asterisks closes the output file's block.
    QCOMPARE(lines.value(lines.indexOf(setup) + 1), QStringLiteral("***"));
    QVERIFY(!lines.contains(QStringLiteral("FINISHED")));
    // Counting from the end: the last line is the F9 hint, the third from last begins "Compile
    // finished: ", and the fifth from last is empty.
    QCOMPARE(lines.mid(lines.size() - 5, 1), QStringList{QString()});
    QVERIFY(lines.value(lines.size() - 3).startsWith(QStringLiteral("Compile finished: ")));
    QCOMPARE(lines.last(), QStringLiteral("Hit F9 to run the setup file"));
    // The fake host's progress line leaves the bar at 50.
    QCOMPARE(window->ProgressBar1->value(), 50);
    // The main window is told of the new setup once, by its full path.
    QCOMPARE(FRequests.outputs, QStringList{setup});
    QCOMPARE(window->Button1->text(), QStringLiteral("Close"));
    QCOMPARE(window->Button2->text(), QStringLiteral("Run Setup (F9)"));
    QVERIFY(window->Button2->isEnabled());
    QVERIFY(window->Button3->isEnabled());
    QVERIFY(window->Succeeded());

    // Open Folder hands the opener the setup's folder, not the file, and leaves the window open.
    window->Button3->click();
    QCOMPARE(FOpened, QStringList{QFileInfo(setup).absolutePath()});
    QVERIFY(window->isVisible());
    // F9 does what Run Setup does: starts the setup and hides the window.
    QTest::keyClick(window.get(), Qt::Key_F9);
    QCOMPARE(FOpened.last(), setup);
    QVERIFY(!window->isVisible());
}

void TestCompileWindow::errorOffersFindError_data()
{
    QTest::addColumn<QByteArray>("error");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("fileLine");
    QTest::newRow("[Code] error with a column") << QByteArray("error 7 |Column 12: Unknown identifier 'X'") << 7 << 12
                                                << QString();
    // No "Column N:" prefix, so the column is 0.
    QTest::newRow("no space: column 0") << QByteArray("error 3 |Unknown") << 3 << 0 << QString();
    // A file name before the bar adds a "File: " line to the log and goes with the Find Error
    // request.
    QTest::newRow("error in an #include") << QByteArray("error 4 inc.iss|Unknown directive") << 4 << 0
                                          << QStringLiteral("File: inc.iss");
}

void TestCompileWindow::errorOffersFindError()
{
    QFETCH(QByteArray, error);
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(QString, fileLine);
    QTemporaryDir dir;
    TInnoScript script;
    FRequests = {};
    // A post-compile action's output and "FINISHED" come after the error and must not show.
    auto window = Start(script, dir, Header + ";fake: " + error + "\r\n[Corvane_PostCompile]\r\nName: \"/bin/echo\"; "
                                                                  "Parameters: after-the-error\r\n");
    QTest::keyClick(window.get(), Qt::Key_F12); // nothing to find yet
    QVERIFY(FRequests.positions.isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(Ended(*window), 10000);
    // A wait of over a second gives a late completion block the time to arrive, so the absence
    // checks below mean something.
    QTest::qWait(1100); // a completion block would have come by now, and the log has every line
    const QString log = Text(window->Memo1);
    QVERIFY(log.contains(QStringLiteral("Compile Error!")));
    QCOMPARE(log.contains(QStringLiteral("File: ")), !fileLine.isEmpty());
    if (!fileLine.isEmpty())
        QVERIFY(log.contains(fileLine));
    QVERIFY(!log.contains(QStringLiteral("after-the-error")));
    QVERIFY(!log.contains(QStringLiteral("Compile finished")));
    // The host's raw error line is shown only in its readable form.
    QVERIFY(!log.contains(QStringLiteral("ERROR|")));
    QCOMPARE(window->Button1->text(), QStringLiteral("Close"));
    QCOMPARE(window->Button2->text(), QStringLiteral("Find Error (F12)"));
    // The status line says what ended the run, not "Please wait...".
    QVERIFY2(window->lblSubTitle->text().startsWith(QStringLiteral("Compile error on line %1: ").arg(line)),
             qPrintable(window->lblSubTitle->text()));
    QVERIFY(!window->Succeeded());

    // The key the button names does what the button does.
    QTest::keyClick(window.get(), Qt::Key_F12);
    QCOMPARE(FRequests.positions, (QList<QPair<int, int>>{{line, column}}));
    // The requested file is fileLine with its "File: " prefix cut off: "File: inc.iss" gives
    // "inc.iss", and an empty fileLine gives an empty name.
    QCOMPARE(FRequests.files, QStringList{fileLine.mid(int(qstrlen("File: ")))});
    // Find Error also closes the window.
    QVERIFY(!window->isVisible());
}

void TestCompileWindow::abortDuringPreCompileAction()
{
    QTemporaryDir dir;
    const QString slow = dir.filePath(QStringLiteral("slow.sh"));
    // The one-second sleep keeps the pre-compile action busy while Abort is clicked.
    QVERIFY(fixture::WriteFile(slow, "#!/bin/sh\nsleep 1\necho slow done\n"));
    // The script runs by its path, so it needs the owner's execute bit.
    QFile::setPermissions(slow, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    TInnoScript script;
    auto window = Start(script, dir, Header + "[Corvane_PreCompile]\r\nName: \"" + slow.toUtf8() + "\"\r\n");
    QTRY_VERIFY_WITH_TIMEOUT(Text(window->Memo1).contains(QStringLiteral("Running pre-compile actions...")), 10000);
    // The button turns to Close at once, before the run has ended.
    window->Button1->click(); // Abort
    QCOMPARE(window->Button1->text(), QStringLiteral("Close"));
    QTRY_VERIFY_WITH_TIMEOUT(Ended(*window), 10000);
    QTRY_VERIFY(Text(window->Memo1).contains(QStringLiteral("Compile cancelled.")));
    const QString log = Text(window->Memo1);
    // The cancel is logged once, not once for the click and again at the end of the run.
    QCOMPARE(log.count(QStringLiteral("Compile cancelled.")), 1);
    // The abort came before the compile itself began.
    QVERIFY(!log.contains(QStringLiteral("Compile started: ")));
    QVERIFY(window->isVisible()); // the window stays open with Close
    QVERIFY(!window->Button2->isEnabled());
    QCOMPARE(window->lblSubTitle->text(), QStringLiteral("Compile cancelled"));
    window->Button1->click();
    QVERIFY(!window->isVisible());
}

// The log is filled in slices; every line gets there, in order.
void TestCompileWindow::longLogArrivesInFull()
{
    QTemporaryDir dir;
    const QString printer = dir.filePath(QStringLiteral("print.sh"));
    // 5000 lines, more than fit in one slice of the log.
    QVERIFY(fixture::WriteFile(printer, "#!/bin/sh\nseq 1 5000 | sed 's/^/log line /'\n"));
    QFile::setPermissions(printer, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    TInnoScript script;
    auto window = Start(script, dir, Header + "[Corvane_PreCompile]\r\nName: \"" + printer.toUtf8() + "\"\r\n");
    QTRY_VERIFY_WITH_TIMEOUT(Ended(*window), 10000);
    // Waits until the memo holds as many blocks as the log has lines, then compares them line by
    // line.
    QTRY_COMPARE(window->Memo1->blockCount(), int(window->Log().Lines().size()));
    QCOMPARE(Text(window->Memo1).split(QLatin1Char('\n')), window->Log().Lines());
    // The action's output shows as it came in chunks, then whole once more.
    const QStringList lines = window->Log().Lines();
    // The last line of the action's output comes just before its exit code.
    QCOMPARE(lines.at(lines.indexOf(QStringLiteral("Process exit code: 0")) - 1), QStringLiteral("log line 5000"));
    // At least once, as the output may show in chunks and then again whole.
    QVERIFY(lines.count(QStringLiteral("log line 1")) >= 1);
}

void TestCompileWindow::logFileAppendOrReplace_data()
{
    QTest::addColumn<QString>("overwrite");
    QTest::addColumn<bool>("kept");
    // Only "false", in either letter case, keeps the earlier content; every other value, and no
    // setting at all, replaces it.
    QTest::newRow("False appends") << "False" << true;
    QTest::newRow("false appends") << "false" << true;
    QTest::newRow("true replaces") << "true" << false;
    QTest::newRow("other value replaces") << "no" << false;
    QTest::newRow("absent replaces") << "" << false;
}

void TestCompileWindow::logFileAppendOrReplace()
{
    QFETCH(QString, overwrite);
    QFETCH(bool, kept);
    QTemporaryDir dir;
    // A quoted name, in a folder that does not exist yet.
    const QString logFile = dir.filePath(QStringLiteral("logs/the log.txt"));
    // The folder "logs" exists in the append rows only, because writing the earlier run makes it.
    if (kept)
        QVERIFY(fixture::WriteFile(logFile, "earlier run\n"));
    // The name is quoted because of its space.
    QByteArray settings = "[Corvane_Settings]\r\nLogFile=\"" + logFile.toUtf8() + "\"\r\n";
    if (!overwrite.isEmpty())
        settings += "LogFileOverwrite=" + overwrite.toUtf8() + "\r\n";
    TInnoScript script;
    auto window = Start(script, dir, Header + settings);
    QTRY_VERIFY_WITH_TIMEOUT(Ended(*window), 10000);
    // The log file is read only after the window has closed.
    window->close();
    QFile file(logFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString content = QString::fromUtf8(file.readAll());
    QCOMPARE(content.startsWith(QStringLiteral("earlier run\n")), kept);
    QVERIFY(content.contains(QStringLiteral("Fake compiler: read")));
    // The run's log ends with three newlines.
    QVERIFY(content.endsWith(QStringLiteral("\n\n\n")));
}

void TestCompileWindow::unwritableLogFileIsReported()
{
    QTemporaryDir dir;
    // Its folder cannot be made: a file stands where it would be (read-only folders do not stop
    // a test run as root).
    const QString blocker = dir.filePath(QStringLiteral("blocker"));
    QVERIFY(fixture::WriteFile(blocker, "a file"));
    // No folder can be made below a plain file, so the log file cannot be created.
    const QString logFile = blocker + QStringLiteral("/sub/log.txt");
    TInnoScript script;
    // A reference to this test's scripted boxes; cleanup frees them.
    TScriptedMessageBoxes& boxes = *FBoxes;
    auto window = Start(script, dir, Header + "[Corvane_Settings]\r\nLogFile=" + logFile.toUtf8() + "\r\n");
    QTRY_VERIFY_WITH_TIMEOUT(Ended(*window), 10000);
    window->close();
    QCOMPARE(boxes.shown.size(), 1);
    // The box starts with the fixed text and the path that could not be created.
    QVERIFY(boxes.shown.first().startsWith(QStringLiteral("Unable to create log file...\r\n\r\n") + logFile));
    QVERIFY(!window->isVisible()); // closes all the same
}

void TestCompileWindow::missingCompilerLibraryEndsTheRun()
{
    QTemporaryDir dir;
    TInnoScript script;
    auto window = Start(script, dir, Header);
    script.SetInnoSetupDir(dir.path()); // no ISCmplr.dll here; the thread is made on the next event
    QTRY_VERIFY_WITH_TIMEOUT(Ended(*window), 10000);
    QTRY_VERIFY(Text(window->Memo1).contains(QStringLiteral("ISCmplr.dll is not in that folder")));
    QCOMPARE(window->Button1->text(), QStringLiteral("Close"));
    QVERIFY(!window->Button2->isEnabled());
    // The status line gives the reason the compiler could not start, not "Please wait...".
    QVERIFY2(window->lblSubTitle->text().startsWith(QStringLiteral("The Inno Setup compiler could not be started: "))
                 && window->lblSubTitle->text().endsWith(QStringLiteral("ISCmplr.dll is not in that folder")),
             qPrintable(window->lblSubTitle->text()));
}

// Where the desktop has no program for folders, Open Folder says so in a message box: the
// desktop's opener would start, fail, and tell only its own standard error.
void TestCompileWindow::openFolderWithoutAFileManagerSaysSo()
{
    QTemporaryDir dir;
    TInnoScript script;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("Output")));
    auto window = Start(script, dir, Header);
    QTRY_COMPARE_WITH_TIMEOUT(window->lblSubTitle->text(), QStringLiteral("Compile complete"), 10000);
    SetShellOpener({}); // the desktop's own opening, asked about folders
    QTemporaryDir desktop; // a desktop without any program associations
    // The XDG data and config variables point at an empty folder, and the current desktop is
    // unset, so no program is set up for folders.
    const QByteArrayList variables{"XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS",
                                   "XDG_CURRENT_DESKTOP"};
    QList<std::optional<QByteArray>> saved;
    for (const QByteArray& name : variables) {
        // An optional tells a variable that was unset from one set to an empty value, so each is
        // put back as it was.
        saved.append(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
        if (name == "XDG_CURRENT_DESKTOP")
            qunsetenv(name);
        else
            qputenv(name, desktop.path().toUtf8());
    }
    // The click runs through before the environment is restored.
    window->Button3->click();
    for (qsizetype i = 0; i < variables.size(); ++i) {
        if (saved[i])
            qputenv(variables[i], *saved[i]);
        else
            qunsetenv(variables[i]);
    }
    // A single box, naming the Output folder and the reason.
    QCOMPARE(FBoxes->shown, QStringList{QStringLiteral("The output folder could not be opened...\r\n\r\n")
                                        + dir.filePath(QStringLiteral("Output"))
                                        + QStringLiteral("\r\n\r\nNo file manager is set up to open folders.")});
}

void TestCompileWindow::closingWhileRunningWaitsForTheThread()
{
    QTemporaryDir dir;
    TInnoScript script;
    // The wait directive keeps the fake host running, so the close comes during the run.
    auto window = Start(script, dir, Header + ";fake: wait\r\n");
    QTRY_VERIFY_WITH_TIMEOUT(Text(window->Memo1).contains(QStringLiteral("Fake compiler: read")), 10000);
    window->close(); // by the frame
    // The close is held back while the run's thread is still going.
    QVERIFY(window->isVisible()); // until the thread has ended
    QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), 15000);
    QVERIFY(Ended(*window));
    // Closing cancels the run, and the log records it.
    QVERIFY(window->Log().Lines().contains(QStringLiteral("Compile cancelled.")));
}

void TestCompileWindow::placementIsKept()
{
    QTemporaryDir dir;
    TInnoScript script;
    {
        auto window = Start(script, dir, Header);
        // The size given here is kept when the window closes at the end of this block and is used
        // by the next window.
        window->resize(640, 520);
        QTRY_VERIFY_WITH_TIMEOUT(Ended(*window), 10000);
        window->close();
    }
    auto again = Start(script, dir, Header);
    QCOMPARE(again->size(), QSize(640, 520));
    QTRY_VERIFY_WITH_TIMEOUT(Ended(*again), 10000);
}

// Find Error goes to the file the compiler names: the script, or an #include file in its tab.
void TestCompileWindow::compileFromMainWindowFindsTheError_data()
{
    QTest::addColumn<QString>("errorFile"); // as the compiler names it, in the script's folder
    QTest::addColumn<int>("errorLine");
    QTest::addColumn<int>("errorColumn");
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("caretIndex"); // where the caret ends on the line
    QTest::newRow("in the script") << "" << 30 << 4 << 0 << 3;
    QTest::newRow("in the script, named") << "main.iss" << 30 << 4 << 0 << 3;
    QTest::newRow("in an include") << "inc.iss" << 30 << 4 << 1 << 3;
    // Each filler line, "; filler", has 8 characters, so column 40 lands the caret at the line's
    // end, index 8.
    QTest::newRow("in an include, column past the line's end") << "inc.iss" << 30 << 40 << 1 << 8;
}

void TestCompileWindow::compileFromMainWindowFindsTheError()
{
    QFETCH(QString, errorFile);
    QFETCH(int, errorLine);
    QFETCH(int, errorColumn);
    QFETCH(int, tab);
    QFETCH(int, caretIndex);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("main.iss"));
    QByteArray filler;
    for (int i = 0; i < 40; ++i)
        filler += "; filler\r\n";
    QByteArray text = Header + "#include \"inc.iss\"\r\n" + filler;
    // With these rows the fake line reads ";fake: error 30 <full path>|Column 4: Unknown", or with
    // no path for the first row.
    text += ";fake: error " + QByteArray::number(errorLine) + " "
        + (errorFile.isEmpty() ? QByteArray() : dir.filePath(errorFile).toUtf8()) + "|Column "
        + QByteArray::number(errorColumn) + ": Unknown\r\n";
    QVERIFY(fixture::WriteFile(file, text));
    QVERIFY(fixture::WriteFile(dir.filePath(QStringLiteral("inc.iss")), filler));
    // Only the script path is given, with no mode switch, so the window stays for interactive
    // commands.
    auto window = fixture::StartWindow({file}, [](TfrmMain& w) { w.Compiling().SetHostCommand({QStringLiteral(CORVANE_FAKE_HOST)}); });
    // The window is modal: answer it once its run has ended.
    QTimer::singleShot(0, [] {
        auto* compiling = qobject_cast<TfrmCompiling*>(QApplication::activeModalWidget());
        QVERIFY(compiling);
        // A failing check here leaves only this lambda, not the test; the test's own checks below
        // then fail.
        QTRY_VERIFY_WITH_TIMEOUT(!compiling->Running(), 10000);
        compiling->actFindError->trigger();
    });
    // The trigger blocks in the modal compile window's loop, where the timer above answers it.
    window->Actions()->actCompile->trigger();
    // The include's tab opens as the second tab, so the count is tab + 1.
    QTRY_COMPARE(window->tabsMain->count(), tab + 1);
    QCOMPARE(window->tabsMain->currentIndex(), tab);
    QsciScintilla* editor = window->ActiveSynEdit();
    QVERIFY(editor->isVisible());
    QTRY_COMPARE(editor->SendScintilla(QsciScintilla::SCI_GETFIRSTVISIBLELINE), long(errorLine) - 1 - 5);
    int line = 0;
    int index = 0;
    editor->getCursorPosition(&line, &index);
    QCOMPARE(line, errorLine - 1);
    QCOMPARE(index, caretIndex);
    // Going to the error asked nothing of the user.
    QVERIFY(FBoxes->shown.isEmpty());
}

void TestCompileWindow::compileAndRunAfterFailureStartsNoOldSetup()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("main.iss"));
    QVERIFY(fixture::WriteFile(file, Header));
    const QString setup = dir.filePath(QStringLiteral("Output/mysetup.exe"));
    // An earlier setup is already in place, to show it is not started after a failed run.
    QVERIFY(fixture::WriteFile(setup, "an earlier setup"));
    auto window = fixture::StartWindow({file}, [](TfrmMain& w) { w.Compiling().SetHostCommand({QStringLiteral(CORVANE_FAKE_HOST)}); });

    // A successful Compile and Run closes by itself and starts the new setup.
    window->Actions()->actCompileAndRun->trigger();
    // The setup was started once, and the window closed by itself, or the trigger would not have
    // returned.
    QCOMPARE(FOpened, QStringList{setup});

    // Now the script fails: the window stays open with Find Error, and nothing is started.
    window->SelectedScript()->SetText(QString::fromUtf8(Header + ";fake: error 2 |Unknown directive\r\n"));
    bool stayedOpen = false;
    QTimer::singleShot(0, [&stayedOpen] {
        auto* compiling = qobject_cast<TfrmCompiling*>(QApplication::activeModalWidget());
        QVERIFY(compiling);
        QTRY_VERIFY_WITH_TIMEOUT(!compiling->Running(), 10000);
        // The short wait gives the window time to close by itself, were it going to.
        QTest::qWait(100);
        stayedOpen = compiling->isVisible() && compiling->Button2->text() == QStringLiteral("Find Error (F12)");
        // Closing it lets the blocking trigger below return.
        compiling->actClose->trigger();
    });
    window->Actions()->actCompileAndRun->trigger();
    QVERIFY(stayedOpen);
    // Still only the one start from the successful run: the old setup is not started again.
    QCOMPARE(FOpened, QStringList{setup});
}

QTEST_MAIN(TestCompileWindow)
#include "test_compile_window.moc"
