// The real compiler's check in the window, under Wine: after a pause and on save its problems join
// the Problems pane (marked as the compiler's) and the editor's squiggles; typing stops a check
// under way; an include's tab shows the problems of its file; the preference turns it off.
#include "WindowFixture.h"
#include "compile/BackgroundCheck.h"
#include "mainwindow/FileTabs.h"
#include "mainwindow/LiveChecks.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/ProblemsPane.h"
#include "model/IncludeDocument.h"
#include "model/InnoScript.h"
#include "model/ScriptSession.h"
#include "tests/Prerequisite.h"
#include "widgets/Scintilla.h"

#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace fixture;

namespace {

using Sci = QsciScintillaBase;

const QByteArray Script = "[Setup]\r\nAppName=Test\r\nAppVersion=1.0\r\nDefaultDirName={autopf}\\Test\r\n\r\n"
                          "[Code]\r\nfunction InitializeSetup: Boolean;\r\nbegin\r\n  Result := Bar;\r\nend;\r\n";

// Waits for the checks to tell problems that hold (or no longer hold) one of the compiler's.
bool WaitForCompilerProblems(TLiveChecks* checks, bool wanted)
{
    const auto holds = [checks] {
        const TProblemList& problems = checks->Problems();
        return std::any_of(problems.begin(), problems.end(), [](const TProblem& p) { return p.fromCompiler; });
    };
    QSignalSpy checked(checks, &TLiveChecks::Checked);
    for (int i = 0; i < 120 && holds() != wanted; ++i)
        checked.wait(1000);
    return holds() == wanted;
}

// The window on Script written to file, its live checks using the real compiler host, whose
// check starts at once.
std::unique_ptr<TfrmMain> StartCompilerChecked(const QString& file, TLiveChecks*& checks)
{
    checks = nullptr;
    if (!WriteFile(file, Script))
        return nullptr;
    auto window = StartWindow({file});
    checks = window->findChild<TLiveChecks*>();
    if (checks) {
        checks->SetCompilerHostCommand({QStringLiteral(CORVANE_REAL_HOST)});
        checks->CompilerCheckSoon(0);
    }
    return window;
}

} // namespace

class TestCompilerCheckWindow : public QObject {
    Q_OBJECT

    QTemporaryDir FTemp;

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init()
    {
        ClearDataFolder();
        const QByteArray prefix = qgetenv("CORVANE_TEST_WINEPREFIX");
        if (prefix.isEmpty() || QByteArray(CORVANE_REAL_HOST).isEmpty())
            CORVANE_MISSING_PREREQUISITE("the compiler host or CORVANE_TEST_WINEPREFIX is missing; scripts/test sets both");
        qputenv("WINEPREFIX", prefix);
    }

    void compilerProblemsJoinThePaneAndTheSquiggles()
    {
        TLiveChecks* checks = nullptr;
        auto window = StartCompilerChecked(FTemp.filePath(QStringLiteral("checked.iss")), checks);
        QVERIFY(window && checks);
        auto* pane = window->findChild<TProblemsPane*>();
        QVERIFY(pane);
        QVERIFY(WaitForCompilerProblems(checks, true));

        const QTreeWidgetItem* row = pane->findChild<QTreeWidget*>()->topLevelItem(0);
        QVERIFY(row);
        QCOMPARE(row->text(0), QStringLiteral("Error (compiler)"));
        QCOMPARE(row->text(2), QStringLiteral("9"));
        QCOMPARE(row->text(3), QStringLiteral("Unknown identifier 'Bar'"));
        QsciScintilla* editor = window->SynEditInno;
        const long bar = editor->SendScintilla(Sci::SCI_POSITIONFROMLINE, 8UL) + 12;
        QVERIFY(editor->SendScintilla(Sci::SCI_INDICATORALLONFOR, static_cast<unsigned long>(bar)) != 0);
        QVERIFY(editor->SendScintilla(Sci::SCI_INDICATORALLONFOR, static_cast<unsigned long>(bar - 12)) == 0);

        // Typing stops a check under way: the compiler hears it at its next report.
        checks->CompilerCheckSoon(0);
        QTRY_VERIFY(checks->CompilerCheck().Busy());
        editor->setFocus();
        editor->setCursorPosition(8, 14);
        QTest::keyClicks(editor, QStringLiteral("Ok"));
        QTRY_VERIFY_WITH_TIMEOUT(!checks->CompilerCheck().Busy(), 800);

        // Mended and saved, the compiler has nothing more to say.
        editor->setCursorPosition(8, 12);
        QTest::keyClick(editor, Qt::Key_Delete);
        QTest::keyClick(editor, Qt::Key_Delete);
        QTest::keyClick(editor, Qt::Key_Delete);
        QTest::keyClick(editor, Qt::Key_Delete);
        QTest::keyClick(editor, Qt::Key_Delete);
        QTest::keyClicks(editor, QStringLiteral("True"));
        QVERIFY(window->Session().Save());
        QVERIFY(WaitForCompilerProblems(checks, false));
        QCOMPARE(pane->Count(), 0);
        QCOMPARE(editor->SendScintilla(Sci::SCI_INDICATORALLONFOR, static_cast<unsigned long>(bar)), 0L);
        QCOMPARE(checks->CompilerCheck().HostsStarted(), 1);
    }

    // Until it checks again, the compiler's problems move with their lines through an edit of
    // several changes (an entry dialog over many entries makes one change per entry), and the
    // problem of a line the edit rewrote is gone.
    void compilerProblemsFollowTheirLines_data()
    {
        QTest::addColumn<QList<QStringList>>("changes"); // first line, lines removed, lines written
        QTest::addColumn<int>("line");                   // of the compiler's problem; 0: gone
        QTest::newRow("a line written above, then another")
            << QList<QStringList>{{"4", "0", "; one"}, {"5", "0", "; two"}} << 11;
        QTest::newRow("a line below rewritten, then one above removed")
            << QList<QStringList>{{"9", "1", "end;"}, {"4", "1"}} << 8;
        QTest::newRow("lines above rewritten, then the problem's line")
            << QList<QStringList>{{"1", "2", "AppName=Two", "AppVersion=2"}, {"8", "1", "  Result := Baz;"}} << 0;
        QTest::newRow("two lines written above, then the problem's line")
            << QList<QStringList>{{"0", "0", "; a", "; b"}, {"10", "1", "  Result := Baz;"}} << 0;
    }
    void compilerProblemsFollowTheirLines()
    {
        QFETCH(QList<QStringList>, changes);
        QFETCH(int, line);
        TLiveChecks* checks = nullptr;
        auto window = StartCompilerChecked(FTemp.filePath(QStringLiteral("followed.iss")), checks);
        QVERIFY(window && checks);
        QVERIFY(WaitForCompilerProblems(checks, true));

        TInnoScript& document = window->Session().Document();
        document.BeginEdit();
        for (const QStringList& change : changes)
            document.Script().replaceLines(change[0].toInt(), change[1].toInt(), change.mid(2));
        document.EndEdit();
        // The local check publishes long before the compiler, whose check the edit stopped, is done.
        QSignalSpy checked(checks, &TLiveChecks::Checked);
        checks->CheckSoon(0);
        QVERIFY(checked.wait(10000));
        QList<int> lines;
        for (const TProblem& problem : checks->Problems())
            if (problem.fromCompiler)
                lines.append(problem.line);
        QCOMPARE(lines, line ? QList<int>{line} : QList<int>{});
    }

    // The compiler's error in an include file is marked in that include's tab, whether the tab
    // was open when the check ended or opens afterwards.
    void includeTabShowsTheProblemsOfItsFile_data()
    {
        QTest::addColumn<bool>("openFirst");
        QTest::addRow("tab open before the check") << true;
        QTest::addRow("tab opened after the check") << false;
    }
    void includeTabShowsTheProblemsOfItsFile()
    {
        QFETCH(bool, openFirst);
        const QString file = FTemp.filePath(QStringLiteral("main.iss"));
        const QString common = FTemp.filePath(QStringLiteral("common.iss"));
        QVERIFY(WriteFile(file, "[Setup]\r\nAppName=Test\r\nAppVersion=1.0\r\nDefaultDirName={autopf}\\Test\r\n"
                                "#include \"common.iss\"\r\n"));
        QVERIFY(WriteFile(common, "[Code]\r\nfunction Baz: Boolean;\r\nbegin\r\n  Result := Bar;\r\nend;\r\n"));
        auto window = StartWindow({file});
        auto* checks = window->findChild<TLiveChecks*>();
        auto* tabs = window->findChild<TFileTabs*>();
        QVERIFY(checks && tabs);
        TIncludeDocument* include = openFirst ? window->Session().OpenInclude(common) : nullptr;
        checks->SetCompilerHostCommand({QStringLiteral(CORVANE_REAL_HOST)});
        checks->CompilerCheckSoon(0);
        QVERIFY(WaitForCompilerProblems(checks, true));
        if (!openFirst)
            include = window->Session().OpenInclude(common);
        QVERIFY(include);
        QsciScintilla* editor = tabs->EditorOf(include);
        QVERIFY(editor);
        const long bar = editor->SendScintilla(Sci::SCI_POSITIONFROMLINE, 3UL) + 12;
        QVERIFY(editor->SendScintilla(Sci::SCI_INDICATORALLONFOR, static_cast<unsigned long>(bar)) != 0);
        QCOMPARE(editor->SendScintilla(Sci::SCI_INDICATORALLONFOR, 0UL), 0L);
        // The script's own editor has nothing at that place.
        const long scriptPlace = window->SynEditInno->SendScintilla(Sci::SCI_POSITIONFROMLINE, 3UL) + 12;
        QCOMPARE(window->SynEditInno->SendScintilla(Sci::SCI_INDICATORALLONFOR, static_cast<unsigned long>(scriptPlace)), 0L);
    }

    void preferenceTurnsTheCheckOff()
    {
        WriteSettings(QStringLiteral("compiler_check=0\r\n"));
        TLiveChecks* checks = nullptr;
        auto window = StartCompilerChecked(FTemp.filePath(QStringLiteral("unchecked.iss")), checks);
        QVERIFY(window && checks);
        QSignalSpy checked(checks, &TLiveChecks::Checked);
        QVERIFY(checked.wait(10000));
        QTest::qWait(300);
        QVERIFY(!checks->CompilerCheck().Busy());
        QCOMPARE(checks->CompilerCheck().HostsStarted(), 0);
    }
};

QTEST_MAIN(TestCompilerCheckWindow)
#include "test_compiler_check_window.moc"
