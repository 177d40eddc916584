// The entry commands of the list pages through the real window: Delete with its question, Cut,
// Copy and Paste as script lines, Move Up and Move Down, and when they are enabled.
#include "EntryDialogFixture.h"
#include "ScriptedMessageBoxes.h"
#include "WindowFixture.h"

#include "editors/KvLookupCombo.h"
#include "editors/RegistryEdit.h"

#include "mainwindow/MainActions.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/SectionListView.h"
#include "model/InnoScript.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

// Registers TPageId with the meta-type system, so that QTest can keep it in a data column and
// QFETCH can read it back.
Q_DECLARE_METATYPE(TPageId)

namespace {

using fixture::StartWindow;

// Four [Registry] entries, the second continued over two lines, around other sections.
const QByteArray kScript = "[Setup]\r\nAppName=x\r\n\r\n"
                           "[Registry]\r\n"
                           "Root: HKCU; Subkey: \"A\"\r\n"
                           "Root: HKCU; \\\r\n  Subkey: \"B\"\r\n"
                           "; a comment\r\n"
                           "Root: HKCU; Subkey: \"C\"\r\n"
                           "Root: HKCU; Subkey: \"D\"\r\n"
                           "\r\n"
                           "[Dirs]\r\nName: {app}\\d1\r\nName: {app}\\d2\r\n\r\n"
                           "[Files]\r\nSource: f1; DestDir: {app}\r\nSource: f2; DestDir: {app}\r\n\r\n"
                           "[Icons]\r\nName: \"{group}\\i1\"; Filename: \"{app}\\a.exe\"\r\n"
                           "Name: \"{group}\\i2\"; \\\r\n  Filename: \"{app}\\b.exe\"\r\n";

// Writes the given text to entries.iss in a temporary folder of its own and opens the main window
// on it. The window member is declared last, so it is destroyed before the path and the folder.
struct Window {
    explicit Window(const QByteArray& text = kScript)
    {
        path = dir.filePath(QStringLiteral("entries.iss"));
        // A constructor cannot report a failure to the test, so the whole run stops here instead.
        if (!fixture::WriteFile(path, text))
            qFatal("cannot write the script");
        window = StartWindow({path});
    }
    // Pending events run after the page switch, so the list returned is the one now shown.
    TSectionListView* Show(TPageId page)
    {
        window->SelectNavigationEntry(window->NavigationEntry(page));
        QCoreApplication::processEvents();
        return window->ActivePageList();
    }
    // Selects exactly these rows; the first becomes the focused row.
    void Select(const QList<int>& rows)
    {
        // Clearing first means that rows selected earlier do not stay alongside the new ones.
        TSectionListView* list = window->ActivePageList();
        list->clearSelection();
        for (int row : rows)
            list->selectionModel()->select(list->model()->index(row, 1), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // An empty list leaves no focused row (-1).
        list->SetFocusedRow(rows.isEmpty() ? -1 : rows.first());
        // The actions' enabled states are recomputed here, so the checks read states that match
        // the new selection.
        window->UpdateCommandStates();
    }
    QList<int> SelectedRows() const
    {
        QList<int> rows;
        for (const QModelIndex& index : window->ActivePageList()->selectionModel()->selectedRows())
            rows.append(index.row());
        // selectedRows() need not come back in row order; sorting lets results be compared with
        // literal lists such as {0, 3}.
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    QStringList Section(const QString& header) const
    {
        QStringList lines;
        // In the checks below, the lines come back as the script holds them, continuation lines
        // and comments included, with an empty last line for the blank line that ends the section.
        window->SelectedScript()->SectionStrings(header, lines);
        return lines;
    }
    QString Text() const { return window->SelectedScript()->Text(); }
    TMainActions& Actions() const { return *window->Actions(); }

    QTemporaryDir dir;
    QString path;
    std::unique_ptr<TfrmMain> window;
};

// The section header that the registry checks read back.
const QString kRegistry = QStringLiteral("[Registry]");

} // namespace

class TestEntryCommands : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() { fixture::ClearDataFolder(); }

    void commandsFollowTheSelection();
    void commandsActOnTheRowsShownSelected_data();
    void commandsActOnTheRowsShownSelected();
    void newEntryIsTheSelectedRow();
    void deleteAsksFirstAndTakesWholeEntries();
    void editedRowsStaySelectedForDelete();
    void cutDeletesWithoutAsking();
    void copyAndPasteBetweenTwoScripts();
    void pasteTakesOnlyEntriesOfThePage_data();
    void pasteTakesOnlyEntriesOfThePage();
    void moves_data();
    void moves();
    void movesKeepDirsAndFilesApart();
    void movesStayInsidePreprocessorBlocks();
};

void TestEntryCommands::commandsFollowTheSelection()
{
    Window w;
    TMainActions& a = w.Actions();
    w.Show(TPageId::pageRegistry);
    // With no row selected, none of the five entry commands can act, not even Copy.
    w.Select({});
    for (QAction* action : {a.actDeleteItem, a.actCut, a.actCopy, a.actMoveUp, a.actMoveDown})
        QVERIFY2(!action->isEnabled(), qPrintable(action->objectName()));
    // One row in the middle, so that both Move Up and Move Down have somewhere to go.
    w.Select({1});
    for (QAction* action : {a.actDeleteItem, a.actCut, a.actCopy, a.actMoveUp, a.actMoveDown, a.actSelectAll})
        QVERIFY2(action->isEnabled(), qPrintable(action->objectName()));
    // Paste follows the clipboard rather than the selection: any text enables it, and an empty
    // clipboard disables it.
    QApplication::clipboard()->setText(QStringLiteral("anything"));
    QVERIFY(a.actPaste->isEnabled());
    QApplication::clipboard()->clear();
    QVERIFY(!a.actPaste->isEnabled());
    // New and Edit come with their page's dialog.
    QVERIFY(a.actNewRegisteyEntry->isEnabled());
    QVERIFY(a.actEditRegistryEntry->isEnabled());
    // The files page shows both [Dirs] and [Files] entries, which is why both Add Files and Create
    // Directory are offered.
    w.Show(TPageId::pageFiles);
    w.Select({0});
    QVERIFY(a.actAddFiles->isEnabled());
    QVERIFY(a.actCreateDirectory->isEnabled());
    QVERIFY(a.actEditFiles->isEnabled());

    // Select All selects every row.
    a.actSelectAll->trigger();
    // Four rows: the two [Dirs] entries followed by the two [Files] entries.
    QCOMPARE(w.SelectedRows(), (QList<int>{0, 1, 2, 3}));
}

// The rows the commands act on are the rows the view shows as selected, however the selection
// got there: a click followed by keys, a Ctrl+click that takes a row out again.
void TestEntryCommands::commandsActOnTheRowsShownSelected_data()
{
    QTest::addColumn<QList<int>>("ctrlClicks"); // rows Ctrl+clicked after a click on the first row
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("actedOn"); // the rows, by their Subkey letters
    // From the clicked row 0 (A), two Down presses put the focus and selection on row 2 (C).
    const QList<int> downDown{Qt::Key_Down, Qt::Key_Down};
    QTest::newRow("click, Down, Down, Delete") << QList<int>{} << downDown << "Delete" << "C";
    QTest::newRow("click, Down, Down, Cut") << QList<int>{} << downDown << "Cut" << "C";
    QTest::newRow("click, Down, Down, Copy") << QList<int>{} << downDown << "Copy" << "C";
    QTest::newRow("click, End, Delete") << QList<int>{} << QList<int>{Qt::Key_End} << "Delete" << "D";
    // toCombined packs the modifier and the key into one int; the test splits them again with
    // KeyboardModifierMask.
    QTest::newRow("click, Shift+Down, Delete") << QList<int>{} << QList<int>{(Qt::SHIFT | Qt::Key_Down).toCombined()} << "Delete"
                                               << "AB";
    // A click on A, a Ctrl+click adding C, then a Ctrl+click removing A leaves only C selected.
    QTest::newRow("the clicked row Ctrl+clicked off again") << QList<int>{2, 0} << QList<int>{} << "Cut" << "C";
}

void TestEntryCommands::commandsActOnTheRowsShownSelected()
{
    QFETCH(QList<int>, ctrlClicks);
    QFETCH(QList<int>, keys);
    QFETCH(QString, command);
    QFETCH(QString, actedOn);
    Window w;
    TScriptedMessageBoxes boxes;
    // Yes answers Delete's question; Cut and Copy ask nothing.
    boxes.answers = {TMessageBoxes::Yes};
    TSectionListView* list = w.Show(TPageId::pageRegistry);
    // The window is given a size so that the rows are laid out and visualRect gives points inside
    // them.
    w.window->resize(900, 600);
    list->setFocus();
    const auto rowCenter = [list](int row) { return list->visualRect(list->model()->index(row, 2)).center(); };
    // Column 1 shows each entry's Subkey letter, so the page reads "ABCD" from the top.
    const auto letters = [list] {
        QString shown;
        for (int row = 0; row < list->model()->rowCount(); ++row)
            shown += fixture::RowTexts(list, row).value(1);
        return shown;
    };
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCenter(0));
    for (int row : ctrlClicks)
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, rowCenter(row));
    for (int key : keys)
        QTest::keyClick(list, Qt::Key(key & ~Qt::KeyboardModifierMask), Qt::KeyboardModifiers(key & Qt::KeyboardModifierMask));
    QString shownSelected;
    // This first checks that the view really shows the expected rows selected, so the checks after
    // the command measure only what the command took.
    for (int row : w.SelectedRows())
        shownSelected += fixture::RowTexts(list, row).value(1);
    QCOMPARE(shownSelected, actedOn);

    QApplication::clipboard()->clear();
    QAction* action = command == QLatin1String("Delete") ? w.Actions().actDeleteItem
        : command == QLatin1String("Cut")                ? w.Actions().actCut
                                                         : w.Actions().actCopy;
    QVERIFY(action->isEnabled());
    action->trigger();
    // Delete and Cut remove the rows they acted on from the page; Copy leaves all four rows.
    QString remaining = QStringLiteral("ABCD");
    if (command != QLatin1String("Copy"))
        for (QChar letter : actedOn)
            remaining.remove(letter);
    QCOMPARE(letters(), remaining);
    if (command != QLatin1String("Delete")) {
        QString copied;
        // Picks the Subkey letter out of each copied entry; for the continued entry B, the Subkey
        // sits on its second line and is still found.
        static const QRegularExpression subkey(QStringLiteral("Subkey: \"(.)\""));
        for (auto match = subkey.globalMatch(QApplication::clipboard()->text()); match.hasNext();)
            copied += match.next().captured(1);
        QCOMPARE(copied, actedOn);
    }
}

// After New and OK the new entry is the one selected row, so that Delete or Edit takes it.
void TestEntryCommands::newEntryIsTheSelectedRow()
{
    Window w;
    TScriptedMessageBoxes boxes;
    TSectionListView* list = w.Show(TPageId::pageRegistry);
    // Two rows are selected before New, to show that the new entry replaces the earlier selection
    // instead of joining it.
    w.Select({0, 2});
    // The first lambda opens the dialog through the action; the second fills in the dialog and
    // confirms it with OK.
    QVERIFY(fixture::OnDialog<TfrmRegistryEdit>([&] { w.Actions().actNewRegisteyEntry->trigger(); },
                                                [](TfrmRegistryEdit& d) {
                                                    d.edtRoot->setText(QStringLiteral("HKEY_CURRENT_USER"));
                                                    d.edtSubkey->setText(QStringLiteral("E"));
                                                    fixture::Ok(d);
                                                }));
    // The new entry is added as the fifth row, at index 4.
    QCOMPARE(list->model()->rowCount(), 5);
    QCOMPARE(w.SelectedRows(), QList<int>{4});
    QCOMPARE(list->FocusedRow(), 4);
    QCOMPARE(fixture::RowTexts(list, 4).value(1), QStringLiteral("E"));
    // Delete then acts on the new entry alone and removes only its line from the text.
    boxes.answers = {TMessageBoxes::Yes};
    w.Actions().actDeleteItem->trigger();
    QVERIFY(!w.Text().contains(QLatin1String("\"E\"")));
    QCOMPARE(list->model()->rowCount(), 4);
}

void TestEntryCommands::deleteAsksFirstAndTakesWholeEntries()
{
    Window w;
    TScriptedMessageBoxes boxes;
    TSectionListView* list = w.Show(TPageId::pageRegistry);
    // Rows 1 and 3 are B, the continued entry, and D.
    w.Select({1, 3});
    const QString before = w.Text();
    // With the answer No, the question is asked once and the text stays exactly as it was.
    boxes.answers = {TMessageBoxes::No};
    w.Actions().actDeleteItem->trigger();
    QCOMPARE(boxes.questions, QStringList{QStringLiteral("Delete the selected list items...\n\nAre you sure?")});
    QCOMPARE(w.Text(), before);

    boxes.answers = {TMessageBoxes::Yes};
    w.Actions().actDeleteItem->trigger();
    // Both lines of B and the line of D are gone, while the comment line between the entries
    // stays.
    QCOMPARE(w.Section(kRegistry), (QStringList{"Root: HKCU; Subkey: \"A\"", "; a comment", "Root: HKCU; Subkey: \"C\"", ""}));
    // Everything from the blank line before [Dirs] to the end stays the same.
    QVERIFY(w.Text().endsWith(kScript.mid(kScript.indexOf("\r\n[Dirs]"))));
    // The page was read again: two rows, the focused one still on the list and the one selected.
    QCOMPARE(list->model()->rowCount(), 2);
    QCOMPARE(list->FocusedRow(), 1);
    QCOMPARE(w.SelectedRows(), QList<int>{1});
}

// The page is read again after an edit; the edited rows stay selected, so that Delete takes
// them. A focused row that is not shown selected gives Delete nothing to act on: it is disabled.
void TestEntryCommands::editedRowsStaySelectedForDelete()
{
    Window w;
    TScriptedMessageBoxes boxes;
    TSectionListView* list = w.Show(TPageId::pageRegistry);
    // Rows 0 and 3 are A and D.
    w.Select({0, 3});
    QVERIFY(fixture::OnDialog<TfrmRegistryEdit>([&] { w.Actions().actEditRegistryEntry->trigger(); },
                                                [](TfrmRegistryEdit& d) {
                                                    d.edtValueName->setText(QStringLiteral("v"));
                                                    fixture::Ok(d);
                                                }));
    // The page is read again after OK, yet rows 0 and 3 are still the ones selected.
    QCOMPARE(w.SelectedRows(), (QList<int>{0, 3}));
    boxes.answers = {TMessageBoxes::Yes};
    w.Actions().actDeleteItem->trigger();
    // A and D are gone; B's two lines, the comment and C remain.
    QCOMPARE(w.Section(kRegistry), (QStringList{"Root: HKCU; \\", "  Subkey: \"B\"", "; a comment", "Root: HKCU; Subkey: \"C\"", ""}));

    // Clearing the selection keeps the focused row.
    list->clearSelection();
    QVERIFY(list->FocusedRow() >= 0);
    QVERIFY(!w.Actions().actDeleteItem->isEnabled());
    QVERIFY(!w.Actions().actCut->isEnabled());
    const QString before = w.Text();
    boxes.questions.clear();
    boxes.answers = {TMessageBoxes::Yes};
    // A disabled QAction ignores trigger(), so no question is asked and nothing is deleted.
    w.Actions().actDeleteItem->trigger();
    QCOMPARE(boxes.questions, QStringList());
    QCOMPARE(w.Text(), before);
}

void TestEntryCommands::cutDeletesWithoutAsking()
{
    Window w;
    TScriptedMessageBoxes boxes;
    w.Show(TPageId::pageRegistry);
    w.Select({1});
    w.Actions().actCut->trigger();
    QVERIFY(boxes.questions.isEmpty());
    // The clipboard holds the entry's lines as the script has them, each ending in CR LF.
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Root: HKCU; \\\r\n  Subkey: \"B\"\r\n"));
    // Five lines remain: A, the comment, C, D and the blank line that ends the section.
    QCOMPARE(w.Section(kRegistry).size(), 5);
    QVERIFY(!w.Text().contains(QLatin1String("\"B\"")));
}

// Copy takes the entries' lines as they stand (a continued entry with all its lines); Paste in
// another script adds them at the end of the section, a continued entry as one line.
void TestEntryCommands::copyAndPasteBetweenTwoScripts()
{
    Window from;
    from.Show(TPageId::pageIconsGroups);
    from.Select({0, 1});
    from.Actions().actCopy->trigger();
    QCOMPARE(QApplication::clipboard()->text(),
             QStringLiteral("Name: \"{group}\\i1\"; Filename: \"{app}\\a.exe\"\r\nName: \"{group}\\i2\"; \\\r\n"
                            "  Filename: \"{app}\\b.exe\"\r\n"));
    const QString unchanged = from.Text();

    // A second window with a folder of its own is open at the same time, so the paste goes into a
    // different script than the copy came from.
    Window to("[Icons]\r\nName: \"{group}\\old\"; Filename: \"{app}\\o.exe\"\r\n\r\n[Run]\r\nFilename: x\r\n");
    TSectionListView* list = to.Show(TPageId::pageIconsGroups);
    to.Actions().actPaste->trigger();
    // The pasted entries go after the existing entry and before the blank line. Each comes out on
    // one line ending in "; ", the continued entry joined into one.
    QCOMPARE(to.Text(), QStringLiteral("[Icons]\r\nName: \"{group}\\old\"; Filename: \"{app}\\o.exe\"\r\n"
                                       "Name: \"{group}\\i1\"; Filename: \"{app}\\a.exe\"; \r\n"
                                       "Name: \"{group}\\i2\"; Filename: \"{app}\\b.exe\"; \r\n"
                                       "\r\n[Run]\r\nFilename: x\r\n"));
    QCOMPARE(list->model()->rowCount(), 3);
    QVERIFY(to.window->SelectedScript()->Changed());
    // Copy leaves the source script untouched.
    QCOMPARE(from.Text(), unchanged);
}

// A paste that adds nothing says why: entries of another page, text that is no entry, nothing.
void TestEntryCommands::pasteTakesOnlyEntriesOfThePage_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<TPageId>("page");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<QString>("word"); // in the message shown; none when empty
    // A files entry cannot go into [Registry]; the message names the page it belongs to.
    QTest::newRow("files entries on the registry page") << "Source: a.txt; DestDir: {app}\r\n" << TPageId::pageRegistry
                                                        << "[Registry]" << QStringList{} << "Files & Directories page";
    // A message line is a standard or a custom message, a run entry an install or uninstall action:
    // the word names both pages, not the first one that takes the line.
    QTest::newRow("a message on the types page")
        << "MyMessage=Hello\r\n" << TPageId::pageTypes << "[Types]" << QStringList{}
        << "entries of the Standard Installation Messages or Custom Installation Messages page";
    QTest::newRow("a run entry on the registry page")
        << "Filename: {app}\\tool.exe\r\n" << TPageId::pageRegistry << "[Registry]" << QStringList{}
        << "entries of the Installation Actions or Uninstallation Actions page";
    // Neither "hello world" nor a [Files] header is an Icons entry, so the message says there were
    // none.
    QTest::newRow("text that is no entry") << "hello world\r\n[Files]\r\n" << TPageId::pageIconsGroups << "[Icons]"
                                           << QStringList{} << "no Icons entries";
    // A clipboard holding only spaces and a line end counts as no text.
    QTest::newRow("blank clipboard") << " \r\n" << TPageId::pageTypes << "[Types]" << QStringList{} << "no text";
    // Only the Name: line of the paste is checked, in [Dirs], where it ends in "; "; the empty
    // word means that no message may be shown.
    QTest::newRow("a directory and a file on the files page")
        << "Name: {app}\\new\r\nSource: new.txt; DestDir: {app}" << TPageId::pageFiles << "[Dirs]"
        << QStringList{"Name: {app}\\new; "} << "";
}

void TestEntryCommands::pasteTakesOnlyEntriesOfThePage()
{
    QFETCH(QString, clipboard);
    QFETCH(TPageId, page);
    QFETCH(QString, header);
    QFETCH(QStringList, added);
    QFETCH(QString, word);
    Window w;
    TScriptedMessageBoxes boxes;
    w.Show(page);
    // The section is read before the paste, so that the expected result is the old lines plus the
    // added ones.
    const QStringList before = w.Section(header);
    QApplication::clipboard()->setText(clipboard);
    w.Actions().actPaste->trigger();
    QStringList after = w.Section(header);
    // Trailing empty lines are dropped from both sides, so that a line added before the blank line
    // that ends the section compares equal.
    while (!after.isEmpty() && after.last().isEmpty())
        after.removeLast();
    QStringList expected = before;
    while (!expected.isEmpty() && expected.last().isEmpty())
        expected.removeLast();
    expected += added;
    QCOMPARE(after, expected);
    if (word.isEmpty()) {
        QCOMPARE(boxes.shown, QStringList());
    } else {
        // Exactly one message is expected, so a paste that fails shows one explanation, not
        // several.
        QCOMPARE(boxes.shown.size(), 1);
        QVERIFY2(boxes.shown.first().startsWith(QLatin1String("Nothing was pasted")), qPrintable(boxes.shown.first()));
        QVERIFY2(boxes.shown.first().contains(word), qPrintable(boxes.shown.first()));
    }
}

void TestEntryCommands::moves_data()
{
    QTest::addColumn<bool>("up");
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<QString>("order");
    QTest::addColumn<QList<int>>("selectedAfter");
    // The selection stays with the entries that moved, and where nothing could move, it stays.
    QTest::newRow("down with rows 2 and 3 of four") << false << QList<int>{1, 2} << "ADBC" << QList<int>{2, 3};
    QTest::newRow("up with only the first row changes nothing") << true << QList<int>{0} << "ABCD" << QList<int>{0};
    QTest::newRow("up with the first two rows keeps the block") << true << QList<int>{0, 1} << "ABCD"
                                                                << QList<int>{0, 1};
    // A and B are already at the top; D swaps with C, giving ABDC, and the selection becomes rows
    // 0 to 2.
    QTest::newRow("up with rows 1, 2 and 4") << true << QList<int>{0, 1, 3} << "ABDC" << QList<int>{0, 1, 2};
    // Row 1 is B, the entry continued over two lines; it swaps with C, both of its lines going
    // together.
    QTest::newRow("the continued entry moves down as a whole") << false << QList<int>{1} << "ACBD" << QList<int>{2};
    QTest::newRow("the last row down") << false << QList<int>{3} << "ABCD" << QList<int>{3};
}

void TestEntryCommands::moves()
{
    QFETCH(bool, up);
    QFETCH(QList<int>, selected);
    QFETCH(QString, order);
    QFETCH(QList<int>, selectedAfter);
    Window w;
    TSectionListView* list = w.Show(TPageId::pageRegistry);
    w.Select(selected);
    (up ? w.Actions().actMoveUp : w.Actions().actMoveDown)->trigger();
    const auto rowOrder = [list] {
        QString shown;
        for (int row = 0; row < list->model()->rowCount(); ++row)
            shown += fixture::RowTexts(list, row).value(1);
        return shown;
    };
    QCOMPARE(rowOrder(), order);
    QCOMPARE(w.SelectedRows(), selectedAfter);
    // The text holds the same order, each entry with all its lines; the comment line keeps its
    // place between the second and the third entry line runs.
    QStringList expected;
    // Rebuilds the expected section in the new order; whichever entries swapped, the comment line
    // stays after the second entry, and B always spans two lines.
    for (qsizetype i = 0; i < order.size(); ++i) {
        const QChar key = order[i];
        if (i == 2)
            expected.append(QStringLiteral("; a comment"));
        if (key == QLatin1Char('B'))
            expected << QStringLiteral("Root: HKCU; \\") << QStringLiteral("  Subkey: \"B\"");
        else
            expected << QStringLiteral("Root: HKCU; Subkey: \"%1\"").arg(key);
    }
    // The blank line that ends the section.
    expected.append(QString());
    QCOMPARE(w.Section(kRegistry), expected);
    // Re-reading the page finds the same order.
    w.window->RefreshPage(TPageId::pageRegistry);
    QCOMPARE(rowOrder(), order);
    // A move that changes nothing leaves the script unmodified.
    QCOMPARE(w.window->SelectedScript()->Changed(), order != QLatin1String("ABCD"));
}

void TestEntryCommands::movesKeepDirsAndFilesApart()
{
    Window w;
    w.Show(TPageId::pageFiles);
    w.Select({2}); // the first [Files] row, below the two [Dirs] rows
    const QString before = w.Text();
    // The first [Files] entry cannot move up into [Dirs], so the text stays as it was.
    w.Actions().actMoveUp->trigger();
    QCOMPARE(w.Text(), before);
    // The highlight stays on the [Files] row; it never goes over to the [Dirs] rows.
    QCOMPARE(w.SelectedRows(), QList<int>{2});
    // Rows 1 and 3 are the last [Dirs] entry and the last [Files] entry. The checks show that d1
    // still heads [Dirs] and that no directory entry moved to the top of [Files].
    w.Select({1, 3});
    w.Actions().actMoveDown->trigger();
    QCOMPARE(w.Section(QStringLiteral("[Dirs]")).first(), QStringLiteral("Name: {app}\\d1"));
    QCOMPARE(w.Section(QStringLiteral("[Files]")).first(), QStringLiteral("Source: f1; DestDir: {app}"));
}

// An entry moves within its #ifdef ... #endif block: at the block's edge nothing moves, the
// highlight stays, and the status bar says why.
void TestEntryCommands::movesStayInsidePreprocessorBlocks()
{
    // B and C sit inside an #ifdef block, with A above it and D below.
    const QByteArray text = "[Registry]\r\n"
                            "Root: HKCU; Subkey: \"A\"\r\n"
                            "#ifdef localize\r\n"
                            "Root: HKCU; Subkey: \"B\"\r\n"
                            "Root: HKCU; Subkey: \"C\"\r\n"
                            "#endif\r\n"
                            "Root: HKCU; Subkey: \"D\"\r\n";
    Window w(text);
    TSectionListView* list = w.Show(TPageId::pageRegistry);
    // The directive lines are not rows, so the page shows four entries.
    QCOMPARE(list->model()->rowCount(), 4);
    // Row 2 is C, the last entry inside the block, so moving it down would take it out of the
    // block.
    w.Select({2});
    w.Actions().actMoveDown->trigger();
    QCOMPARE(w.Text().toUtf8(), text);
    QCOMPARE(w.SelectedRows(), QList<int>{2});
    QVERIFY(w.window->statusBar()->currentMessage().contains(QLatin1String("#if")));
    // Row 0 is A, just above the block, so moving it down would take it into the block.
    w.Select({0});
    w.Actions().actMoveDown->trigger();
    QCOMPARE(w.Text().toUtf8(), text);
    QCOMPARE(w.SelectedRows(), QList<int>{0});
    // Inside the block the entries change places as always.
    w.Select({2});
    w.Actions().actMoveUp->trigger();
    QCOMPARE(w.Section(kRegistry), (QStringList{"Root: HKCU; Subkey: \"A\"", "#ifdef localize", "Root: HKCU; Subkey: \"C\"",
                                                "Root: HKCU; Subkey: \"B\"", "#endif", "Root: HKCU; Subkey: \"D\""}));
    QCOMPARE(w.SelectedRows(), QList<int>{1});
}

// Creates the QApplication and runs each private slot in order, a data-driven test once for each
// of its data rows.
QTEST_MAIN(TestEntryCommands)
#include "test_entry_commands.moc"
