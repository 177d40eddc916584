// The [Files] and [Dirs] dialogs opened through the window's commands on a real script: fields
// set through the widgets, OK, and the script's lines compared.
#include "ScriptedMessageBoxes.h"
#include "EntryDialogFixture.h"

#include "editors/AddDirectory.h"
#include "editors/CheckListPanel.h"
#include "editors/DirectoryEdit.h"
#include "editors/FileEdit.h"
#include "editors/FlagCheckBox.h"
#include "editors/KvLookupCombo.h"
#include "mainwindow/MainActions.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/SectionListView.h"
#include "model/InnoScript.h"
#include "platform/WindowsPaths.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

using fixture::StartWindow;

// Every test that builds a Window without its own text starts from this CRLF script. [Files] holds
// three entries: a quoted source with a space, an Unknown parameter, a lower-case flag and a
// language; then a comment line; then a plain entry; then one continued onto a second line by a
// trailing backslash. [Dirs] holds both uninstall flags, in two different cases. [Code] defines
// IsOk, which the Check list offers.
const QByteArray kScript = "[Setup]\r\nAppName=x\r\n\r\n"
                           "[Languages]\r\nName: en; MessagesFile: compiler:Default.isl\r\nName: de; MessagesFile: compiler:German.isl\r\n\r\n"
                           "[Tasks]\r\nName: desktop; Description: Desktop\r\n\r\n"
                           "[Dirs]\r\nName: {app}\\data; Flags: uninsalwaysuninstall UninsNeverUninstall\r\n\r\n"
                           "[Files]\r\n"
                           "Source: \"a b.txt\"; DestDir: {app}; Unknown: zz; Flags: ignoreversion; Languages: en\r\n"
                           "; between\r\n"
                           "Source: b.txt; DestDir: {sys}\r\n"
                           "Source: c.txt; \\\r\n  DestDir: {app}\r\n"
                           "\r\n[Code]\r\nfunction IsOk: Boolean;\r\nbegin\r\n  Result := True;\r\nend;\r\n";

// Opens a main window on the given script text, defaulting to kScript. Tests that need a small
// script of their own pass it in.
struct Window : fixture::DialogWindow {
    explicit Window(const QByteArray& text = kScript)
        : DialogWindow(text)
    {
    }
};

using fixture::OnDialog;
using fixture::Ok;

} // namespace

// Each slot builds its own Window, drives a dialog through its widgets, presses OK or cancels, and
// then compares the script's lines. Slots ending in _data give QtTest the rows that the slot of
// the same name runs once each.
class TestEntryDialogs : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Test mode sends QStandardPaths to test locations, so settings written during the run stay
    // out of the user's own folders.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // QtTest calls init before every test function and every data row. Each run therefore starts
    // after fixture::ClearDataFolder.
    void init() { fixture::ClearDataFolder(); }

    void newFileEntry_data();
    void newFileEntry();
    void editOfOneEntryChangesOnlyItsLine();
    void multiEntryEditKeepsMixedValues();
    void cancelChangesNothing_data();
    void cancelChangesNothing();
    void firstFailingCheckKeepsTheDialogOpen();
    void editWithoutSelectionOpensNew();
    void mixtureOfFilesAndDirsIsRefused();
    void fileDialogFields();
    void directoryFlagsExcludeEachOther();
    void newDirectoryEntry();
    void versionFields_data();
    void versionFields();
    void versionChosenFromItsMenu_data();
    void versionChosenFromItsMenu();
    void addDirectoryOptions();
    void componentExpression_data();
    void componentExpression();
    void componentListTypedOverExpression();
    void componentTickedOverEntriesThatDiffer();
    void listsFollowTheScriptBetweenOpens_data();
    void listsFollowTheScriptBetweenOpens();
};

// A typed source is written as typed, whatever the script's relative-paths switch says.
void TestEntryDialogs::newFileEntry_data()
{
    // Both rows must produce the same line; the relative-paths switch must not rewrite a source
    // that was typed in.
    QTest::addColumn<bool>("relative");
    QTest::newRow("relative paths off") << false;
    QTest::newRow("relative paths on") << true;
}

void TestEntryDialogs::newFileEntry()
{
    QFETCH(bool, relative);
    QByteArray text = kScript;
    // The switch is put directly after AppName, so the two rows differ only in that one setup
    // line.
    text.replace("AppName=x\r\n", relative ? "AppName=x\r\nUseRelativePaths=true\r\n" : "AppName=x\r\nUseRelativePaths=false\r\n");
    Window w(text);
    // Counted beforehand to prove that exactly one row joins the list.
    const int rows = w.list->model()->rowCount();
    const QStringList before = w.Lines();
    // Add Files opens a File dialog with an empty source. Every field is set through its widget,
    // as a user would set it.
    QVERIFY(OnDialog<TfrmFileEdit>([&] { w.Actions().actAddFiles->trigger(); }, [](TfrmFileEdit& d) {
        QCOMPARE(d.windowTitle(), QStringLiteral("File"));
        QCOMPARE(d.edtSource->text(), QString());
        d.edtSource->setText(QStringLiteral("sub\\my file.txt"));
        d.edtDestDir->setText(QStringLiteral("{app}\\docs"));
        // These flags are clicked in the order RecurseSubDirs then IgnoreVersion. The expected
        // line still lists IgnoreVersion first, so the written order is not the click order.
        d.FlagBoxNamed(QStringLiteral("cbRecurseSubDirs"))->click();
        d.FlagBoxNamed(QStringLiteral("cbIgnoreVersion"))->click();
        d.cbHidden->click();
        // IsOk is the only function in [Code], so it is the first item of the Check list.
        QCOMPARE(d.cbCheck->Items().value(0).text, QStringLiteral("IsOk"));
        d.cbCheck->setText(QStringLiteral("IsOk"));
        // Box 1 is the second [Languages] entry, de. Only that box is ticked, so the line says
        // Languages: de.
        d.Languages->Boxes().at(1)->click();
        Ok(d);
    }));
    // The source holds a space, so it is written in quotes. Every parameter is followed by "; ".
    const QString source = QStringLiteral("sub\\my file.txt");
    QStringList expected = before;
    // The c.txt entry spans two lines, so +2 lands on the blank line after it. The new entry goes
    // at the end of [Files], not beside the selected row.
    expected.insert(before.indexOf(QStringLiteral("Source: c.txt; \\")) + 2,
                    QStringLiteral("Source: \"%1\"; DestDir: {app}\\docs; Attribs: Hidden; Flags: IgnoreVersion "
                                   "recursesubdirs; Check: IsOk; Languages: de; ")
                        .arg(source));
    // Comparing every line also proves that nothing else in the script moved or changed.
    QCOMPARE(w.Lines(), expected);
    QCOMPARE(w.list->model()->rowCount(), rows + 1);
}

// An edit of one entry rewrites only that entry's line, and the script reports a single change.
void TestEntryDialogs::editOfOneEntryChangesOnlyItsLine()
{
    Window w;
    const QStringList before = w.Lines();
    // The row's exact text as loaded, so the test can find where the rewritten line must appear.
    const int line = before.indexOf(QStringLiteral("Source: \"a b.txt\"; DestDir: {app}; Unknown: zz; Flags: ignoreversion; Languages: en"));
    // Records every content change the script announces while the dialog works.
    QSignalSpy changes(w.window->SelectedScript(), &TInnoScript::OnContentsChange);
    // Row 0 is the [Dirs] entry (see directoryFlagsExcludeEachOther), so row 1 is the first
    // [Files] entry, "a b.txt".
    const QPoint row = w.list->visualRect(w.list->model()->index(1, 1)).center();
    // A first click selects the row; the double click below then opens the editor for it.
    QTest::mouseClick(w.list->viewport(), Qt::LeftButton, {}, row);
    QVERIFY(OnDialog<TfrmFileEdit>([&] { QTest::mouseDClick(w.list->viewport(), Qt::LeftButton, {}, row); },
                                   [](TfrmFileEdit& d) {
                                       // The quotes around the stored source are dropped in the
                                       // edit field.
                                       QCOMPARE(d.edtSource->text(), QStringLiteral("a b.txt"));
                                       QCOMPARE(d.FlagBoxNamed(QStringLiteral("cbIgnoreVersion"))->checkState(), Qt::Checked);
                                       // The script spells the flag in lower case, but the label
                                       // shows the canonical spelling.
                                       QCOMPARE(d.lblSelectedFlags->text(), QStringLiteral("IgnoreVersion"));
                                       QCOMPARE(d.Languages->Boxes().at(0)->checkState(), Qt::Checked);
                                       QCOMPARE(d.Languages->Boxes().at(1)->checkState(), Qt::Unchecked);
                                       d.edtDestDir->setText(QStringLiteral("{sys}"));
                                       Ok(d);
                                   }));
    QStringList expected = before;
    // Only DestDir changes. The Unknown parameter and the lower-case flag are written back
    // untouched, and a trailing "; " is added.
    expected[line] = QStringLiteral("Source: \"a b.txt\"; DestDir: {sys}; Unknown: zz; Flags: ignoreversion; Languages: en; ");
    QCOMPARE(w.Lines(), expected);
    QCOMPARE(changes.size(), 1);
    // The one notification carries the edited line's index and two counts of one.
    QCOMPARE(changes.first(), (QVariantList{line, 1, 1}));
    QVERIFY(w.window->SelectedScript()->Changed());
}

// Three entries edited at once: fields whose values differ show no value, and only what the user
// touches is written to each entry.
void TestEntryDialogs::multiEntryEditKeepsMixedValues()
{
    Window w;
    const QStringList before = w.Lines();
    // Rows 1 to 3 are the three [Files] entries.
    w.Select({1, 2, 3});
    w.list->setFocus();
    QVERIFY(OnDialog<TfrmFileEdit>([&] { QTest::keyClick(w.list, Qt::Key_Return); }, [](TfrmFileEdit& d) {
        QCOMPARE(d.Records().Count(), 3);
        // The sources differ, so the field is empty and a placeholder shows that several values
        // are present.
        QCOMPARE(d.edtSource->text(), QString());
        QVERIFY(!d.edtSource->placeholderText().isEmpty());
        QCOMPARE(d.edtDestDir->text(), QString());
        // Only the first entry has IgnoreVersion, so its box is partly checked. An untouched
        // partly checked box leaves each entry as it was.
        QCOMPARE(d.FlagBoxNamed(QStringLiteral("cbIgnoreVersion"))->checkState(), Qt::PartiallyChecked);
        QCOMPARE(d.Languages->Boxes().at(0)->checkState(), Qt::PartiallyChecked);
        d.FlagBoxNamed(QStringLiteral("cbRecurseSubDirs"))->click();
        Ok(d); // no source is asked for with several entries
    }));
    // Enter held down after a dialog closed (a repeat of the key) does not open the next one.
    w.Select({1});
    QVERIFY(!OnDialog<TfrmFileEdit>([&] {
        // The final true marks the event as an auto-repeat of a key already held down.
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(w.list, &repeat);
    }, [](TfrmFileEdit&) {}));
    QStringList expected = before;
    // The first entry is the line just above the comment "; between". The comment is at first + 1
    // and stays as it is.
    const int first = before.indexOf(QStringLiteral("; between")) - 1;
    // The existing lower-case flag is kept, and the new flag is added after it in lower case.
    expected[first] = QStringLiteral("Source: \"a b.txt\"; DestDir: {app}; Unknown: zz; Flags: ignoreversion recursesubdirs; Languages: en; ");
    expected[first + 2] = QStringLiteral("Source: b.txt; DestDir: {sys}; Flags: recursesubdirs; ");
    // The continued entry becomes one line.
    expected[first + 3] = QStringLiteral("Source: c.txt; DestDir: {app}; Flags: recursesubdirs; ");
    // The continuation line is dropped, because the whole entry is now on first + 3.
    expected.removeAt(first + 4);
    QCOMPARE(w.Lines(), expected);
}

// The dialog is closed without applying it, either by its cancel button or by the Escape key.
void TestEntryDialogs::cancelChangesNothing_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("Cancel button") << false;
    QTest::newRow("Escape key") << true;
}

void TestEntryDialogs::cancelChangesNothing()
{
    QFETCH(bool, escape);
    Window w;
    // The whole text is kept, so the comparison below catches a change anywhere in the script.
    const QString before = w.window->SelectedScript()->Text();
    w.Select({1});
    QVERIFY(OnDialog<TfrmFileEdit>([&] { w.Actions().actEditFiles->trigger(); }, [escape](TfrmFileEdit& d) {
        d.edtDestDir->setText(QStringLiteral("{tmp}"));
        // Touching a flag as well as DestDir leaves edits pending in the dialog when it is
        // dismissed.
        d.FlagBoxNamed(QStringLiteral("cbTouch"))->click();
        if (escape)
            QTest::keyClick(d.edtDestDir, Qt::Key_Escape);
        else
            d.Button1->click();
        QVERIFY(!d.isVisible());
    }));
    // Neither the text nor the changed mark may move when the dialog is dismissed.
    QCOMPARE(w.window->SelectedScript()->Text(), before);
    QVERIFY(!w.window->SelectedScript()->Changed());
}

// Each OK runs the checks in order and stops at the first failure: one message, and the dialog
// stays open until every check passes.
void TestEntryDialogs::firstFailingCheckKeepsTheDialogOpen()
{
    Window w;
    // Message boxes are captured rather than shown; the text of each one collects in boxes.shown.
    TScriptedMessageBoxes boxes;
    const int count = w.Lines().size();
    QVERIFY(OnDialog<TfrmFileEdit>([&] { w.Actions().actAddFiles->trigger(); }, [&boxes](TfrmFileEdit& d) {
        Ok(d);
        QCOMPARE(boxes.shown, QStringList{QStringLiteral("Please enter a \"source\" value")});
        QVERIFY(d.isVisible());
        // A source of only spaces still fails the source check, so a second message appears.
        d.edtSource->setText(QStringLiteral("  "));
        Ok(d);
        QCOMPARE(boxes.shown.size(), 2);
        // Once the source passes, the next failing check is Dest Dir, so the last message changes.
        d.edtSource->setText(QStringLiteral("x.txt"));
        Ok(d);
        QCOMPARE(boxes.shown.last(), QStringLiteral("Please enter a \"Dest Dir\" value"));
        QVERIFY(d.isVisible());
        d.edtDestDir->setText(QStringLiteral("{app}"));
        Ok(d);
        QVERIFY(!d.isVisible());
    }));
    // No message appears on the final OK, and the new entry adds one line.
    QCOMPARE(boxes.shown.size(), 3);
    QCOMPARE(w.Lines().size(), count + 1);
}

// With the selection cleared but a row still current, Edit stays enabled and opens a dialog for a
// new entry rather than the current one.
void TestEntryDialogs::editWithoutSelectionOpensNew()
{
    Window w;
    w.Select({1});
    // Clearing the selection keeps the current row. UpdateCommandStates then re-evaluates which
    // actions are enabled.
    w.list->clearSelection();
    w.window->UpdateCommandStates();
    QVERIFY(w.Actions().actEditFiles->isEnabled()); // a focused row
    QVERIFY(OnDialog<TfrmFileEdit>([&] { w.Actions().actEditFiles->trigger(); }, [](TfrmFileEdit& d) {
        // The current row's DestDir is {sys}, so the empty field shows that this is a new entry.
        QCOMPARE(d.Records().Count(), 1);
        QCOMPARE(d.edtDestDir->text(), QString());
    }));
}

// A [Dirs] row and a [Files] row selected together cannot be edited in one dialog.
void TestEntryDialogs::mixtureOfFilesAndDirsIsRefused()
{
    Window w;
    TScriptedMessageBoxes boxes;
    w.Select({0, 1});
    // No dialog of the base editor type opens; the refusal message appears in its place.
    QVERIFY(!OnDialog<TfrmBaseEdit>([&] { w.Actions().actEditFiles->trigger(); }, [](TfrmBaseEdit&) {}));
    QCOMPARE(boxes.shown, QStringList{QStringLiteral("You can only edit one or more files, or one or more directories, "
                                                     "but not a mixture of files and directories.")});
}

// Covers flag-box count, the font dependency, the flags label and the permissions menu in one File
// dialog.
void TestEntryDialogs::fileDialogFields()
{
    Window w;
    w.Select({1});
    QVERIFY(OnDialog<TfrmFileEdit>([&] { w.Actions().actEditFiles->trigger(); }, [](TfrmFileEdit& d) {
        // The number of flag boxes the File dialog builds.
        QCOMPARE(d.FlagBoxes().size(), 33);
        // The TrueType box stays disabled unless a font name is present, and is disabled again
        // once the name is cleared.
        QVERIFY(!d.cbFontIsntTrueType->isEnabled());
        d.edtFontInstall->setText(QStringLiteral("My Font"));
        QVERIFY(d.cbFontIsntTrueType->isEnabled());
        d.edtFontInstall->clear();
        QVERIFY(!d.cbFontIsntTrueType->isEnabled());
        d.FlagBoxNamed(QStringLiteral("cbRecurseSubDirs"))->click();
        d.FlagBoxNamed(QStringLiteral("cbCreateAllSubDirs"))->click();
        // The label lists the existing flag first, then the clicked ones in the order they were
        // clicked.
        QCOMPARE(d.lblSelectedFlags->text(), QStringLiteral("IgnoreVersion, RecurseSubDirs, CreateAllSubDirs"));
        // A permission replaces the field's text.
        const auto choose = [&d](const QString& token) {
            for (QAction* group : d.popupPermissions->actions())
                for (QAction* item : group->menu()->actions())
                    if (item->text() == token)
                        item->trigger();
        };
        choose(QStringLiteral("users-full"));
        choose(QStringLiteral("everyone-modify"));
        // The second choice replaces the first instead of being added to it.
        QCOMPARE(d.edtPermissions->text(), QStringLiteral("everyone-modify"));
        Ok(d);
    }));
    // The new flags follow the existing one in lower case, and Permissions goes after the
    // parameters already on the line.
    QVERIFY(w.Lines().contains(QStringLiteral("Source: \"a b.txt\"; DestDir: {app}; Unknown: zz; Flags: ignoreversion "
                                              "recursesubdirs createallsubdirs; Languages: en; Permissions: everyone-modify; ")));
}

// The two uninstall flags cannot both be set. The line as loaded holds both, yet only one of them
// is shown.
void TestEntryDialogs::directoryFlagsExcludeEachOther()
{
    Window w;
    // The row's exact text as loaded, so the test can check its rewritten form at the same index.
    const int line = w.Lines().indexOf(QStringLiteral("Name: {app}\\data; Flags: uninsalwaysuninstall UninsNeverUninstall"));
    w.Select({0});
    QVERIFY(OnDialog<TfrmDirectoryEdit>([&] { w.Actions().actEditFiles->trigger(); }, [](TfrmDirectoryEdit& d) {
        QCOMPARE(d.windowTitle(), QStringLiteral("Directory"));
        // Although the line also has uninsalwaysuninstall, only UninsNeverUninstall is shown
        // ticked.
        QCOMPARE(d.cbNeverUninstall->checkState(), Qt::Checked);
        QCOMPARE(d.cbAlwaysUninstall->checkState(), Qt::Unchecked);
        QCOMPARE(d.lblSelectedFlags->text(), QStringLiteral("UninsNeverUninstall"));
        // Ticking one of the two boxes unticks the other, in either direction.
        d.cbAlwaysUninstall->click();
        QCOMPARE(d.cbNeverUninstall->checkState(), Qt::Unchecked);
        d.cbNeverUninstall->click();
        QCOMPARE(d.cbAlwaysUninstall->checkState(), Qt::Unchecked);
        Ok(d);
    }));
    // Only the remaining flag is written, in its canonical spelling.
    QCOMPARE(w.Lines().at(line), QStringLiteral("Name: {app}\\data; Flags: UninsNeverUninstall; "));
}

// Create Directory opens an empty Directory dialog. The new entry is inserted after the existing
// [Dirs] entry.
void TestEntryDialogs::newDirectoryEntry()
{
    Window w;
    const QStringList before = w.Lines();
    QVERIFY(OnDialog<TfrmDirectoryEdit>([&] { w.Actions().actCreateDirectory->trigger(); }, [](TfrmDirectoryEdit& d) {
        // Box 0 is the only task, desktop. Ticking it writes its name into the Tasks field.
        d.TaskList->Boxes().at(0)->click();
        QCOMPARE(d.edtTasks->text(), QStringLiteral("desktop"));
        d.edtName->setText(QStringLiteral("{app}\\logs"));
        d.cbSetNtfsCompression->click();
        d.cbReadOnly->click();
        // A value typed only in the NT box is written with 0 for the Windows part, giving
        // MinVersion: 0,6.1.
        d.cbMinWindowsNT->setText(QStringLiteral("6.1"));
        Ok(d);
    }));
    QStringList expected = before;
    // The parameters are written in the dialog's own order: Tasks, MinVersion, Name, Flags,
    // Attribs.
    expected.insert(before.indexOf(QStringLiteral("Name: {app}\\data; Flags: uninsalwaysuninstall UninsNeverUninstall")) + 1,
                    QStringLiteral("Tasks: desktop; MinVersion: 0,6.1; Name: {app}\\logs; Flags: SetNtfsCompression; Attribs: ReadOnly; "));
    QCOMPARE(w.Lines(), expected);
}

// The two edits of a version parameter: "0" stands for an empty edit, and two empty edits are no
// parameter at all.
void TestEntryDialogs::versionFields_data()
{
    // The columns are: the parameter stored in the entry; what each box shows; what gets typed
    // into each box; and the resulting line.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("windows");
    QTest::addColumn<QString>("nt");
    QTest::addColumn<QString>("typedWindows");
    QTest::addColumn<QString>("typedNt");
    QTest::addColumn<QString>("line");
    // A version the user leaves alone is written back as it was stored.
    QTest::newRow("NT version only, untouched") << "MinVersion: 0,5.0.2195; " << "" << "5.0.2195" << "" << "5.0.2195"
                                               << "Source: s; DestDir: d; MinVersion: 0,5.0.2195; ";
    // Inno Setup 6 reads a version without a comma as the Windows NT version.
    QTest::newRow("one part is the NT version, untouched, stays one part")
        << "MinVersion: 6.1sp1; " << "" << "6.1sp1" << "" << "6.1sp1" << "Source: s; DestDir: d; MinVersion: 6.1sp1; ";
    // Zeros typed in both boxes, even with spaces around one of them, remove MinVersion from the
    // line.
    QTest::newRow("zeros typed in both remove it") << "MinVersion: 4.1,5.0; " << "4.1" << "5.0" << "0" << " 0 "
                                                   << "Source: s; DestDir: d; ";
    // With nothing stored, typing only the NT version still writes it, prefixed by 0.
    QTest::newRow("NT version typed") << "" << "" << "" << "" << "10.0" << "Source: s; DestDir: d; MinVersion: 0,10.0; ";
}

void TestEntryDialogs::versionFields()
{
    QFETCH(QString, stored);
    QFETCH(QString, windows);
    QFETCH(QString, nt);
    QFETCH(QString, typedWindows);
    QFETCH(QString, typedNt);
    QFETCH(QString, line);
    // The script has a single entry, with the stored parameter appended to it.
    Window w("[Files]\r\nSource: s; DestDir: d; " + stored.toUtf8() + "\r\n");
    w.Select({0});
    QVERIFY(OnDialog<TfrmFileEdit>([&] { w.Actions().actEditFiles->trigger(); }, [&](TfrmFileEdit& d) {
        QCOMPARE(d.cbMinWindows->text(), windows);
        QCOMPARE(d.cbMinWindowsNT->text(), nt);
        // The Windows 9x box is offered only to show or empty a version the entry holds.
        QCOMPARE(d.cbMinWindows->isEnabled(), !windows.isEmpty());
        d.cbMinWindows->setText(typedWindows);
        d.cbMinWindowsNT->setText(typedNt);
        Ok(d);
    }));
    QCOMPARE(w.Lines().value(1), line);
}

// A boolean expression in Components: is shown as text to edit, the boxes (which can only make a
// list of names) disabled and empty (a name the expression negates is not chosen): an edit
// elsewhere keeps it byte for byte, and a click can never replace it by a list. A plain list
// keeps its boxes, ticked.
void TestEntryDialogs::componentExpression_data()
{
    // expression says whether the dialog must treat the text as a boolean expression rather than a
    // list of names.
    QTest::addColumn<QString>("components");
    QTest::addColumn<bool>("expression");
    QTest::newRow("expression") << "core or (extras and not extras\\two)" << true;
    QTest::newRow("not alone") << "not extras" << true;
    QTest::newRow("list of names") << "core extras" << false;
    // Names that only contain operator words, such as notes and orders, still count as a plain
    // list.
    QTest::newRow("names holding operator words") << "notes orders" << false;
}

void TestEntryDialogs::componentExpression()
{
    QFETCH(QString, components);
    QFETCH(bool, expression);
    // The value is quoted on the line, so spaces and parentheses are loaded as one value.
    const QByteArray line = "Source: s; DestDir: d; Components: \"" + components.toUtf8() + "\"";
    // Every name that appears in any row is declared as a component, so the list rows can tick
    // their boxes.
    Window w("[Components]\r\nName: core; Description: c\r\nName: extras; Description: e\r\n"
             "Name: extras\\two; Description: t\r\nName: notes; Description: n\r\nName: orders; Description: o\r\n"
             "[Files]\r\n" + line + "\r\n");
    w.Select({0});
    QVERIFY(OnDialog<TfrmFileEdit>([&] { w.Actions().actEditFiles->trigger(); }, [&](TfrmFileEdit& d) {
        QCOMPARE(d.edtComponent->text(), components);
        QCOMPARE(d.ComponentList->HoldsExpression(), expression);
        // The expression label is shown only for an expression.
        QCOMPARE(d.ComponentList->findChild<QLabel*>(QStringLiteral("lblExpression"))->isHidden(), !expression);
        QStringList ticked;
        for (TFlagCheckBox* box : d.ComponentList->Boxes()) {
            QCOMPARE(box->isEnabled(), !expression);
            if (box->State() != psUnselected)
                ticked.append(box->text());
        }
        // A list ticks exactly the names it holds, in the order they are listed. An expression
        // ticks none.
        QCOMPARE(ticked, expression ? QStringList() : components.split(QLatin1Char(' ')));
        d.edtDestDir->setText(QStringLiteral("{app}"));
        Ok(d);
    }));
    // Only DestDir was edited, so Components comes back byte for byte, quotes included.
    QCOMPARE(w.LineOf(QStringLiteral("Source: s;")), "Source: s; DestDir: {app}; Components: \"" + components + "\"; ");
}

// A component ticked over entries whose components differ is added to each; the component only
// some of them had (its box grayed, untouched) stays with those.
void TestEntryDialogs::componentTickedOverEntriesThatDiffer()
{
    // Entry a has the component main; entry b has no Components parameter.
    Window w("[Components]\r\nName: main; Description: m\r\nName: extra; Description: e\r\n"
             "[Files]\r\nSource: a.txt; DestDir: {app}; Components: main\r\nSource: b.txt; DestDir: {app}\r\n");
    w.Select({0, 1});
    QVERIFY(OnDialog<TfrmFileEdit>([&] { w.Actions().actEditFiles->trigger(); }, [&](TfrmFileEdit& d) {
        const QList<TFlagCheckBox*> boxes = d.ComponentList->Boxes();
        QCOMPARE(boxes.size(), 2);
        // Only one of the two entries has main, so its box shows the mixed state.
        QCOMPARE(boxes[0]->State(), psBoth);
        // One click on extra selects it outright. It does not step through the mixed state first.
        boxes[1]->click();
        QCOMPARE(boxes[1]->State(), psSelected);
        QCOMPARE(boxes[0]->State(), psBoth);
        Ok(d);
    }));
    // Entry a keeps main and gains extra after it. Entry b gains only extra.
    QCOMPARE(w.LineOf(QStringLiteral("Source: a.txt;")), QStringLiteral("Source: a.txt; DestDir: {app}; Components: main extra; "));
    QCOMPARE(w.LineOf(QStringLiteral("Source: b.txt;")), QStringLiteral("Source: b.txt; DestDir: {app}; Components: extra; "));
}

// The dialog's lists of the script's languages, components, tasks and [Code] routines show the
// script as it is when the dialog opens, however little of it changed since the last one.
void TestEntryDialogs::listsFollowTheScriptBetweenOpens_data()
{
    // The lists column joins languages, components, tasks, Check items and BeforeInstall items
    // with "|"; the names within each are joined by spaces.
    QTest::addColumn<QString>("line");        // the line changed, as it stands
    QTest::addColumn<QStringList>("written"); // what takes its place
    QTest::addColumn<QString>("lists");       // every list after the change
    QTest::newRow("a component renamed") << QStringLiteral("Name: extras; Description: e")
        << QStringList{QStringLiteral("Name: more; Description: e")}
        << QStringLiteral("en de|core more|desktop|IsOk|Prepare");
    QTest::newRow("a task added") << QStringLiteral("Name: desktop; Description: Desktop")
        << QStringList{QStringLiteral("Name: desktop; Description: Desktop"), QStringLiteral("Name: quick; Description: Q")}
        << QStringLiteral("en de|core extras|desktop quick|IsOk|Prepare");
    QTest::newRow("a language removed") << QStringLiteral("Name: de; MessagesFile: compiler:German.isl") << QStringList{}
        << QStringLiteral("en|core extras|desktop|IsOk|Prepare");
    // Renaming the function changes only the Check list. The procedure Prepare is offered only for
    // BeforeInstall.
    QTest::newRow("a check function renamed") << QStringLiteral("function IsOk: Boolean;")
        << QStringList{QStringLiteral("function IsFine: Boolean;")} << QStringLiteral("en de|core extras|desktop|IsFine|Prepare");
    QTest::newRow("a procedure added") << QStringLiteral("procedure Prepare;")
        << QStringList{QStringLiteral("procedure Prepare;"), QStringLiteral("procedure Tidy;")}
        << QStringLiteral("en de|core extras|desktop|IsOk|Prepare Tidy");
    // A change in [Files] alone must leave every list as it was.
    QTest::newRow("an entry of another section changed") << QStringLiteral("Source: b.txt; DestDir: {sys}")
        << QStringList{QStringLiteral("Source: b.txt; DestDir: {app}")} << QStringLiteral("en de|core extras|desktop|IsOk|Prepare");
}

void TestEntryDialogs::listsFollowTheScriptBetweenOpens()
{
    QFETCH(QString, line);
    QFETCH(QStringList, written);
    QFETCH(QString, lists);
    // The [Code] section defines one function and one procedure, so the two combo lists each start
    // with one item.
    Window w("[Languages]\r\nName: en; MessagesFile: compiler:Default.isl\r\nName: de; MessagesFile: compiler:German.isl\r\n"
             "[Components]\r\nName: core; Description: c\r\nName: extras; Description: e\r\n"
             "[Tasks]\r\nName: desktop; Description: Desktop\r\n"
             "[Files]\r\nSource: a.txt; DestDir: {app}\r\nSource: b.txt; DestDir: {sys}\r\n"
             "[Code]\r\nfunction IsOk: Boolean;\r\nbegin\r\n  Result := True;\r\nend;\r\n"
             "procedure Prepare;\r\nbegin\r\nend;\r\n");
    // Opens the edit dialog on row 0, reads every list into one string, and rejects the dialog so
    // the script is left unchanged.
    const auto shown = [&w] {
        QString result;
        w.Select({0});
        OnDialog<TfrmFileEdit>([&] { w.Actions().actEditFiles->trigger(); }, [&](TfrmFileEdit& d) {
            QStringList parts;
            for (TCheckListPanel* panel : {d.Languages, d.ComponentList, d.TaskList}) {
                QStringList names;
                for (int i = 0; i < panel->Count(); ++i)
                    names.append(panel->Name(i));
                parts.append(names.join(QLatin1Char(' ')));
            }
            for (TKvLookupCombo* combo : {d.cbCheck, d.cbBeforeInstall}) {
                QStringList names;
                for (const TKvItem& item : combo->Items())
                    names.append(item.text);
                parts.append(names.join(QLatin1Char(' ')));
            }
            result = parts.join(QLatin1Char('|'));
            // Rejecting closes the dialog without writing anything, so only ReplaceLines below
            // alters the script.
            d.reject();
        });
        return result;
    };
    // The baseline: one dialog is opened before the change, so the second opening has to pick up
    // what changed since then.
    QCOMPARE(shown(), QStringLiteral("en de|core extras|desktop|IsOk|Prepare"));
    TInnoScript* script = w.window->SelectedScript();
    // The line is found by its exact text among the script's lines.
    const int at = int(script->Script().toStringList().indexOf(line));
    QVERIFY(at >= 0);
    TScriptLineList lines;
    for (const QString& text : written)
        lines.append(TScriptLine{text, TLineBreak::CrLf});
    // Replaces the one line at that index with the written lines, or with none for a removal,
    // without going through any dialog.
    script->ReplaceLines(at, 1, lines);
    QCOMPARE(shown(), lists);
}

// An expression typed over with a plain list: the boxes come back and tick the typed names, not
// the names the expression held.
void TestEntryDialogs::componentListTypedOverExpression()
{
    // The entry starts with an expression, so the boxes start out disabled.
    Window w("[Components]\r\nName: core; Description: c\r\nName: extras; Description: e\r\n"
             "Name: extras\\two; Description: t\r\n"
             "[Files]\r\nSource: s; DestDir: d; Components: \"core or (extras and not extras\\two)\"\r\n");
    w.Select({0});
    QVERIFY(OnDialog<TfrmFileEdit>([&] { w.Actions().actEditFiles->trigger(); }, [&](TfrmFileEdit& d) {
        // Selecting all first makes the typed keys replace the whole expression.
        d.edtComponent->selectAll();
        QTest::keyClicks(d.edtComponent, QStringLiteral("extras\\two core"));
        // Once the text is a plain list, the boxes stop treating it as an expression.
        QVERIFY(!d.ComponentList->HoldsExpression());
        QStringList ticked;
        for (TFlagCheckBox* box : d.ComponentList->Boxes()) {
            QVERIFY(box->isEnabled());
            if (box->State() != psUnselected)
                ticked.append(box->text());
        }
        // Boxes come in their list order, so core comes before extras\two even though the names
        // were typed the other way round.
        QCOMPARE(ticked, (QStringList{"core", "extras\\two"}));
        Ok(d);
    }));
    // The value is written as typed and quoted, not rebuilt from the ticked boxes.
    QCOMPARE(w.LineOf(QStringLiteral("Source: s;")), QStringLiteral("Source: s; DestDir: d; Components: \"extras\\two core\"; "));
}

// Opens the popup menu through click and chooses item from its sub-menu group, by keys as a user
// would; popups left open are closed so that a missing item fails instead of hanging.
static void chooseFromPopup(const QString& group, const QString& item, const std::function<void()>& click)
{
    // Makes the item with the given text active and returns true. When no item matches, it closes
    // the menu and returns false, so nothing is left waiting on an open popup.
    const auto activate = [](QMenu* menu, const QString& text) {
        for (QAction* action : menu->actions()) {
            if (action->text() == text) {
                menu->setActiveAction(action);
                return true;
            }
        }
        menu->close();
        return false;
    };
    // The queued call runs only once events are processed, which happens while the popup is open
    // and click() has not yet returned.
    QTimer::singleShot(0, [=] {
        auto* top = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!top || !activate(top, group))
            return;
        // Right arrow opens the submenu of the active group item.
        QTest::keyClick(top, Qt::Key_Right);
        // The submenu appears only after further events, so a second queued step looks for it.
        QTimer::singleShot(0, [=] {
            auto* sub = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            // If no new popup appeared, the top menu is closed so that click() can return and the
            // test fails instead of hanging.
            if (!sub || sub == top) {
                top->close();
                return;
            }
            if (activate(sub, item))
                QTest::keyClick(sub, Qt::Key_Return);
            else
                top->close();
        });
    });
    click();
}

void TestEntryDialogs::versionChosenFromItsMenu_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("line");
    // Each row names a drop button by its object name, the group and item to pick from its menu,
    // the field that receives the version, and the resulting line.
    QTest::newRow("only below Windows NT") << "JvSpeedButton4" << "Windows 7" << "Windows 7" << "cbOnlyBelowWindowsNT"
                                           << "Source: s; DestDir: d; OnlyBelowVersion: 0,6.1.7600; ";
    QTest::newRow("minimum Windows NT") << "JvSpeedButton5" << "Windows NT 4.0" << "Windows NT 4.0 SP6" << "cbMinWindowsNT"
                                        << "Source: s; DestDir: d; MinVersion: 0,4.0.1381sp6; ";
}

void TestEntryDialogs::versionChosenFromItsMenu()
{
    QFETCH(QString, button);
    QFETCH(QString, group);
    QFETCH(QString, item);
    QFETCH(QString, field);
    QFETCH(QString, line);
    Window w("[Files]\r\nSource: s; DestDir: d\r\n");
    w.Select({0});
    QVERIFY(OnDialog<TfrmFileEdit>([&] { w.Actions().actEditFiles->trigger(); }, [&](TfrmFileEdit& d) {
        // The button is looked up by its object name; QVERIFY fails the row if no such button
        // exists.
        auto* drop = d.findChild<QToolButton*>(button);
        QVERIFY(drop);
        chooseFromPopup(group, item, [drop] { drop->click(); });
        // The field is read after the menu has closed and the chosen item has filled it.
        const QString version = d.findChild<QLineEdit*>(field)->text();
        QVERIFY2(!version.isEmpty(), qPrintable(field));
        // The version written to the line is the same text the item put in the field.
        QVERIFY(line.contains(version));
        Ok(d);
    }));
    QCOMPARE(w.Lines().value(1), line);
}

void TestEntryDialogs::addDirectoryOptions()
{
    // Run twice: once confirming the dialog and once dismissing it.
    for (const bool confirm : {true, false}) {
        // All options start false and the wildcard starts as "unchanged", so the test can see
        // whether the dialog wrote its defaults.
        TAddDirectoryOptions options{false, false, false, QStringLiteral("unchanged")};
        bool answered = false;
        // The queued call finds the modal dialog while ExecuteAddDirectory is waiting on it.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<TfrmAddDirectory*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Add Directories"));
            (confirm ? dialog->Button2 : dialog->Button1)->click();
        });
        // The call returns whether the dialog was confirmed.
        answered = ExecuteAddDirectory({}, options);
        QCOMPARE(answered, confirm);
        // Confirming sets all three choices, and the wildcard becomes *.*. Dismissing leaves every
        // option as it was.
        QCOMPARE(options.addDirs && options.addSubDirs && options.addFiles, confirm);
        QCOMPARE(options.wildcard, confirm ? QStringLiteral("*.*") : QStringLiteral("unchanged"));
    }
}

// QTEST_MAIN creates the application and runs the slots. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestEntryDialogs)
#include "test_entry_dialogs.moc"
