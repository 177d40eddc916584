// The lists beside the editors: the section headers and the routines of the script editor, the
// routines of the [Code] editor, following typed text through the idle timer; a click on an item
// puts the caret on its line; the [Code] functions and procedures the edit dialogs ask for.
#include "WindowFixture.h"

#include "mainwindow/CompileCommands.h"
#include "mainwindow/FileTabs.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/ScriptFileCommands.h"
#include "mainwindow/SideLists.h"
#include "model/IncludeDocument.h"
#include "model/ScriptSession.h"
#include "mainwindow/NavigationBar.h"
#include "model/InnoScript.h"
#include "widgets/Scintilla.h"

#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

using fixture::StartWindow;

// A script whose [Code] section starts far enough down for the scrolling to show.
QString Script()
{
    QString text = QStringLiteral("; above the first header\r\n[Setup]\r\nAppName=Test\r\n[Files]\r\n");
    for (int i = 0; i < 40; ++i)
        text += QStringLiteral("Source: \"file%1.dll\"; DestDir: \"{app}\"\r\n").arg(i);
    text += QStringLiteral("[Code]\r\n"
                           "function Zeta: Boolean;\r\n"
                           "begin\r\n"
                           "  Result := True;\r\n"
                           "end;\r\n"
                           "\r\n"
                           "procedure alpha;\r\n"
                           "begin\r\n"
                           "end;\r\n");
    return text;
}

QStringList Items(const QListWidget* list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items.append(list->item(i)->text());
    return items;
}

// The 0-based line of the editor holding the text.
int LineOf(QsciScintilla* editor, const QString& text)
{
    for (int line = 0; line < editor->lines(); ++line)
        if (editor->text(line).trimmed() == text)
            return line;
    return -1;
}

void ClickItem(QListWidget* list, const QString& text)
{
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    QVERIFY2(found.size() == 1, qPrintable(text));
    list->scrollToItem(found.first());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
}

int CaretLine(QsciScintilla* editor, int* column = nullptr)
{
    int line = 0;
    int index = 0;
    editor->getCursorPosition(&line, &index);
    if (column)
        *column = index;
    return line;
}

void ShowPage(TfrmMain& window, TPageId page)
{
    window.SelectNavigationEntry(window.NavigationEntry(page));
    QCoreApplication::processEvents();
}

std::unique_ptr<TfrmMain> StartActive(const QString& text)
{
    auto window = StartWindow({});
    window->SelectedScript()->SetText(text);
    QApplication::setActiveWindow(window.get());
    if (!QTest::qWaitForWindowActive(window.get()))
        qWarning("The window did not become active");
    return window;
}

} // namespace

class TestRoutineLists : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() { fixture::ClearDataFolder(); }

    void listsFollowTyping();
    void sectionOfTheCaretIsSelected_data();
    void sectionOfTheCaretIsSelected();
    void clickMovesTheCaret();
    void codeEditorListFollowsItsEditor();
    void ctrlClickGoesToTheDeclaration();
    void dialogsGetTheCodePageRoutines();
};

void TestRoutineLists::listsFollowTyping()
{
    auto window = StartActive(Script());
    QTRY_COMPARE(Items(window->listInnoSections), QStringList({"Setup", "Files", "Code"}));
    // Sorted by name, letter case aside.
    QTRY_COMPARE(Items(window->listInnoCodeFunctions), QStringList({"alpha", "Zeta"}));

    QsciScintilla* editor = window->SynEditInno;
    editor->setFocus();
    editor->setCursorPosition(editor->lines() - 1, 0);
    QTest::keyClicks(editor, QStringLiteral("function Beta(X: Integer): Integer;"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(Items(window->listInnoCodeFunctions), QStringList({"alpha", "Beta", "Zeta"}));
    // The typed line reached the document, and the list points at it.
    const int beta = LineOf(editor, QStringLiteral("function Beta(X: Integer): Integer;"));
    QVERIFY(window->SelectedScript()->Text().contains(QLatin1String("function Beta(X: Integer): Integer;\r\n")));
    QCOMPARE(window->listInnoCodeFunctions->item(1)->data(Qt::UserRole).toInt(), beta + 1);

    // A comment opened before a routine hides it and every one after it; closing the comment on
    // a line of its own brings them back.
    editor->setCursorPosition(LineOf(editor, QStringLiteral("procedure alpha;")), 0);
    QTest::keyClicks(editor, QStringLiteral("{ "));
    QTRY_COMPARE(Items(window->listInnoCodeFunctions), QStringList({"Zeta"}));
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClicks(editor, QStringLiteral("}"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(Items(window->listInnoCodeFunctions), QStringList({"alpha", "Beta", "Zeta"}));

    // A new section at the top.
    editor->setCursorPosition(0, 0);
    QTest::keyClicks(editor, QStringLiteral("[Run]"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(Items(window->listInnoSections), QStringList({"Run", "Setup", "Files", "Code"}));

    // A new script empties every list at once.
    window->SelectedScript()->SetChanged(false);
    window->Files().New();
    QVERIFY(window->listInnoSections->count() == 0 && window->listInnoCodeFunctions->count() == 0
            && window->JvImageListBox1->count() == 0);
}

void TestRoutineLists::sectionOfTheCaretIsSelected_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("row");
    QTest::newRow("above the first header: none") << "; above the first header" << -1;
    QTest::newRow("on a header") << "[Setup]" << 0;
    QTest::newRow("inside a section") << "AppName=Test" << 0;
    QTest::newRow("inside [Code]") << "Result := True;" << 2;
}

void TestRoutineLists::sectionOfTheCaretIsSelected()
{
    QFETCH(QString, line);
    QFETCH(int, row);
    auto window = StartWindow({});
    window->SelectedScript()->SetText(Script());
    window->SynEditInno->setCursorPosition(LineOf(window->SynEditInno, line), 2);
    window->SideLists().RebuildSectionList();
    QCOMPARE(window->listInnoSections->currentRow(), row);
    QCOMPARE(window->listInnoSections->selectedItems().size(), row < 0 ? 0 : 1);

    // The caret moved without a change of the text (Goto Line, Find Error): the next idle round
    // selects the section it went to.
    window->SynEditInno->setCursorPosition(LineOf(window->SynEditInno, QStringLiteral("[Files]")) + 1, 0);
    window->SideLists().RebuildSectionList();
    QCOMPARE(window->listInnoSections->currentRow(), 1); // Setup, Files, Code
    QCOMPARE(window->listInnoSections->selectedItems().size(), 1);
}

void TestRoutineLists::clickMovesTheCaret()
{
    auto window = StartActive(Script());
    QsciScintilla* editor = window->SynEditInno;
    window->SideLists().RebuildSectionList();
    window->SideLists().RebuildRoutineList(editor, window->listInnoCodeFunctions);

    // A section: the caret goes to its header, five lines below the top, in its own column.
    editor->setCursorPosition(2, 4);
    ClickItem(window->listInnoSections, QStringLiteral("Code"));
    int column = -1;
    const int code = LineOf(editor, QStringLiteral("[Code]"));
    QCOMPARE(CaretLine(editor, &column), code);
    QCOMPARE(column, 4);
    QCOMPARE(editor->firstVisibleLine(), code - 5);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(editor));
    // A column the header line does not reach: the caret stops at its end, on the header's line.
    editor->setCursorPosition(LineOf(editor, QStringLiteral("Source: \"file30.dll\"; DestDir: \"{app}\"")), 30);
    ClickItem(window->listInnoSections, QStringLiteral("Setup"));
    QCOMPARE(CaretLine(editor, &column), LineOf(editor, QStringLiteral("[Setup]")));
    QCOMPARE(column, 7);

    // A routine: the caret at the start of its line, its section selected, the editor focused.
    window->listInnoSections->setCurrentRow(0);
    window->listInnoSections->setFocus();
    ClickItem(window->listInnoCodeFunctions, QStringLiteral("alpha"));
    const int alpha = LineOf(editor, QStringLiteral("procedure alpha;"));
    QCOMPARE(CaretLine(editor, &column), alpha);
    QCOMPARE(column, 0);
    QCOMPARE(editor->firstVisibleLine(), alpha - 5);
    QCOMPARE(window->listInnoSections->currentItem()->text(), QStringLiteral("Code"));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(editor));
}

// The [Code] page's list shows the [Code] editor's routines when that page is shown, and follows
// what is typed there before it is written back; the script page's lists stay as they were.
void TestRoutineLists::codeEditorListFollowsItsEditor()
{
    auto window = StartActive(Script());
    QTRY_COMPARE(Items(window->listInnoCodeFunctions), QStringList({"alpha", "Zeta"}));
    ShowPage(*window, TPageId::pageCode);
    QTRY_COMPARE(Items(window->JvImageListBox1), QStringList({"alpha", "Zeta"}));
    // A script opened meanwhile: the section list beside the script editor waits for its page
    // (the [Code] editor has no sections to show).
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("other.iss"));
    QVERIFY(fixture::WriteFile(path, "[Setup]\r\nAppName=Other\r\n[Code]\r\nfunction Zeta: Boolean;\r\nbegin\r\nend;\r\n"
                                     "procedure alpha;\r\nbegin\r\nend;\r\n"));
    window->Files().Load(path);
    window->SideLists().RebuildSectionList();
    ShowPage(*window, TPageId::pageScript);
    QTRY_COMPARE(Items(window->listInnoSections), QStringList({"Setup", "Code"}));
    ShowPage(*window, TPageId::pageCode);

    QsciScintilla* editor = window->SynEditPascal;
    editor->setFocus();
    editor->setCursorPosition(0, 0);
    QTest::keyClicks(editor, QStringLiteral("procedure Middle;"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(Items(window->JvImageListBox1), QStringList({"alpha", "Middle", "Zeta"}));

    window->listInnoCodeFunctions->setFocus();
    ClickItem(window->JvImageListBox1, QStringLiteral("Zeta"));
    const int zeta = LineOf(editor, QStringLiteral("function Zeta: Boolean;"));
    QCOMPARE(zeta, 1);
    int column = -1;
    QCOMPARE(CaretLine(editor, &column), zeta);
    QCOMPARE(column, 0);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(editor));
}

// Ctrl over a routine's name in the [Code] editor makes it a link; a click on it selects the name
// where the routine is declared.
void TestRoutineLists::ctrlClickGoesToTheDeclaration()
{
    auto window = StartActive(Script());
    ShowPage(*window, TPageId::pageCode);
    QsciScintilla* editor = window->SynEditPascal;
    editor->append(QStringLiteral("\r\nprocedure Caller;\r\nbegin\r\n  Alpha;\r\nend;\r\n") + QString(60, QLatin1Char('\n')));
    QTRY_COMPARE(Items(window->JvImageListBox1), QStringList({"alpha", "Caller", "Zeta"}));
    const int call = LineOf(editor, QStringLiteral("Alpha;"));
    editor->setFirstVisibleLine(call - 3);
    const long position = editor->positionFromLineIndex(call, 4);
    const QPoint point(int(editor->SendScintilla(QsciScintilla::SCI_POINTXFROMPOSITION, 0UL, position)) + 3,
                       int(editor->SendScintilla(QsciScintilla::SCI_POINTYFROMPOSITION, 0UL, position)) + 3);
    QWidget* viewport = editor->viewport();
    const auto move = [&](Qt::KeyboardModifiers modifiers) {
        QMouseEvent event(QEvent::MouseMove, point, viewport->mapToGlobal(point), Qt::NoButton, Qt::NoButton,
                          modifiers);
        QApplication::sendEvent(viewport, &event);
    };
    move(Qt::ControlModifier);
    QCOMPARE(viewport->cursor().shape(), Qt::PointingHandCursor);
    move(Qt::NoModifier);
    QCOMPARE(viewport->cursor().shape(), Qt::IBeamCursor);

    // A plain click only places the caret.
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, point);
    QCoreApplication::processEvents();
    QCOMPARE(CaretLine(editor), call);

    move(Qt::ControlModifier);
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier, point);
    QCoreApplication::processEvents();
    const int declaration = LineOf(editor, QStringLiteral("procedure alpha;"));
    QCOMPARE(CaretLine(editor), declaration);
    QCOMPARE(editor->selectedText(), QStringLiteral("alpha"));
    QVERIFY(editor->firstVisibleLine() <= declaration);
    QCOMPARE(viewport->cursor().shape(), Qt::IBeamCursor);
}

void TestRoutineLists::dialogsGetTheCodePageRoutines()
{
    auto window = StartWindow({});
    window->SelectedScript()->SetText(QStringLiteral("[Setup]\r\nAppName=x\r\n[Code]\r\n"
                                                     "function A: Boolean;\r\n"
                                                     "function B(X: Integer): Boolean;\r\n"
                                                     "function C(): Boolean;\r\n"
                                                     "procedure D;\r\n"
                                                     "  procedure E;\r\n"
                                                     "{\r\nprocedure F;\r\n}\r\n"
                                                     // Setup calls these itself, or they need
                                                     // what the field cannot give.
                                                     "function InitializeSetup(): Boolean;\r\n"
                                                     "function NeedRestart: Boolean;\r\n"
                                                     "procedure InitializeWizard;\r\n"
                                                     "procedure DeinitializeSetup();\r\n"
                                                     "procedure CurStepChanged(CurStep: TSetupStep);\r\n"
                                                     "procedure Log2(const S: String);\r\n"
                                                     "procedure Empty();\r\n"));
    ShowPage(*window, TPageId::pageFiles);
    QCOMPARE(window->RequestCheckFunctions(), QStringList({"A", "C"}));
    QCOMPARE(window->RequestCodeProcedures(), QStringList({"D", "Empty"}));

    // Added to the script while a list page is shown: the [Code] page will show it, so it counts.
    window->SelectedScript()->Script().append(QStringLiteral("procedure G;"));
    QCOMPARE(window->RequestCodeProcedures(), QStringList({"D", "Empty", "G"}));

    // Typed into the [Code] editor and not yet written back: counts as well.
    ShowPage(*window, TPageId::pageCode);
    window->SynEditPascal->append(QStringLiteral("\r\nfunction H: Boolean;\r\n"));
    QCOMPARE(window->RequestCheckFunctions(), QStringList({"A", "C", "H"}));
}

QTEST_MAIN(TestRoutineLists)
#include "test_routine_lists.moc"
