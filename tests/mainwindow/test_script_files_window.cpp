// Script files, file tabs and include files, driven through the real window: its commands, its
// questions (answered by scripted boxes and file dialogs), its tabs and its editors.
#include "ScriptedFileDialogs.h"
#include "ScriptedMessageBoxes.h"
#include "WindowFixture.h"

#include "mainwindow/MainActions.h"
#include "mainwindow/CompileCommands.h"
#include "mainwindow/FileTabs.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/ScriptFileCommands.h"
#include "mainwindow/SideLists.h"
#include "model/IncludeDocument.h"
#include "model/ScriptSession.h"
#include "mainwindow/SectionListView.h"
#include "widgets/Scintilla.h"
#include "model/InnoScript.h"
#include "preferences/InnoPreferences.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QStandardPaths>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

bool AnyIncludeChanged(const TScriptSession& session)
{
    for (int i = 0; i < session.IncludeCount(); ++i)
        if (session.Include(i)->Changed())
            return true;
    return false;
}

using fixture::EditorBytes;
using fixture::ReadFile;
using fixture::StartWindow;
using Answer = TMessageBoxes::Answer;

// Writes the file as another program would: its time moves on, also on coarse clocks.
void WriteLater(const QString& path, const QByteArray& bytes)
{
    QDateTime before = QFileInfo(path).lastModified();
    if (!before.isValid())
        before = QDateTime::currentDateTime();
    QVERIFY(fixture::WriteFile(path, bytes));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(before.addSecs(10), QFileDevice::FileModificationTime));
}

void Type(QsciScintilla* editor, int line, int column, const QString& text)
{
    editor->setFocus();
    editor->setCursorPosition(line, column);
    QTest::keyClicks(editor, text);
}

// Corvane becomes the active application again.
void Activate()
{
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    QCoreApplication::processEvents();
}

QString TabCaptions(QTabBar* tabs)
{
    QStringList captions;
    for (int i = 0; i < tabs->count(); ++i)
        captions.append(tabs->tabText(i));
    return captions.join(QLatin1Char('|'));
}

QMenu* IncludesMenu(TfrmMain& window)
{
    QMenu* menu = window.findChild<QToolButton*>(QStringLiteral("btnIncludes"))->menu();
    Q_EMIT menu->aboutToShow(); // built each time it opens
    return menu;
}

QString SaveQuestion(const QStringList& names)
{
    return QStringLiteral("The current script files have changed...\r\n\r\n") + names.join(QStringLiteral("\r\n"))
        + QStringLiteral("\r\rWould you like to save this script first?\r\n");
}

const QByteArray kMain = "; main\r\n#include \"first.iss\"\r\n#include \"sub\\second.iss\"\r\n[Setup]\r\nAppName=x\r\n";

} // namespace

Q_DECLARE_METATYPE(TMessageBoxes::Answer)

class TestScriptFilesWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init();
    void cleanup();

    void openAsksToSaveFirst_data();
    void openAsksToSaveFirst();
    void untitledScriptAsksForAName_data();
    void untitledScriptAsksForAName();
    void saveAsQuestions_data();
    void saveAsQuestions();
    void recentFileThatIsGone();
    void closingTheScriptTabAsks();

    void includeOpenedEditedSavedClosed_data();
    void includeOpenedEditedSavedClosed();
    void saveWritesEveryChangedFileSaveAsOnlyTheScript();
    void includeKeepsItsBytes_data();
    void includeKeepsItsBytes();
    void includesMenu();
    void includeOpenedTwiceIsOneTab();
    void ctrlClickOpensTheInclude();
    void newScriptClosesIncludes();
    void includesThatCannotBeOpened_data();
    void includesThatCannotBeOpened();
    void tabPositionFromPreferences_data();
    void tabPositionFromPreferences();

    void scriptChangedOnDiskNoticedOnce_data();
    void scriptChangedOnDiskNoticedOnce();
    void includeChangedOnDiskWithUnsavedEdits_data();
    void includeChangedOnDiskWithUnsavedEdits();
    void scriptChangedOnDiskToSomethingUnreadable();

    void scriptDeletedWhileOpen_data();
    void scriptDeletedWhileOpen();
    void listPageKeepsTheIncludeTab();

    void modifiedMeansTheTextDiffersFromTheFile_data();
    void modifiedMeansTheTextDiffersFromTheFile();

private:
    // The main script with two includes in the temporary folder; returns its path.
    QString WriteScriptWithIncludes();
    QString FilePath(const QString& name) const { return FDir->filePath(name); }
    // Opens the include on the given line of the script editor through Open #Include File.
    static void OpenIncludeOnLine(TfrmMain& window, int line);

    std::unique_ptr<QTemporaryDir> FDir;
    std::unique_ptr<TScriptedMessageBoxes> FBoxes;
    std::unique_ptr<TScriptedFileDialogs> FDialogs;
};

void TestScriptFilesWindow::init()
{
    fixture::ClearDataFolder();
    FDir = std::make_unique<QTemporaryDir>();
    FBoxes = std::make_unique<TScriptedMessageBoxes>();
    FDialogs = std::make_unique<TScriptedFileDialogs>();
}

void TestScriptFilesWindow::cleanup()
{
    FDialogs.reset();
    FBoxes.reset();
    FDir.reset();
}

QString TestScriptFilesWindow::WriteScriptWithIncludes()
{
    const QString main = FilePath(QStringLiteral("main.iss"));
    fixture::WriteFile(main, kMain);
    fixture::WriteFile(FilePath(QStringLiteral("first.iss")), "[Files]\r\nSource: a.txt; DestDir: {app}\r\n");
    fixture::WriteFile(FilePath(QStringLiteral("sub/second.iss")), "[Dirs]\r\nName: {app}\\data\r\n");
    return main;
}

void TestScriptFilesWindow::OpenIncludeOnLine(TfrmMain& window, int line)
{
    window.SynEditInno->setCursorPosition(line, 0);
    window.Actions()->actOpenIncludeFile->trigger();
}

// Open asks the save question first; each answer does what it says.
void TestScriptFilesWindow::openAsksToSaveFirst_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("opened");
    QTest::newRow("Cancel keeps the script") << TMessageBoxes::Cancel << "other.iss" << false << false;
    QTest::newRow("No opens without saving") << TMessageBoxes::No << "other.iss" << false << true;
    QTest::newRow("Yes saves, then opens") << TMessageBoxes::Yes << "other.iss" << true << true;
    QTest::newRow("open dialog cancelled") << TMessageBoxes::No << "" << false << false;
}

void TestScriptFilesWindow::openAsksToSaveFirst()
{
    QFETCH(Answer, answer);
    QFETCH(QString, chosen);
    QFETCH(bool, saved);
    QFETCH(bool, opened);
    const QString path = FilePath(QStringLiteral("a.iss"));
    const QString other = FilePath(QStringLiteral("other.iss"));
    fixture::WriteFile(path, "[Setup]\r\nAppName=a\r\n");
    fixture::WriteFile(other, "[Setup]\r\nAppName=other\r\n");
    auto window = StartWindow({path});
    Type(window->SynEditInno, 0, 0, QStringLiteral(";"));

    FBoxes->answers = {answer};
    FDialogs->answers = {chosen.isEmpty() ? QString() : FilePath(chosen)};
    window->Actions()->actOpen->trigger();

    QCOMPARE(FBoxes->questions, QStringList{SaveQuestion({QStringLiteral("a.iss")})});
    QCOMPARE(ReadFile(path), saved ? QByteArray(";[Setup]\r\nAppName=a\r\n") : QByteArray("[Setup]\r\nAppName=a\r\n"));
    QCOMPARE(FDialogs->titles, answer == TMessageBoxes::Cancel ? QStringList()
                                                               : QStringList{QStringLiteral("Open Inno Setup Script File...")});
    QCOMPARE(window->SelectedScript()->Filename(), opened ? other : path);
    QCOMPARE(window->tabsMain->tabText(0), opened ? QStringLiteral("other.iss")
                                                  : saved ? QStringLiteral("a.iss") : QStringLiteral("a.iss *"));
    QCOMPARE(window->SelectedScript()->Changed(), !opened && !saved);
}

// An unnamed script answered Yes needs a name: the save dialog asks for one (".iss" added);
// cancelling it cancels the command.
void TestScriptFilesWindow::untitledScriptAsksForAName_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    QTest::newRow("name without extension") << "typed" << "typed.iss";
    QTest::newRow("name with its own extension") << "typed.txt" << "typed.txt";
    QTest::newRow("dialog cancelled") << "" << "";
}

void TestScriptFilesWindow::untitledScriptAsksForAName()
{
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    auto window = StartWindow({});
    Type(window->SynEditInno, 0, 0, QStringLiteral("; new"));
    FBoxes->answers = {TMessageBoxes::Yes};
    FDialogs->answers = {chosen.isEmpty() ? QString() : FilePath(chosen)};
    window->Actions()->actCloseCurrent->trigger();

    QCOMPARE(FBoxes->questions, QStringList{SaveQuestion({})});
    QCOMPARE(FDialogs->titles, QStringList{QStringLiteral("Save Inno Setup Script File...")});
    if (written.isEmpty()) {
        // Nothing closed, nothing lost.
        QCOMPARE(window->SelectedScript()->Text(), QStringLiteral("; new"));
        QVERIFY(window->SelectedScript()->Changed());
    } else {
        QCOMPARE(ReadFile(FilePath(written)), QByteArray("; new"));
        QCOMPARE(window->SelectedScript()->Text(), QString());
        QCOMPARE(window->tabsMain->tabText(0), QStringLiteral("untitled.iss"));
    }
}

void TestScriptFilesWindow::saveAsQuestions_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<Answer>("overwrite");
    QTest::addColumn<bool>("written");
    QTest::newRow("new name") << "copy.iss" << false << TMessageBoxes::Cancel << true;
    QTest::newRow("new name without extension") << "copy" << false << TMessageBoxes::Cancel << true;
    QTest::newRow("existing name, overwrite Yes") << "copy.iss" << true << TMessageBoxes::Yes << true;
    QTest::newRow("existing name, overwrite No") << "copy.iss" << true << TMessageBoxes::No << false;
    QTest::newRow("existing once .iss is added") << "copy" << true << TMessageBoxes::No << false;
    QTest::newRow("dialog cancelled") << "" << false << TMessageBoxes::Cancel << false;
}

void TestScriptFilesWindow::saveAsQuestions()
{
    QFETCH(QString, chosen);
    QFETCH(bool, exists);
    QFETCH(Answer, overwrite);
    QFETCH(bool, written);
    const QString path = FilePath(QStringLiteral("a.iss"));
    const QString target = FilePath(QStringLiteral("copy.iss"));
    fixture::WriteFile(path, "[Setup]\r\nAppName=a\r\n");
    if (exists)
        fixture::WriteFile(target, "old");
    auto window = StartWindow({path});
    Type(window->SynEditInno, 0, 0, QStringLiteral(";"));
    FBoxes->answers = {overwrite};
    FDialogs->answers = {chosen.isEmpty() ? QString() : FilePath(chosen)};
    window->Actions()->actSaveAs->trigger();

    QCOMPARE(FDialogs->folders, QStringList{FDir->path()});
    QCOMPARE(FBoxes->questions, exists ? QStringList{QStringLiteral("The selected filename already exists...\r\n\r\n"
                                                                   "Would you like to overwrite this file?")}
                                       : QStringList());
    QCOMPARE(ReadFile(target), written ? QByteArray(";[Setup]\r\nAppName=a\r\n") : exists ? QByteArray("old") : QByteArray());
    QCOMPARE(ReadFile(path), QByteArray("[Setup]\r\nAppName=a\r\n"));
    QCOMPARE(window->SelectedScript()->Filename(), written ? target : path);
    QCOMPARE(window->tabsMain->tabText(0), written ? QStringLiteral("copy.iss") : QStringLiteral("a.iss *"));
    QCOMPARE(window->SelectedScript()->Changed(), !written);
    if (written)
        QCOMPARE(window->SelectedPreferences()->RecentFiles().value(0), target);
}

void TestScriptFilesWindow::recentFileThatIsGone()
{
    const QString gone = FilePath(QStringLiteral("gone.iss"));
    fixture::WriteFile(gone, "[Setup]\r\n");
    auto window = StartWindow({gone});
    QFile::remove(gone);
    window->Files().RebuildRecentMenu();
    window->menuRecent->actions().value(0)->trigger();
    QCOMPARE(FBoxes->shown, QStringList{QStringLiteral("Unable to load project...\r\n\r\n") + gone
                                        + QStringLiteral("\r\n\r\nFile not found.")});
    QCOMPARE(window->SelectedPreferences()->RecentFiles(), QStringList{gone});
}

// The script's tab is never closed: its close button closes the script, after the question.
void TestScriptFilesWindow::closingTheScriptTabAsks()
{
    auto window = StartWindow({WriteScriptWithIncludes()});
    OpenIncludeOnLine(*window, 1);
    Type(window->SynEditInno, 0, 0, QStringLiteral(";"));
    FBoxes->answers = {TMessageBoxes::Cancel};
    Q_EMIT window->tabsMain->tabCloseRequested(0);
    QCOMPARE(FBoxes->questions.size(), 1);
    QCOMPARE(TabCaptions(window->tabsMain), QStringLiteral("main.iss *|first.iss"));
    QVERIFY(window->SelectedScript()->Changed());

    FBoxes->answers = {TMessageBoxes::No};
    Q_EMIT window->tabsMain->tabCloseRequested(0);
    QCOMPARE(TabCaptions(window->tabsMain), QStringLiteral("untitled.iss"));
    QCOMPARE(window->SelectedScript()->Text(), QString());
    QCOMPARE(window->Session().IncludeCount(), 0);
}

// An include opened from its #include line, edited in its own tab, saved by the answer to the
// question when its tab closes (or kept or dropped).
void TestScriptFilesWindow::includeOpenedEditedSavedClosed_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::newRow("Cancel keeps the tab") << TMessageBoxes::Cancel;
    QTest::newRow("No closes without saving") << TMessageBoxes::No;
    QTest::newRow("Yes saves and closes") << TMessageBoxes::Yes;
}

void TestScriptFilesWindow::includeOpenedEditedSavedClosed()
{
    QFETCH(Answer, answer);
    auto window = StartWindow({WriteScriptWithIncludes()});
    const QString first = FilePath(QStringLiteral("first.iss"));
    const QByteArray original = ReadFile(first);
    OpenIncludeOnLine(*window, 1);

    QCOMPARE(TabCaptions(window->tabsMain), QStringLiteral("main.iss|first.iss"));
    QCOMPARE(window->tabsMain->currentIndex(), 1);
    TIncludeDocument* include = window->Tabs().SelectedInclude();
    QVERIFY(include);
    QCOMPARE(include->Filename(), first);
    QCOMPARE(window->ActiveSynEdit(), window->Tabs().EditorOf(include));
    QVERIFY(window->Tabs().EditorOf(include)->isVisible());
    QVERIFY(!window->SynEditInno->isVisible());
    QCOMPARE(EditorBytes(window->Tabs().EditorOf(include)), original);
    QVERIFY(!window->Actions()->actSave->isEnabled());

    Type(window->Tabs().EditorOf(include), 0, 0, QStringLiteral("; edited\r"));
    QCoreApplication::processEvents(); // the include's change posts the command states
    QVERIFY(include->Changed());
    QVERIFY(!window->SelectedScript()->Changed());
    QVERIFY(window->Actions()->actSave->isEnabled());
    auto* modified = window->findChild<QLabel*>(QStringLiteral("StatusPanel1"));
    QVERIFY(modified);
    QCOMPARE(modified->text(), QStringLiteral("Modified"));

    FBoxes->answers = {answer};
    Q_EMIT window->tabsMain->tabCloseRequested(1);
    QCOMPARE(FBoxes->questions, QStringList{QStringLiteral("You have made changes to the \"") + first
                                            + QStringLiteral("\" file...\r\n\r\nWould you like to save these changes?")});
    const QByteArray edited = "; edited\r\n" + original;
    QCOMPARE(ReadFile(first), answer == TMessageBoxes::Yes ? edited : original);
    if (answer == TMessageBoxes::Cancel) {
        QCOMPARE(TabCaptions(window->tabsMain), QStringLiteral("main.iss|first.iss *"));
        QCOMPARE(window->Tabs().SelectedInclude(), include);
        return;
    }
    QCOMPARE(TabCaptions(window->tabsMain), QStringLiteral("main.iss"));
    QCOMPARE(window->Session().IncludeCount(), 0);
    QVERIFY(window->SynEditInno->isVisible());
    QCOMPARE(window->ActiveSynEdit(), window->SynEditInno);
    QCOMPARE(modified->text(), QString());
}

// Save writes the script and every changed include; Save as writes the script alone. The save
// question names every changed file.
void TestScriptFilesWindow::saveWritesEveryChangedFileSaveAsOnlyTheScript()
{
    const QString main = WriteScriptWithIncludes();
    const QString first = FilePath(QStringLiteral("first.iss"));
    const QString second = FilePath(QStringLiteral("sub/second.iss"));
    auto window = StartWindow({main});
    OpenIncludeOnLine(*window, 1);
    Type(window->ActiveSynEdit(), 0, 0, QStringLiteral("1"));
    window->tabsMain->setCurrentIndex(0);
    OpenIncludeOnLine(*window, 2); // from the script's tab again
    QCOMPARE(TabCaptions(window->tabsMain), QStringLiteral("main.iss|first.iss *|second.iss"));
    Type(window->ActiveSynEdit(), 0, 0, QStringLiteral("2"));
    window->tabsMain->setCurrentIndex(0);
    Type(window->SynEditInno, 0, 0, QStringLiteral("0"));

    // The question lists them in tab order; Cancel changes nothing.
    FBoxes->answers = {TMessageBoxes::Cancel};
    QVERIFY(!window->close());
    QCOMPARE(FBoxes->questions,
             QStringList{SaveQuestion({QStringLiteral("main.iss"), QStringLiteral("first.iss"), QStringLiteral("second.iss")})});

    const QString copy = FilePath(QStringLiteral("copy.iss"));
    FDialogs->answers = {copy};
    window->Actions()->actSaveAs->trigger();
    QCOMPARE(ReadFile(copy), "0" + kMain);
    QVERIFY(window->Session().Include(0)->Changed());
    QCOMPARE(ReadFile(first), QByteArray("[Files]\r\nSource: a.txt; DestDir: {app}\r\n"));

    Type(window->SynEditInno, 0, 0, QStringLiteral("0"));
    window->Actions()->actSave->trigger();
    QCOMPARE(ReadFile(copy), "00" + kMain);
    QCOMPARE(ReadFile(first), QByteArray("1[Files]\r\nSource: a.txt; DestDir: {app}\r\n"));
    QCOMPARE(ReadFile(second), QByteArray("2[Dirs]\r\nName: {app}\\data\r\n"));
    QVERIFY(!AnyIncludeChanged(window->Session()));
    QVERIFY(!window->SelectedScript()->Changed());
    QVERIFY(!window->Actions()->actSave->isEnabled());
}

// An include keeps its encoding, each line's break and a NUL byte: loaded and saved unchanged
// it is written back byte for byte, and an edit changes only its own bytes.
void TestScriptFilesWindow::includeKeepsItsBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("edited"); // after typing "x" at the start
    QTest::newRow("ANSI, mixed breaks, NUL byte") << QByteArray("a\0b\r\nc\nd\re\xE9", 11)
                                                 << QByteArray("xa\0b\r\nc\nd\re\xE9", 12);
    QTest::newRow("UTF-8 with a mark") << QByteArray("\xEF\xBB\xBF\xC3\xA4\n") << QByteArray("\xEF\xBB\xBFx\xC3\xA4\n");
    QTest::newRow("UTF-16 LE") << QByteArray("\xFF\xFE" "a\0\r\0\n\0", 8) << QByteArray("\xFF\xFE" "x\0a\0\r\0\n\0", 10);
}

void TestScriptFilesWindow::includeKeepsItsBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, edited);
    const QString inc = FilePath(QStringLiteral("inc.iss"));
    fixture::WriteFile(inc, bytes);
    const QString main = FilePath(QStringLiteral("main.iss"));
    fixture::WriteFile(main, "#include \"inc.iss\"\r\n");
    auto window = StartWindow({main});
    OpenIncludeOnLine(*window, 0);
    TIncludeDocument* include = window->Tabs().SelectedInclude();
    QVERIFY(include);
    window->Session().SaveInclude(*include);
    QCOMPARE(ReadFile(inc), bytes);
    Type(window->Tabs().EditorOf(include), 0, 0, QStringLiteral("x"));
    window->Actions()->actSave->trigger();
    QCOMPARE(ReadFile(inc), edited);
}

// The includes menu: the script first, then one item per #include line, enabled when its file
// exists; an item opens its include.
void TestScriptFilesWindow::includesMenu()
{
    const QString main = FilePath(QStringLiteral("main.iss"));
    fixture::WriteFile(main, "#include \"first.iss\"\r\n#include \"missing.iss\"\r\n"
                             "#include \"{#sourcepath}\\sub\\second.iss\"\r\n");
    fixture::WriteFile(FilePath(QStringLiteral("first.iss")), "; first\r\n");
    fixture::WriteFile(FilePath(QStringLiteral("sub/second.iss")), "; second\r\n");
    auto window = StartWindow({main});
    QMenu* menu = IncludesMenu(*window);
    QStringList items;
    for (QAction* action : menu->actions())
        items.append(action->isSeparator() ? QStringLiteral("-")
                                           : action->text() + (action->isEnabled() ? QString() : QStringLiteral(" (off)")));
    QCOMPARE(items, (QStringList{"main.iss", "-", "first.iss", "missing.iss (off)", "second.iss"}));

    menu->actions().at(4)->trigger();
    QCOMPARE(TabCaptions(window->tabsMain), QStringLiteral("main.iss|second.iss"));
    QCOMPARE(EditorBytes(window->ActiveSynEdit()), QByteArray("; second\r\n"));
    IncludesMenu(*window)->actions().at(0)->trigger();
    QCOMPARE(window->tabsMain->currentIndex(), 0);
    QCOMPARE(window->ActiveSynEdit(), window->SynEditInno);
}

// Opening an include that is open already selects its tab; its unsaved edit stays and still
// counts.
void TestScriptFilesWindow::includeOpenedTwiceIsOneTab()
{
    auto window = StartWindow({WriteScriptWithIncludes()});
    IncludesMenu(*window)->actions().at(2)->trigger();
    Type(window->ActiveSynEdit(), 0, 0, QStringLiteral("x"));
    window->tabsMain->setCurrentIndex(0);
    IncludesMenu(*window)->actions().at(2)->trigger();
    QCOMPARE(TabCaptions(window->tabsMain), QStringLiteral("main.iss|first.iss *"));
    QCOMPARE(window->tabsMain->currentIndex(), 1);
    QVERIFY(EditorBytes(window->ActiveSynEdit()).startsWith("x[Files]"));
    QVERIFY(window->Tabs().SelectedInclude()->Changed());
    FBoxes->answers = {TMessageBoxes::Cancel};
    QVERIFY(!window->close());
    QCOMPARE(FBoxes->questions, QStringList{SaveQuestion({QStringLiteral("first.iss")})});
}

void TestScriptFilesWindow::ctrlClickOpensTheInclude()
{
    auto window = StartWindow({WriteScriptWithIncludes()});
    QsciScintilla* editor = window->SynEditInno;
    const auto pointOf = [editor](int line) {
        const long position = editor->positionFromLineIndex(line, 3);
        return QPoint(int(editor->SendScintilla(QsciScintilla::SCI_POINTXFROMPOSITION, 0UL, position)),
                      int(editor->SendScintilla(QsciScintilla::SCI_POINTYFROMPOSITION, 0UL, position)) + 2);
    };
    // A click without Ctrl, and a Ctrl+click on a line that is no #include, open nothing.
    QTest::mouseClick(editor->viewport(), Qt::LeftButton, Qt::NoModifier, pointOf(2));
    QTest::mouseClick(editor->viewport(), Qt::LeftButton, Qt::ControlModifier, pointOf(0));
    QCoreApplication::processEvents();
    QCOMPARE(window->tabsMain->count(), 1);
    QTest::mouseClick(editor->viewport(), Qt::LeftButton, Qt::ControlModifier, pointOf(2));
    QCoreApplication::processEvents();
    QCOMPARE(TabCaptions(window->tabsMain), QStringLiteral("main.iss|second.iss"));
    QVERIFY(FBoxes->shown.isEmpty());
    // The Ctrl+click that opened it added no caret to the script editor.
    QCOMPARE(editor->SendScintilla(QsciScintilla::SCI_GETSELECTIONS), 1L);
}

// New and opening another script close every include (asking first only when one changed):
// they belong to the script before.
void TestScriptFilesWindow::newScriptClosesIncludes()
{
    auto window = StartWindow({WriteScriptWithIncludes()});
    OpenIncludeOnLine(*window, 1);
    const QString other = FilePath(QStringLiteral("other.iss"));
    fixture::WriteFile(other, "; other\r\n");
    FDialogs->answers = {other};
    window->Actions()->actOpen->trigger();
    QCOMPARE(TabCaptions(window->tabsMain), QStringLiteral("other.iss"));
    QCOMPARE(window->Session().IncludeCount(), 0);
    QCOMPARE(window->ActiveSynEdit(), window->SynEditInno);
    QVERIFY(window->SynEditInno->isVisible());
    window->Files().Load(WriteScriptWithIncludes());
    OpenIncludeOnLine(*window, 1);
    window->Actions()->actNewProject->trigger();
    QCOMPARE(TabCaptions(window->tabsMain), QStringLiteral("untitled.iss"));
    QVERIFY(FBoxes->questions.isEmpty());
}

void TestScriptFilesWindow::includesThatCannotBeOpened_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("message");
    QTest::newRow("no such file") << "#include \"missing.iss\"" << "Unable to open #includes file...\r\n\r\n%1/missing.iss";
    QTest::newRow("a folder") << "#include \"folder\"" << "Unable to open #includes file...\r\n\r\n%1/folder";
    QTest::newRow("binary data") << "#include \"program.exe\""
                                 << "Cannot open file \"%1/program.exe\". It holds binary data, not text.";
    QTest::newRow("no #include on the line") << "; nothing" << "Unable to open #includes file...\r\n\r\n";
}

void TestScriptFilesWindow::includesThatCannotBeOpened()
{
    QFETCH(QString, line);
    QFETCH(QString, message);
    QDir(FDir->path()).mkdir(QStringLiteral("folder"));
    fixture::WriteFile(FilePath(QStringLiteral("program.exe")), QByteArray("MZ\x90\0\3\0\0\0\4\0\0\0\xFF\xFF\0\0", 16).repeated(64));
    const QString main = FilePath(QStringLiteral("main.iss"));
    fixture::WriteFile(main, line.toUtf8() + "\r\n");
    auto window = StartWindow({main});
    OpenIncludeOnLine(*window, 0);
    QCOMPARE(FBoxes->shown, QStringList{message.contains(QLatin1String("%1")) ? message.arg(FDir->path()) : message});
    QCOMPARE(TabCaptions(window->tabsMain), QStringLiteral("main.iss"));
    QCOMPARE(window->Session().IncludeCount(), 0);
    QCOMPARE(window->ActiveSynEdit(), window->SynEditInno);
}

void TestScriptFilesWindow::tabPositionFromPreferences_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<bool>("above");
    QTest::newRow("default") << "" << false;
    QTest::newRow("Below Script") << "Below Script" << false;
    QTest::newRow("Above Script, any letter case") << "above script" << true;
}

void TestScriptFilesWindow::tabPositionFromPreferences()
{
    QFETCH(QString, setting);
    QFETCH(bool, above);
    if (!setting.isEmpty())
        fixture::WriteSettings(QStringLiteral("tab_position=") + setting + QStringLiteral("\r\n"));
    // Also with a script opened at start-up.
    auto window = StartWindow({WriteScriptWithIncludes()});
    QCOMPARE(window->tabsMain->shape(), above ? QTabBar::RoundedNorth : QTabBar::RoundedSouth);
    const int tabsY = window->tabsMain->mapTo(window.get(), QPoint()).y();
    const int editorY = window->SynEditInno->mapTo(window.get(), QPoint()).y();
    QCOMPARE(tabsY < editorY, above);
}

// Another program writes the script: the next activation asks once; Yes shows the new text
// (which is the file's, so nothing to save), No asks again at the next activation.
void TestScriptFilesWindow::scriptChangedOnDiskNoticedOnce_data()
{
    QTest::addColumn<bool>("unsavedEdit");
    QTest::addColumn<Answer>("answer");
    QTest::newRow("Yes reloads") << false << TMessageBoxes::Yes;
    QTest::newRow("No keeps the text") << false << TMessageBoxes::No;
    QTest::newRow("unsaved edit, Yes drops it") << true << TMessageBoxes::Yes;
    QTest::newRow("unsaved edit, No keeps it") << true << TMessageBoxes::No;
}

void TestScriptFilesWindow::scriptChangedOnDiskNoticedOnce()
{
    QFETCH(bool, unsavedEdit);
    QFETCH(Answer, answer);
    const QString path = FilePath(QStringLiteral("a.iss"));
    fixture::WriteFile(path, "[Setup]\r\nAppName=a\r\n[Code]\r\nold\r\n");
    auto window = StartWindow({path});
    if (unsavedEdit)
        Type(window->SynEditInno, 0, 0, QStringLiteral(";"));
    Activate();
    QVERIFY(FBoxes->questions.isEmpty());

    const QByteArray changed = "[Setup]\nAppName=b\n[Code]\nnew\n";
    WriteLater(path, changed);
    FBoxes->answers = {answer};
    Activate();
    QString question = QStringLiteral("The \"a.iss\" has been modified outside of Corvane...\r\n\r\n");
    if (unsavedEdit)
        question += QStringLiteral("Your changes to it that are not saved will be lost.\r\n\r\n");
    question += QStringLiteral("Would you like to reload the file?");
    QCOMPARE(FBoxes->questions, QStringList{question});
    // Enter keeps unsaved edits.
    QCOMPARE(FBoxes->defaults, QList<Answer>{unsavedEdit ? TMessageBoxes::No : TMessageBoxes::Yes});

    if (answer == TMessageBoxes::Yes) {
        QCOMPARE(EditorBytes(window->SynEditInno), changed);
        QCOMPARE(window->SelectedScript()->TextUtf8(), changed);
        QVERIFY(!window->SelectedScript()->Changed());
        QVERIFY(!window->Actions()->actSave->isEnabled());
        // The [Code] editor took the new lines: visiting it writes nothing old back.
        window->ShowPage(TPageId::pageCode);
        QCOMPARE(EditorBytes(window->SynEditPascal), QByteArray("new"));
        window->ShowPage(TPageId::pageScript);
        QCOMPARE(window->SelectedScript()->TextUtf8(), changed);
        Activate();
        QCOMPARE(FBoxes->questions.size(), 1);
        // Nothing to save: closing asks nothing.
        QVERIFY(window->close());
        QCOMPARE(FBoxes->questions.size(), 1);
    } else {
        QCOMPARE(window->SelectedScript()->Text().contains(QLatin1String("AppName=a")), true);
        FBoxes->answers = {TMessageBoxes::No};
        Activate();
        QCOMPARE(FBoxes->questions.size(), 2);
    }
}

void TestScriptFilesWindow::includeChangedOnDiskWithUnsavedEdits_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::newRow("No keeps the edit") << TMessageBoxes::No;
    QTest::newRow("Yes reloads") << TMessageBoxes::Yes;
}

void TestScriptFilesWindow::includeChangedOnDiskWithUnsavedEdits()
{
    QFETCH(Answer, answer);
    auto window = StartWindow({WriteScriptWithIncludes()});
    OpenIncludeOnLine(*window, 1);
    TIncludeDocument* include = window->Tabs().SelectedInclude();
    Type(window->Tabs().EditorOf(include), 0, 0, QStringLiteral("x"));
    const QString first = FilePath(QStringLiteral("first.iss"));
    WriteLater(first, "; from elsewhere\r\n");
    FBoxes->answers = {answer};
    Activate();
    QCOMPARE(FBoxes->questions,
             QStringList{QStringLiteral("The \"") + first
                         + QStringLiteral("\" has been modified outside of Corvane...\r\n\r\n"
                                          "Your changes to it that are not saved will be lost.\r\n\r\n"
                                          "Would you like to reload the file?")});
    QCOMPARE(FBoxes->defaults, QList<Answer>{TMessageBoxes::No});
    if (answer == TMessageBoxes::Yes) {
        QCOMPARE(EditorBytes(window->Tabs().EditorOf(include)), QByteArray("; from elsewhere\r\n"));
        QVERIFY(!include->Changed());
        Activate();
        QCOMPARE(FBoxes->questions.size(), 1);
    } else {
        QVERIFY(EditorBytes(window->Tabs().EditorOf(include)).startsWith("x[Files]"));
        QVERIFY(include->Changed());
    }
    QVERIFY(!window->SelectedScript()->Changed());
}

// A script that another program turned into a folder is not offered for reloading; one turned
// into bytes that do not decode is reloaded whole, with a word to the user.
void TestScriptFilesWindow::scriptChangedOnDiskToSomethingUnreadable()
{
    const QString path = FilePath(QStringLiteral("a.iss"));
    fixture::WriteFile(path, "[Setup]\r\n");
    auto window = StartWindow({path});
    QVERIFY(QFile::remove(path));
    QVERIFY(QDir(FDir->path()).mkdir(QStringLiteral("a.iss")));
    Activate();
    QVERIFY(FBoxes->questions.isEmpty());
    QVERIFY(FBoxes->shown.isEmpty());
    QCOMPARE(window->SelectedScript()->Text(), QStringLiteral("[Setup]\r\n"));

    QVERIFY(QDir(FDir->path()).rmdir(QStringLiteral("a.iss")));
    const QByteArray damaged("\xEF\xBB\xBF[Setup]\r\nAppName=Caf\xE9\r\n");
    WriteLater(path, damaged);
    FBoxes->answers = {TMessageBoxes::Yes};
    Activate();
    QCOMPARE(FBoxes->questions.size(), 1);
    QCOMPARE(FBoxes->shown.size(), 1);
    QVERIFY(FBoxes->shown.first().contains(QLatin1String("UTF-8")));
    QCOMPARE(window->SelectedScript()->Script().at(0), QStringLiteral("[Setup]"));
    window->Actions()->actSave->trigger();
    QCOMPARE(ReadFile(path), damaged);
}

// A script another program deleted is noticed at the next activation: its tab says so, it
// counts as changed (closing asks), and Save writes it back under its own name.
void TestScriptFilesWindow::scriptDeletedWhileOpen_data()
{
    QTest::addColumn<bool>("edited");
    QTest::newRow("no edits") << false;
    QTest::newRow("an edit, undone") << true;
}

void TestScriptFilesWindow::scriptDeletedWhileOpen()
{
    QFETCH(bool, edited);
    const QString path = FilePath(QStringLiteral("a.iss"));
    const QByteArray bytes = "[Setup]\r\nAppName=a\r\n";
    fixture::WriteFile(path, bytes);
    auto window = StartWindow({path});
    QVERIFY(QFile::remove(path));
    Activate();
    QVERIFY(FBoxes->questions.isEmpty());
    QCOMPARE(window->tabsMain->tabText(0), QStringLiteral("a.iss (deleted) *"));
    QVERIFY(window->SelectedScript()->Changed());
    QVERIFY(window->Actions()->actSave->isEnabled());
    if (edited) {
        Type(window->SynEditInno, 0, 0, QStringLiteral("x"));
        window->Actions()->actScriptUndo->trigger();
        QVERIFY(window->SelectedScript()->Changed());
    }
    FBoxes->answers = {TMessageBoxes::Cancel};
    QVERIFY(!window->close());
    QCOMPARE(FBoxes->questions, QStringList{SaveQuestion({QStringLiteral("a.iss")})});

    window->Actions()->actSave->trigger();
    QVERIFY(FDialogs->titles.isEmpty()); // no Save As
    QCOMPARE(ReadFile(path), bytes);
    QCOMPARE(window->tabsMain->tabText(0), QStringLiteral("a.iss"));
    QVERIFY(!window->SelectedScript()->Changed());
}

// Visiting a list page (and clicking an entry there) leaves the script page on the include's tab.
void TestScriptFilesWindow::listPageKeepsTheIncludeTab()
{
    const QString main = FilePath(QStringLiteral("main.iss"));
    fixture::WriteFile(main, kMain + "[Files]\r\nSource: a.txt; DestDir: {app}\r\n");
    fixture::WriteFile(FilePath(QStringLiteral("first.iss")), "; first\r\n");
    auto window = StartWindow({main});
    OpenIncludeOnLine(*window, 1);
    TIncludeDocument* include = window->Tabs().SelectedInclude();
    window->SelectNavigationEntry(window->NavigationEntry(TPageId::pageFiles));
    QCoreApplication::processEvents();
    TSectionListView* list = window->ActivePageList();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 1)).center());
    QCoreApplication::processEvents();
    window->SelectNavigationEntry(window->NavigationEntry(TPageId::pageScript));
    QCoreApplication::processEvents();
    QCOMPARE(window->tabsMain->currentIndex(), 1);
    QCOMPARE(window->Tabs().SelectedInclude(), include);
    QCOMPARE(window->ActiveSynEdit(), window->Tabs().EditorOf(include));
    QVERIFY(window->Tabs().EditorOf(include)->isVisible());
    QVERIFY(!window->SynEditInno->isVisible());
    // Find in Script does go to the script's own line.
    window->SelectNavigationEntry(window->NavigationEntry(TPageId::pageFiles));
    QCoreApplication::processEvents();
    TSectionListView* files = window->ActivePageList();
    files->selectionModel()->select(files->model()->index(0, 1), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    files->SetFocusedRow(0);
    window->UpdateCommandStates();
    window->Actions()->actFindInScript->trigger();
    QCOMPARE(window->tabsMain->currentIndex(), 0);
    int line = 0;
    int column = 0;
    window->SynEditInno->getCursorPosition(&line, &column);
    QCOMPARE(window->SynEditInno->text(line), QStringLiteral("Source: a.txt; DestDir: {app}\r\n"));
}

// Modified means the text differs from the file: undoing back to the text last loaded or saved
// leaves nothing to save, whichever editor made the change. The caption and the file tabs say
// which files hold changes.
void TestScriptFilesWindow::modifiedMeansTheTextDiffersFromTheFile_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<bool>("scriptModified");
    QTest::addColumn<QString>("tabs");
    QTest::newRow("nothing done") << "" << false << "main.iss";
    QTest::newRow("typed") << "type" << true << "main.iss *";
    QTest::newRow("typed and undone") << "type undo" << false << "main.iss";
    QTest::newRow("undone and redone") << "type undo redo" << true << "main.iss *";
    QTest::newRow("saved, typed and undone") << "type save type undo" << false << "main.iss";
    QTest::newRow("saved, then undone past the save") << "type save undo" << true << "main.iss *";
    QTest::newRow("list page entry deleted, undone in the script editor")
        << "files delete script undo" << false << "main.iss";
    QTest::newRow("[Code] typed and undone") << "code type undo script" << false << "main.iss";
    QTest::newRow("[Code] typed, undone in the script editor") << "code type script undo" << false << "main.iss";
    QTest::newRow("[Code] typed, written back") << "code type script" << true << "main.iss *";
    QTest::newRow("include typed") << "include type" << false << "main.iss|first.iss *";
    QTest::newRow("include typed and undone") << "include type undo" << false << "main.iss|first.iss";
    QTest::newRow("include saved, typed and undone") << "include type save type undo" << false << "main.iss|first.iss";
}

void TestScriptFilesWindow::modifiedMeansTheTextDiffersFromTheFile()
{
    QFETCH(QString, steps);
    QFETCH(bool, scriptModified);
    QFETCH(QString, tabs);
    const QString main = FilePath(QStringLiteral("main.iss"));
    fixture::WriteFile(main, kMain + "[Files]\r\nSource: a.txt; DestDir: {app}\r\n");
    fixture::WriteFile(FilePath(QStringLiteral("first.iss")), "[Dirs]\r\nName: {app}\\data\r\n");
    auto window = StartWindow({main});
    TMainActions& a = *window->Actions();
    int typed = 0;
    for (const QString& step : steps.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (step == QLatin1String("type"))
            Type(window->ActiveSynEdit(), 0, 0, QString(QLatin1Char('a' + typed++)));
        else if (step == QLatin1String("undo"))
            a.actScriptUndo->trigger();
        else if (step == QLatin1String("redo"))
            a.actScriptRedo->trigger();
        else if (step == QLatin1String("save"))
            a.actSave->trigger();
        else if (step == QLatin1String("include"))
            OpenIncludeOnLine(*window, 1);
        else if (step == QLatin1String("code"))
            window->ShowPage(TPageId::pageCode);
        else if (step == QLatin1String("script"))
            window->ShowPage(TPageId::pageScript);
        else if (step == QLatin1String("files"))
            window->ShowPage(TPageId::pageFiles);
        else if (step == QLatin1String("delete")) {
            TSectionListView* list = window->ActivePageList();
            list->selectionModel()->select(list->model()->index(0, 1), QItemSelectionModel::Select | QItemSelectionModel::Rows);
            list->SetFocusedRow(0);
            window->UpdateCommandStates();
            FBoxes->answers = {TMessageBoxes::Yes}; // "Are you sure?"
            a.actDeleteItem->trigger();
            QCOMPARE(FBoxes->questions.size(), 1);
            FBoxes->questions.clear();
        } else
            QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
        QCoreApplication::processEvents();
    }
    const bool includeModified = AnyIncludeChanged(window->Session());
    QCOMPARE(includeModified, tabs.contains(QLatin1String("first.iss *")));
    QCOMPARE(window->SelectedScript()->Changed(), scriptModified);
    QCOMPARE(TabCaptions(window->tabsMain), tabs);
    QCOMPARE(window->windowTitle().endsWith(QLatin1String(" *")), scriptModified || includeModified);
    QCOMPARE(window->findChild<QLabel*>(QStringLiteral("StatusPanel1"))->text().isEmpty(),
             !scriptModified && !(includeModified && window->Tabs().SelectedInclude()));
    QCOMPARE(window->Actions()->actSave->isEnabled(), scriptModified || (includeModified && window->Tabs().SelectedInclude()));
    // Closing asks only about what differs from its file.
    FBoxes->answers = {TMessageBoxes::Cancel};
    QCOMPARE(window->close(), !scriptModified && !includeModified);
    QCOMPARE(FBoxes->questions.isEmpty(), !scriptModified && !includeModified);
}

QTEST_MAIN(TestScriptFilesWindow)
#include "test_script_files_window.moc"
