// Very large input in the main window: a line of megabytes is shown in part, read-only, with a word
// (laying it out would keep the editor busy for seconds), saved whole, and the editor is editable
// again once the line is gone; a file too large for an editor is refused with a word.
#include "../platform/TestFiles.h"
#include "ScriptedFileDialogs.h"
#include "ScriptedMessageBoxes.h"
#include "WindowFixture.h"

#include "mainwindow/MainActions.h"
#include "mainwindow/EditorLines.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/ScriptEditorLink.h"
#include "model/InnoScript.h"
#include "platform/TextFileCodec.h"
#include "widgets/Scintilla.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

using fixture::ReadFile;
using fixture::StartWindow;

} // namespace

class TestLargeInputWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        fixture::ClearDataFolder();
        FBoxes = std::make_unique<TScriptedMessageBoxes>();
    }
    void cleanup() { FBoxes.reset(); }

    void overlongLineIsShownReadOnly_data();
    void overlongLineIsShownReadOnly();
    void overlongCodeLineIsShownInPartInBothEditors();
    void fileLargerThanAnEditorHoldsIsRefused();
    void notARegularFileIsRefusedWithAWord_data();
    void notARegularFileIsRefusedWithAWord();

private:
    std::unique_ptr<TScriptedMessageBoxes> FBoxes;
    QTemporaryDir FDir;
};

void TestLargeInputWindow::overlongLineIsShownReadOnly_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("locked");
    QTest::newRow("two megabytes") << 2 * 1000 * 1000 << true;
    QTest::newRow("just over the limit") << TScriptEditorLink::kMaxEditableLine + 1 << true;
    QTest::newRow("at the limit") << TScriptEditorLink::kMaxEditableLine << false;
}

void TestLargeInputWindow::overlongLineIsShownReadOnly()
{
    QFETCH(int, length);
    QFETCH(bool, locked);
    const QString path = FDir.filePath(QStringLiteral("long.iss"));
    const QByteArray value(length - 8, 'x');
    const QByteArray bytes = "[Setup]\r\nAppName=" + value + "\r\nAppVersion=1\r\n";
    QVERIFY(fixture::WriteFile(path, bytes));
    auto window = StartWindow({path});
    QCoreApplication::processEvents();
    QCOMPARE(window->SelectedScript()->Script().at(1).size(), length);
    QCOMPARE(window->SynEditInno->isReadOnly(), locked);
    if (!locked) {
        QCOMPARE(FBoxes->shown, QStringList{});
        return;
    }
    QCOMPARE(FBoxes->shown.size(), 1);
    QVERIFY2(FBoxes->shown[0].startsWith(QStringLiteral("Line 2 is %L1 characters long.").arg(length)), qPrintable(FBoxes->shown[0]));
    // The editor shows the line's start and a note; laying out the whole line would take seconds.
    const int shown = TScriptEditorLink::kMaxEditableLine;
    const QByteArray note = editorlines::CutLineNote(length - shown).toUtf8();
    QVERIFY(note.contains(QLocale().toString(length - shown).toUtf8()));
    const QByteArray cut = "[Setup]\r\n" + ("AppName=" + value).left(shown) + note + "\r\nAppVersion=1\r\n";
    QCOMPARE(fixture::EditorBytes(window->SynEditInno), cut);

    // Keys on the line change nothing and come back at once.
    window->SynEditInno->setFocus();
    window->SynEditInno->setCursorPosition(1, 20);
    QCoreApplication::processEvents();
    QElapsedTimer clock;
    clock.start();
    QTest::keyClicks(window->SynEditInno, QStringLiteral("abc"));
    QCoreApplication::processEvents();
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(!window->SelectedScript()->Changed());
    QCOMPARE(fixture::EditorBytes(window->SynEditInno), cut);

    // Another line changed through the document reaches the editor; saving writes the long line
    // back whole, and undo in the editor changes nothing.
    window->SelectedScript()->SetSetupValue(QStringLiteral("[Setup]"), QStringLiteral("AppVersion"), QStringLiteral("2"));
    QCOMPARE(fixture::EditorBytes(window->SynEditInno), QByteArray(cut).replace("AppVersion=1", "AppVersion=2"));
    window->Actions()->actSave->trigger();
    QCOMPARE(ReadFile(path), QByteArray(bytes).replace("AppVersion=1", "AppVersion=2"));
    window->SynEditInno->undo();
    QCOMPARE(window->SelectedScript()->Script().at(1).size(), length);
    QVERIFY(!window->SelectedScript()->Changed());

    // A change through the document still reaches the editor; without the line it is editable.
    window->SelectedScript()->SetSetupValue(QStringLiteral("[Setup]"), QStringLiteral("AppName"), QStringLiteral("Short"));
    QVERIFY(!window->SynEditInno->isReadOnly());
    QCOMPARE(fixture::EditorBytes(window->SynEditInno), QByteArray("[Setup]\r\nAppName=Short\r\nAppVersion=2\r\n"));
    // Nothing undone brings the cut line back into the document.
    QVERIFY(!window->SynEditInno->isUndoAvailable());
    window->SynEditInno->setCursorPosition(0, 0);
    QTest::keyClicks(window->SynEditInno, QStringLiteral(";"));
    QCOMPARE(window->SelectedScript()->Script().at(0), QStringLiteral(";[Setup]"));
    QCOMPARE(FBoxes->shown.size(), 1);
}

// A [Code] string of megabytes: the [Code] page's editor shows it in part and read-only too; a
// change through the document reaches it, and once the line is gone it is editable, with no undo
// step that could bring the cut line back.
void TestLargeInputWindow::overlongCodeLineIsShownInPartInBothEditors()
{
    const QString path = FDir.filePath(QStringLiteral("longcode.iss"));
    const int length = 2 * 1000 * 1000;
    const QByteArray line = "  Log('" + QByteArray(length - 10, 's') + "');";
    const QByteArray bytes = "[Setup]\r\nAppName=x\r\n[Code]\r\nprocedure A;\r\nbegin\r\n" + line + "\r\nend;\r\n";
    QVERIFY(fixture::WriteFile(path, bytes));
    auto window = StartWindow({path});
    QCoreApplication::processEvents();
    QCOMPARE(FBoxes->shown.size(), 1);
    window->SelectNavigationEntry(window->NavigationEntry(TPageId::pageCode));
    QCoreApplication::processEvents();
    QsciScintilla* code = window->SynEditPascal;
    const int shown = editorlines::kLongestShownLine;
    const QByteArray cut = line.left(shown) + editorlines::CutLineNote(length - shown).toUtf8();
    QCOMPARE(fixture::EditorBytes(code), "procedure A;\r\nbegin\r\n" + cut + "\r\nend;"); // shown lines end without a break
    QVERIFY(code->isReadOnly());
    code->setCursorPosition(2, 4);
    QTest::keyClicks(code, QStringLiteral("abc"));
    QVERIFY(!window->SelectedScript()->Changed());

    window->SelectedScript()->ReplaceLines(5, 1, TScriptLines::splitLines(QStringLiteral("  Log('short');")));
    QCOMPARE(fixture::EditorBytes(code), QByteArray("procedure A;\r\nbegin\r\n  Log('short');\r\nend;"));
    QVERIFY(!code->isReadOnly());
    QVERIFY(!code->isUndoAvailable());
    code->setCursorPosition(0, 0);
    QTest::keyClicks(code, QStringLiteral("//"));
    QCOMPARE(window->SelectedScript()->Script().at(3), QStringLiteral("//procedure A;"));
}

void TestLargeInputWindow::fileLargerThanAnEditorHoldsIsRefused()
{
    const QString path = FDir.filePath(QStringLiteral("huge.iss"));
    QVERIFY(MakeSparseFile(path, platform::kMaxTextFileSize + 1));
    QElapsedTimer clock;
    clock.start();
    auto window = StartWindow({path});
    QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(FBoxes->shown.size(), 1);
    QVERIFY2(FBoxes->shown[0].contains(QStringLiteral("text files are read up to 64 MiB")), qPrintable(FBoxes->shown[0]));
    QCOMPARE(window->SelectedScript()->Filename(), QString());
}

void TestLargeInputWindow::notARegularFileIsRefusedWithAWord_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a device") << QStringLiteral("/dev/zero") << QStringLiteral("not a regular file");
    QTest::newRow("a pipe") << QStringLiteral("pipe") << QStringLiteral("not a regular file");
    QTest::newRow("a folder") << QStringLiteral("folder") << QStringLiteral("is a folder");
}

// Opened from the command line or through Open, a path that is no file is refused with its
// reason, quickly, and nothing is loaded.
void TestLargeInputWindow::notARegularFileIsRefusedWithAWord()
{
    QFETCH(QString, path);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    if (path == QLatin1String("pipe")) {
        path = dir.filePath(path);
        QVERIFY(mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    } else if (path == QLatin1String("folder")) {
        path = dir.filePath(path);
        QVERIFY(QDir().mkpath(path));
    }
    auto window = StartWindow({path});
    QCOMPARE(FBoxes->shown.size(), 1);
    QVERIFY2(FBoxes->shown[0].contains(reason), qPrintable(FBoxes->shown[0]));
    QCOMPARE(window->SelectedScript()->Filename(), QString());

    FBoxes->shown.clear();
    TScriptedFileDialogs dialogs;
    dialogs.answers = {path};
    window->Actions()->actOpen->trigger();
    QCOMPARE(FBoxes->shown.size(), 1);
    QVERIFY2(FBoxes->shown[0].contains(reason), qPrintable(FBoxes->shown[0]));
    QCOMPARE(window->SelectedScript()->Filename(), QString());
}

QTEST_MAIN(TestLargeInputWindow)
#include "test_large_input_window.moc"
