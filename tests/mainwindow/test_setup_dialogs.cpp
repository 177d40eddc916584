// The [Types], [Components], [Tasks] and [Languages] dialogs and the compile action dialogs,
// opened through the window's commands: new entries in store order, edits that keep what the
// dialog does not show and the line's place, several entries at once, and the input checks.
#include "EntryDialogFixture.h"
#include "ScriptedFileDialogs.h"
#include "ScriptedMessageBoxes.h"

#include "editors/CheckListPanel.h"
#include "editors/CompileActionEdit.h"
#include "editors/ComponentDetails.h"
#include "editors/FlagCheckBox.h"
#include "editors/KvLookupCombo.h"
#include "editors/LanguageEdit.h"
#include "editors/TaskDetails.h"
#include "editors/TypeDetails.h"
#include "mainwindow/PageDescriptions.h"
#include "model/CompilerRules.h"
#include "platform/WindowsPaths.h"

#include <QDir>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>

namespace {

using fixture::DialogWindow;
using fixture::Ok;
using fixture::OnDialog;

// Each line is shaped for a test below. "compact" carries an unknown parameter (Odd), "custom" an
// unknown flag, "help" both, "extra" names its types by a preprocessor expression, "quick" spells
// Unchecked in another case, and the German language's LicenseFile is an expression. Several tests
// compare whole lines against these exact texts (without the trailing "; " that rewritten lines
// get), so any change here must be repeated in their expected strings.
const QByteArray kScript =
    "[Setup]\r\nAppName=x\r\n\r\n"
    "[Languages]\r\n"
    "Name: en; MessagesFile: compiler:Default.isl\r\n"
    "Name: de; MessagesFile: compiler:Languages\\German.isl; LicenseFile: {#Lic}\r\n\r\n"
    "[Types]\r\n"
    "Name: full; Description: Full installation\r\n"
    "Name: compact; Description: Compact; Flags: iscustom; Odd: 1\r\n"
    "Name: custom; Description: Custom; Flags: iscustom unknownflag\r\n\r\n"
    "[Components]\r\n"
    "Name: main; Description: Main files; Types: full compact; Flags: fixed\r\n"
    "Name: help; Description: Help; Types: full; Flags: restart bogus; Odd: 2\r\n"
    "Name: extra; Description: Extra; Types: {#ExtraTypes}\r\n\r\n"
    "[Tasks]\r\n"
    "Name: desktop; Description: Desktop icon; GroupDescription: Icons; Flags: unchecked; Components: main\r\n"
    "Name: quick; Description: Quick launch; Flags: Unchecked checkedonce\r\n\r\n"
    "[Corvane_PreCompile]\r\n"
    "Name: C:\\Tools\\prep.cmd; Flags: cmdprompt runminimized\r\n";

// Applies the page description's first new-command member pointer to the window's actions object
// and returns that QAction. Triggering it opens the page's new-entry dialog; any further new
// commands of a page are not exercised here.
QAction* NewCommand(DialogWindow& w, TPageId page)
{
    return w.Actions().*PageDescription(page).newCommands.first();
}

// Same lookup through the page's single edit-command member pointer. The edit dialog works on
// whatever rows Select() chose beforehand.
QAction* EditCommand(DialogWindow& w, TPageId page)
{
    return w.Actions().*PageDescription(page).editCommand;
}

// A compiler folder with the language files the language dialog offers.
struct CompilerFolder {
    // Writes four files, each with a "[Messages]" body. The .txt file is one the language dialog
    // must leave out (newLanguage expects only the three .isl files). The settings point
    // compiler_dir at the folder with a trailing slash. They must be written before the window is
    // built, which is why newLanguage makes this object first.
    CompilerFolder()
    {
        for (const char* name : {"Default.isl", "Languages/German.isl", "Languages/french.isl", "Languages/notes.txt"})
            fixture::WriteFile(dir.filePath(QString::fromLatin1(name)), "[Messages]\r\n");
        fixture::WriteSettings(QStringLiteral("compiler_dir=%1/\r\n").arg(dir.path()));
    }
    // Removed with its contents when the object is destroyed, so the object has to outlive the
    // window that browses it.
    QTemporaryDir dir;
};

} // namespace

class TestSetupDialogs : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Test mode sends QStandardPaths to test locations, so the settings the tests write never land
    // in the user's real ones.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // Runs before each test, so settings written by WriteSettings in one test do not reach the
    // next.
    void init() { fixture::ClearDataFolder(); }

    void inputChecks_data();
    void inputChecks();
    void newType();
    void typeFlag_data();
    void typeFlag();
    void newComponent();
    void manyTypes();
    void componentsTogether();
    void newTask();
    void tasksTogether();
    void newLanguage();
    void languageEditKeepsItsPlace();
    void newCompileAction_data();
    void newCompileAction();
    void compileActionFlags();
    void screenshots();
};

// The first problem shown for what was typed into a new entry's fields (object name=text); an
// empty message: OK closes the dialog.
void TestSetupDialogs::inputChecks_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("message");
    // The page goes into the table as an int because the column is declared as int; inputChecks
    // turns it back into a TPageId.
    const int types = int(TPageId::pageTypes), components = int(TPageId::pageComponents);
    const int tasks = int(TPageId::pageTasks), languages = int(TPageId::pageLanguages);
    const int pre = int(TPageId::pagePreCompile), post = int(TPageId::pagePostCompile);
    QTest::newRow("type: nothing") << types << QStringList{} << "Please enter a Type \"Name\" value";
    // A name of blanks only counts as no name and gets the same message as an empty field.
    QTest::newRow("type: blank name") << types << QStringList{"edtName=  ", "edtDescription=d"}
                                      << "Please enter a Type \"Name\" value";
    QTest::newRow("type: no description") << types << QStringList{"edtName=t"} << "Please enter a Type \"Description\" value";
    QTest::newRow("type: complete") << types << QStringList{"edtName=t", "edtDescription=d"} << "";
    QTest::newRow("component: nothing") << components << QStringList{} << "Please enter a component \"Name\" value";
    QTest::newRow("component: no description") << components << QStringList{"edtName=c"}
                                               << "Please enter a component \"Description\" value";
    QTest::newRow("task: no description") << tasks << QStringList{"edtName=t"}
                                          << "Please enter a component \"Description\" value";
    QTest::newRow("task: nothing") << tasks << QStringList{} << "Please enter a component \"Name\" value";
    QTest::newRow("language: nothing") << languages << QStringList{} << "You must enter a language name";
    QTest::newRow("language: no messages file") << languages << QStringList{"edtLanguageName=fr"}
                                                << "You must enter a messages file";
    // A parameter alone does not make a compile action: the program is still asked for first.
    QTest::newRow("pre-compile: no program") << pre << QStringList{"edtParameters=/x"} << "Please enter a \"Filename\" value";
    QTest::newRow("post-compile: no program") << post << QStringList{} << "Please enter a \"Filename\" value";

    // Values the compiler would refuse are refused here, with the compiler's rule.
    using compiler_rules::TNameKind;
    // The expected text comes from the same rule functions the dialogs use, so these rows follow
    // any change in wording there.
    const auto name = [](TNameKind kind, const char* text) { return compiler_rules::NameProblem(kind, QString::fromUtf8(text)); };
    QTest::newRow("type: name with ;") << types << QStringList{"edtName=a;b", "edtDescription=d"} << name(TNameKind::Type, "a;b");
    // A dash is allowed, so the entry is accepted and the dialog closes.
    QTest::newRow("type: name with a dash") << types << QStringList{"edtName=a-b", "edtDescription=d"} << "";
    QTest::newRow("component: name with a blank") << components << QStringList{"edtName=main files", "edtDescription=d"}
                                                   << name(TNameKind::Component, "main files");
    // A backslash places a component below another; it passes the name rule.
    QTest::newRow("component: name below another") << components << QStringList{"edtName=main\\help", "edtDescription=d"} << "";
    // The byte-count message names the field by its label, here "Extra disk space required".
    QTest::newRow("component: extra space negative")
        << components << QStringList{"edtName=c", "edtDescription=d", "edtDiskSpace=-1"}
        << compiler_rules::ByteCountProblem(QStringLiteral("-1"), QStringLiteral("Extra disk space required"));
    QTest::newRow("task: name with =") << tasks << QStringList{"edtName=a=b", "edtDescription=d"} << name(TNameKind::Task, "a=b");
    QTest::newRow("language: name with a quote") << languages << QStringList{"edtLanguageName=p\"t", "edtMessagesFile=compiler:Default.isl"}
                                                 << name(TNameKind::Language, "p\"t");
    QTest::newRow("type: Windows NT version with a blank")
        << types << QStringList{"edtName=t", "edtDescription=d", "cbMinWindowsNT=6.1 sp1"}
        << compiler_rules::VersionNumberProblem(QStringLiteral("6.1 sp1"), QStringLiteral("Min Windows version, Windows NT"));
    QTest::newRow("component: only below version too large")
        << components << QStringList{"edtName=c", "edtDescription=d", "cbOnlyBelowWindowsNT=6.100"}
        << compiler_rules::VersionNumberProblem(QStringLiteral("6.100"), QStringLiteral("Only below version, Windows NT"));
    // "6.1sp1" without a blank and the three-part "10.0.22000" both pass. Compare the refused "6.1
    // sp1" and "6.100" rows above.
    QTest::newRow("task: versions the compiler reads")
        << tasks << QStringList{"edtName=t", "edtDescription=d", "cbMinWindowsNT=6.1sp1", "cbOnlyBelowWindowsNT=10.0.22000"} << "";
    // The registry dialog also derives from TfrmBaseEdit with QLineEdit fields, so the same driver
    // fills it.
    const int registry = int(TPageId::pageRegistry);
    QTest::newRow("registry: dword of text")
        << registry << QStringList{"edtRoot=HKCU", "edtSubkey=Software\\x", "edtValueType=dword", "edtValueData=ten"}
        << compiler_rules::RegistryNumberProblem(QStringLiteral("dword"), QStringLiteral("ten"));
    QTest::newRow("registry: dword in hexadecimal")
        << registry << QStringList{"edtRoot=HKCU", "edtSubkey=Software\\x", "edtValueType=dword", "edtValueData=$1F"} << "";
    QTest::newRow("registry: negative qword")
        << registry << QStringList{"edtRoot=HKCU", "edtSubkey=Software\\x", "edtValueType=qword", "edtValueData=-1"}
        << compiler_rules::RegistryNumberProblem(QStringLiteral("qword"), QStringLiteral("-1"));
}

void TestSetupDialogs::inputChecks()
{
    QFETCH(int, page);
    QFETCH(QStringList, fields);
    QFETCH(QString, message);
    DialogWindow w(kScript, TPageId(page));
    // Collects the text of each message box in shown instead of displaying it, so no box blocks
    // the test.
    TScriptedMessageBoxes boxes;
    const QStringList before = w.Lines();
    QVERIFY(OnDialog<TfrmBaseEdit>([&] { NewCommand(w, TPageId(page))->trigger(); }, [&](TfrmBaseEdit& d) {
        for (const QString& field : fields) {
            // The object name is what comes before the first "=", and the text is everything after
            // it. For example, "edtName=a=b" sets edtName to "a=b".
            auto* edit = d.findChild<QLineEdit*>(field.section(QLatin1Char('='), 0, 0));
            QVERIFY2(edit, qPrintable(field));
            edit->setText(field.section(QLatin1Char('='), 1));
        }
        Ok(d);
        // A refused entry leaves the dialog open after OK; an accepted one closes it.
        QCOMPARE(d.isVisible(), !message.isEmpty());
    }));
    // Only the first problem is reported: exactly one box for a refused entry, none for an
    // accepted one.
    QCOMPARE(boxes.shown, message.isEmpty() ? QStringList() : QStringList{message});
    // A refused entry adds nothing; an accepted one its line (and its section's header when new).
    if (message.isEmpty())
        QVERIFY(w.Lines().size() > before.size());
    else
        QCOMPARE(w.Lines(), before);
}

void TestSetupDialogs::newType()
{
    DialogWindow w(kScript, TPageId::pageTypes);
    QVERIFY(OnDialog<TfrmTypeDetails>([&] { NewCommand(w, TPageId::pageTypes)->trigger(); }, [](TfrmTypeDetails& d) {
        QCOMPARE(d.windowTitle(), QStringLiteral("Type"));
        QCOMPARE(d.lblMainTitle->text(), QStringLiteral("Type Details"));
        QCOMPARE(d.PageControl2->tabText(0), QStringLiteral("Type"));
        // On the Types page the BeforeInstall and AfterInstall fields are disabled, while Check
        // stays usable.
        QVERIFY(!d.cbBeforeInstall->isEnabled());
        QVERIFY(!d.cbAfterInstall->isEnabled());
        QVERIFY(d.cbCheck->isEnabled());
        // One box for each entry in the script's [Languages] section, en and de.
        QCOMPARE(d.Languages->Count(), 2);
        d.edtName->setText(QStringLiteral("server"));
        d.edtDescription->setText(QStringLiteral("Server installation"));
        d.cbIsCustom->click();
        d.cbMinWindowsNT->setText(QStringLiteral("6.1"));
        // Box 1 is "de", the second language in the script.
        d.Languages->Boxes().at(1)->click();
        Ok(d);
    }));
    // The new type goes after the last [Types] line. The description is quoted because it has a
    // blank, the flag takes the dialog's spelling "IsCustom", and the Windows NT minimum is
    // written after "0,".
    QCOMPARE(w.LineAfter(QStringLiteral("Name: custom; Description: Custom; Flags: iscustom unknownflag")),
             QStringLiteral("Name: server; Description: \"Server installation\"; Flags: IsCustom; MinVersion: 0,6.1; "
                            "Languages: de; "));
}

// "Is Custom" over the selected types: what it shows, a click (0: none), and the lines after OK.
void TestSetupDialogs::typeFlag_data()
{
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<QStringList>("written");
    // Indexes of the three [Types] lines in kScript, which Select() takes as row numbers.
    enum { Full, Compact, Custom };
    QTest::newRow("iscustom, untouched") << QList<int>{Compact} << int(Qt::Checked) << 0
                                         << QStringList{"Name: compact; Description: Compact; Flags: iscustom; Odd: 1"};
    // Unchecking drops the Flags parameter but keeps the unknown Odd parameter. A rewritten line
    // ends in "; ".
    QTest::newRow("iscustom, unchecked") << QList<int>{Compact} << int(Qt::Checked) << 1
                                         << QStringList{"Name: compact; Description: Compact; Odd: 1; "};
    // Only compact has iscustom, so the box loads grayed. Untouched, both lines keep their exact
    // bytes.
    QTest::newRow("one of two, untouched") << QList<int>{Full, Compact} << int(Qt::PartiallyChecked) << 0
                                           << QStringList{"Name: full; Description: Full installation",
                                                          "Name: compact; Description: Compact; Flags: iscustom; Odd: 1"};
    // Three clicks go from grayed round to grayed again, so neither line is rewritten.
    QTest::newRow("one of two, round to grayed") << QList<int>{Full, Compact} << int(Qt::PartiallyChecked) << 3
                                                 << QStringList{"Name: full; Description: Full installation",
                                                                "Name: compact; Description: Compact; Flags: iscustom; Odd: 1"};
    // One click from grayed checks the box and adds the flag to full. Compact already has it, so
    // its line stays as it was.
    QTest::newRow("one of two, checked") << QList<int>{Full, Compact} << int(Qt::PartiallyChecked) << 1
                                         << QStringList{"Name: full; Description: Full installation; Flags: IsCustom; ",
                                                        "Name: compact; Description: Compact; Flags: iscustom; Odd: 1"};
    QTest::newRow("unknown flag beside it, untouched") << QList<int>{Custom} << int(Qt::Checked) << 0
                                                       << QStringList{"Name: custom; Description: Custom; Flags: iscustom unknownflag"};
    QTest::newRow("unknown flag beside it, unchecked") << QList<int>{Custom} << int(Qt::Checked) << 1
                                                       << QStringList{"Name: custom; Description: Custom; Flags: unknownflag; "};
}

void TestSetupDialogs::typeFlag()
{
    QFETCH(QList<int>, rows);
    QFETCH(int, shown);
    QFETCH(int, clicks);
    QFETCH(QStringList, written);
    DialogWindow w(kScript, TPageId::pageTypes);
    w.Select(rows);
    QVERIFY(OnDialog<TfrmTypeDetails>([&] { EditCommand(w, TPageId::pageTypes)->trigger(); }, [&](TfrmTypeDetails& d) {
        QCOMPARE(int(d.cbIsCustom->checkState()), shown);
        for (int i = 0; i < clicks; ++i)
            d.cbIsCustom->click();
        Ok(d);
        QVERIFY(!d.isVisible());
    }));
    const QStringList lines = w.Lines();
    // On failure the message shows the missing line above the whole script.
    for (const QString& line : written)
        QVERIFY2(lines.contains(line), qPrintable(line + QStringLiteral("\n--- not in ---\n") + lines.join('\n')));
    // Each entry keeps its line's place.
    QCOMPARE(lines.indexOf(QStringLiteral("[Types]")) + 1, lines.indexOf(QRegularExpression(QStringLiteral("Name: full.*"))));
}

void TestSetupDialogs::newComponent()
{
    DialogWindow w(kScript, TPageId::pageComponents);
    QVERIFY(OnDialog<TfrmComponentDetails>([&] { NewCommand(w, TPageId::pageComponents)->trigger(); },
                                           [](TfrmComponentDetails& d) {
        QCOMPARE(d.lblSubTitle->text(), QStringLiteral("Add/Edit Component Details..."));
        QVERIFY(!d.cbBeforeInstall->isEnabled());
        // One box per [Types] entry, in script order (full, compact, custom).
        QCOMPARE(d.TypeList->Count(), 3);
        QCOMPARE(d.TypeList->Name(1), QStringLiteral("compact"));
        d.edtName->setText(QStringLiteral("docs"));
        d.edtDescription->setText(QStringLiteral("Documentation"));
        d.edtDiskSpace->setText(QStringLiteral("1024"));
        d.Flags().Named(QStringLiteral("cbCheckableAlone"))->click();
        d.Flags().Named(QStringLiteral("cbRestart"))->click();
        d.TypeList->Boxes().at(0)->click();
        d.TypeList->Boxes().at(1)->click();
        d.cbCheck->setText(QStringLiteral("WantDocs"));
        Ok(d);
    }));
    // The written order is "restart checkablealone" although the boxes were clicked the other way
    // round, so the order does not follow the clicks. The disk space goes into
    // ExtraDiskSpaceRequired, and the description needs no quotes because it has no blank.
    QCOMPARE(w.LineAfter(QStringLiteral("Name: extra; Description: Extra; Types: {#ExtraTypes}")),
             QStringLiteral("Name: docs; Description: Documentation; ExtraDiskSpaceRequired: 1024; "
                            "Flags: restart checkablealone; Types: full compact; Check: WantDocs; "));
}

// A script with hundreds of types: the boxes are made as they scroll into view, and each one
// made late still stands for its type.
void TestSetupDialogs::manyTypes()
{
    QByteArray script = "[Setup]\r\nAppName=x\r\n\r\n[Types]\r\n";
    for (int i = 0; i < 400; ++i)
        script += "Name: t" + QByteArray::number(i) + "; Description: T\r\n";
    // The script has no [Components] section, so the new entry also brings the section header,
    // added at the end.
    DialogWindow w(script, TPageId::pageComponents);
    QVERIFY(OnDialog<TfrmComponentDetails>([&] { NewCommand(w, TPageId::pageComponents)->trigger(); },
                                           [](TfrmComponentDetails& d) {
        QCOMPARE(d.TypeList->Count(), 400);
        const qsizetype made = d.TypeList->findChildren<TFlagCheckBox*>().size();
        // Only the boxes near the visible area exist at first; a count of 400 here would mean
        // every box was made up front.
        QVERIFY2(made > 0 && made < 50, qPrintable(QString::number(made)));
        auto* scroll = d.TypeList->findChild<QScrollArea*>(QStringLiteral("sbTypes"));
        // Scrolling to the bottom makes the boxes for the last types. The search below runs after
        // it, so it finds the box made late.
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        TFlagCheckBox* last = nullptr;
        for (TFlagCheckBox* box : d.TypeList->findChildren<TFlagCheckBox*>())
            if (box->text() == QLatin1String("t399"))
                last = box;
        QVERIFY(last);
        QVERIFY(last->isVisible());
        last->click();
        d.edtName->setText(QStringLiteral("c"));
        d.edtDescription->setText(QStringLiteral("C"));
        Ok(d);
    }));
    // The new section is the last in the script, so its only line is the script's last line.
    // Clicking the late box wrote t399, its own type.
    QCOMPARE(w.Lines().last(), QStringLiteral("Name: c; Description: C; Types: t399; "));
}

void TestSetupDialogs::componentsTogether()
{
    DialogWindow w(kScript, TPageId::pageComponents);
    const QString main = QStringLiteral("Name: main; Description: Main files; Types: full compact; Flags: fixed");
    const QString help = QStringLiteral("Name: help; Description: Help; Types: full; Flags: restart bogus; Odd: 2");
    // Rows 0 and 1 are main and help.
    w.Select({0, 1});
    // Untouched: both lines keep their bytes.
    QVERIFY(OnDialog<TfrmComponentDetails>([&] { EditCommand(w, TPageId::pageComponents)->trigger(); },
                                           [](TfrmComponentDetails& d) {
        // The two names differ, so the name field is left empty.
        QCOMPARE(d.edtName->text(), QString());
        // Full is in both components (selected), compact only in main (both states), and custom in
        // neither (unselected).
        QCOMPARE(d.TypeList->State(0), psSelected);
        QCOMPARE(d.TypeList->State(1), psBoth);
        QCOMPARE(d.TypeList->State(2), psUnselected);
        TFlagCheckBox* fixed = d.Flags().Named(QStringLiteral("cbFixed"));
        // Grayed because only main has fixed.
        QCOMPARE(fixed->checkState(), Qt::PartiallyChecked);
        // A flag loaded grayed goes round back to grayed.
        fixed->click();
        fixed->click();
        fixed->click();
        QCOMPARE(fixed->checkState(), Qt::PartiallyChecked);
        Ok(d);
    }));
    // Both lines are compared with their original text, without the trailing "; " a rewrite adds,
    // so untouched lines were not rewritten.
    QVERIFY(w.Lines().contains(main));
    QVERIFY(w.Lines().contains(help));
    // A grayed type and flag set on both; the unknown flag and parameter stay.
    w.Select({0, 1});
    QVERIFY(OnDialog<TfrmComponentDetails>([&] { EditCommand(w, TPageId::pageComponents)->trigger(); },
                                           [](TfrmComponentDetails& d) {
        // Box 1 is compact, which was in both states; one click sets it on both components. The
        // fixed click goes from grayed to checked in the same way.
        d.TypeList->Boxes().at(1)->click();
        d.Flags().Named(QStringLiteral("cbFixed"))->click();
        Ok(d);
    }));
    // Main already had compact and fixed, so its line keeps its bytes.
    QVERIFY(w.Lines().contains(main));
    // Help gets compact after full and fixed after its unknown flag bogus, and keeps the unknown
    // Odd parameter.
    QVERIFY(w.Lines().contains(
        QStringLiteral("Name: help; Description: Help; Types: full compact; Flags: restart bogus fixed; Odd: 2; ")));
    // Types written as an expression are no type box's: shown unchecked, and kept.
    w.Select({2});
    QVERIFY(OnDialog<TfrmComponentDetails>([&] { EditCommand(w, TPageId::pageComponents)->trigger(); },
                                           [](TfrmComponentDetails& d) {
        // The expression {#ExtraTypes} matches no type name, so even full's box is unchecked.
        QCOMPARE(d.TypeList->State(0), psUnselected);
        d.edtDescription->setText(QStringLiteral("Extra files"));
        Ok(d);
    }));
    QVERIFY(w.Lines().contains(QStringLiteral("Name: extra; Description: \"Extra files\"; Types: {#ExtraTypes}; ")));
}

void TestSetupDialogs::newTask()
{
    DialogWindow w(kScript, TPageId::pageTasks);
    QVERIFY(OnDialog<TfrmTaskDetails>([&] { NewCommand(w, TPageId::pageTasks)->trigger(); }, [](TfrmTaskDetails& d) {
        QCOMPARE(d.windowTitle(), QStringLiteral("Task"));
        QCOMPARE(d.PageControl2->tabText(0), QStringLiteral("Task"));
        // One box per [Components] entry: main, help and extra.
        QCOMPARE(d.ComponentList->Count(), 3);
        d.ComponentList->Boxes().at(0)->click();
        d.ComponentList->Boxes().at(2)->click();
        // The field follows the checked boxes in list order: box 0 is main, box 2 is extra.
        QCOMPARE(d.edtComponent->text(), QStringLiteral("main extra"));
        d.edtName->setText(QStringLiteral("startmenu"));
        d.edtDescription->setText(QStringLiteral("Start menu entry"));
        d.edtGroupDescription->setText(QStringLiteral("Icons"));
        d.Flags().Named(QStringLiteral("cbCheckedOnce"))->click();
        d.Flags().Named(QStringLiteral("cbExclusive"))->click();
        // Box 0 is "en".
        d.Languages->Boxes().at(0)->click();
        Ok(d);
    }));
    // A new task line puts Components and Languages before Name. Components and Description are
    // quoted because they hold blanks. The flags come out as "exclusive checkedonce" although they
    // were clicked the other way round.
    QCOMPARE(w.LineAfter(QStringLiteral("Name: quick; Description: Quick launch; Flags: Unchecked checkedonce")),
             QStringLiteral("Components: \"main extra\"; Languages: en; Name: startmenu; Description: \"Start menu entry\"; "
                            "GroupDescription: Icons; Flags: exclusive checkedonce; "));
}

void TestSetupDialogs::tasksTogether()
{
    DialogWindow w(kScript, TPageId::pageTasks);
    // Text of the whole script, to prove that OK with nothing changed writes nothing.
    const QString before = w.window->SelectedScript()->Text();
    w.Select({0, 1});
    QVERIFY(OnDialog<TfrmTaskDetails>([&] { EditCommand(w, TPageId::pageTasks)->trigger(); }, [](TfrmTaskDetails& d) {
        // A flag written in another case is the same flag.
        QCOMPARE(d.Flags().Named(QStringLiteral("cbUnchecked"))->checkState(), Qt::Checked);
        // Only quick has checkedonce, so the box is grayed.
        QCOMPARE(d.Flags().Named(QStringLiteral("cbCheckedOnce"))->checkState(), Qt::PartiallyChecked);
        QCOMPARE(d.edtDescription->text(), QString());
        // The descriptions differ, so the field is empty and a placeholder says so.
        QVERIFY(!d.edtDescription->placeholderText().isEmpty());
        // Only desktop lists main, so the box is in both states.
        QCOMPARE(d.ComponentList->State(0), psBoth);
        Ok(d);
        QVERIFY(!d.isVisible());
    }));
    QCOMPARE(w.window->SelectedScript()->Text(), before);
    // One task edited: its line keeps its place and what the dialog does not change.
    w.Select({0});
    QVERIFY(OnDialog<TfrmTaskDetails>([&] { EditCommand(w, TPageId::pageTasks)->trigger(); }, [](TfrmTaskDetails& d) {
        // A single task's Components value is shown as written.
        QCOMPARE(d.edtComponent->text(), QStringLiteral("main"));
        d.edtGroupDescription->setText(QStringLiteral("Shortcuts"));
        d.Flags().Named(QStringLiteral("cbUnchecked"))->click();
        Ok(d);
    }));
    // Unchecking the only flag drops the Flags parameter. The new GroupDescription stays in its
    // place, Components keeps its value, and the line still comes right after the header.
    QCOMPARE(w.LineAfter(QStringLiteral("[Tasks]")),
             QStringLiteral("Name: desktop; Description: Desktop icon; GroupDescription: Shortcuts; Components: main; "));
}

void TestSetupDialogs::newLanguage()
{
    CompilerFolder compiler;
    DialogWindow w(kScript, TPageId::pageLanguages);
    // Answers the file dialogs in order: the first browse (messages file) gets french.isl, the
    // second (license file) gets license.txt beside the script.
    TScriptedFileDialogs files;
    files.answers = {compiler.dir.filePath(QStringLiteral("Languages/french.isl")), w.dir.filePath(QStringLiteral("license.txt"))};
    QVERIFY(OnDialog<TfrmLanguageEdit>([&] { NewCommand(w, TPageId::pageLanguages)->trigger(); }, [&](TfrmLanguageEdit& d) {
        QCOMPARE(d.lblSubTitle->text(), QStringLiteral("Add/edit specific language details"));
        QCOMPARE(d.PageControl2->count(), 1);
        // The compiler folder's language files, as a script names them.
        QVERIFY(d.edtMessagesFile->Items().isEmpty());
        // Emitting the drop-down signal by hand fills the list without opening it.
        Q_EMIT d.edtMessagesFile->OnDropDown();
        QStringList offered;
        for (const TKvItem& item : d.edtMessagesFile->Items())
            offered.append(item.text);
        // Only .isl files are offered, notes.txt is not. They are written in the script's
        // "compiler:" form with backslashes. The order puts "french" before "German", so the sort
        // ignores case.
        QCOMPARE(offered, (QStringList{"compiler:Default.isl", "compiler:Languages\\french.isl",
                                       "compiler:Languages\\German.isl"}));
        d.edtLanguageName->setText(QStringLiteral("fr"));
        d.BrowseButtons.at(0)->click();
        // A file chosen inside the compiler folder is written as a "compiler:" path.
        QCOMPARE(d.edtMessagesFile->text(), QStringLiteral("compiler:Languages\\french.isl"));
        d.BrowseButtons.at(1)->click();
        Ok(d);
    }));
    // The messages-file dialog opened in the compiler folder's Languages subfolder, the one
    // holding German.isl.
    QCOMPARE(files.folders.value(0), compiler.dir.path() + QStringLiteral("/Languages"));
    // Two lines before [Types] is the line after "de", ahead of the blank line, so the new
    // language ends its section. The license file beside the script is written relative to it.
    QCOMPARE(w.LineAfter(QStringLiteral("[Types]"), -2),
             QStringLiteral("Name: fr; MessagesFile: compiler:Languages\\french.isl; LicenseFile: license.txt; "));
}

void TestSetupDialogs::languageEditKeepsItsPlace()
{
    DialogWindow w(kScript, TPageId::pageLanguages);
    // Row 1 is de.
    w.Select({1});
    QVERIFY(OnDialog<TfrmLanguageEdit>([&] { EditCommand(w, TPageId::pageLanguages)->trigger(); }, [](TfrmLanguageEdit& d) {
        // An expression value is shown as written.
        QCOMPARE(d.edtLicenseFile->text(), QStringLiteral("{#Lic}"));
        d.edtInnoBeforeFile->setText(QStringLiteral("before.txt"));
        Ok(d);
    }));
    // The line stays as the second after the header, keeps the LicenseFile expression, and gets
    // InfoBeforeFile appended.
    QCOMPARE(w.LineAfter(QStringLiteral("[Languages]"), 2),
             QStringLiteral("Name: de; MessagesFile: compiler:Languages\\German.isl; LicenseFile: {#Lic}; "
                            "InfoBeforeFile: before.txt; "));
    // Two languages: names and files differ, so OK asks for a common name only once it is typed.
    w.Select({0, 1});
    const QString before = w.window->SelectedScript()->Text();
    QVERIFY(OnDialog<TfrmLanguageEdit>([&] { EditCommand(w, TPageId::pageLanguages)->trigger(); }, [](TfrmLanguageEdit& d) {
        // en and de have different names, so the field is empty.
        QCOMPARE(d.edtLanguageName->text(), QString());
        Ok(d);
        QVERIFY(!d.isVisible());
    }));
    // Nothing was typed into the empty field, so OK neither asked nor changed the script.
    QCOMPARE(w.window->SelectedScript()->Text(), before);
}

void TestSetupDialogs::newCompileAction_data()
{
    QTest::addColumn<bool>("post");
    QTest::newRow("pre-compile") << false;
    QTest::newRow("post-compile") << true;
}

void TestSetupDialogs::newCompileAction()
{
    QFETCH(bool, post);
    const TPageId page = post ? TPageId::pagePostCompile : TPageId::pagePreCompile;
    DialogWindow w(kScript, page);
    TScriptedFileDialogs files;
    files.answers = {w.dir.filePath(QStringLiteral("sign tool.cmd"))};
    // Both pages open the same base dialog class; only its main title differs.
    QVERIFY(OnDialog<TfrmBaseCompileAction>([&] { NewCommand(w, page)->trigger(); }, [&](TfrmBaseCompileAction& d) {
        QCOMPARE(d.windowTitle(), QStringLiteral("Compile Action"));
        QCOMPARE(d.lblMainTitle->text(), post ? QStringLiteral("Post Compile Action") : QStringLiteral("Pre-Compile Action"));
        d.edtFilename->setText(QStringLiteral("C:\\Tools\\sign.cmd"));
        d.Flags().Named(QStringLiteral("cbAbortOnError"))->click();
        Ok(d);
    }));
    // The flag is written in the dialog's spelling, "AbortOnError".
    QVERIFY(w.Lines().contains(QStringLiteral("Name: C:\\Tools\\sign.cmd; Flags: AbortOnError; ")));
    // The browse button puts in a program beside the script relative to it (the run starts there).
    QVERIFY(OnDialog<TfrmBaseCompileAction>([&] { NewCommand(w, page)->trigger(); }, [&](TfrmBaseCompileAction& d) {
        // Takes the one scripted answer, "sign tool.cmd" in the script's folder.
        d.btnFilename->click();
        d.edtParameters->setText(QStringLiteral("-v"));
        for (const char* name : {"cbCommandPrompt", "cbRunMinimized"})
            d.Flags().Named(QString::fromLatin1(name))->click();
        Ok(d);
    }));
    const QString program = QStringLiteral("sign tool.cmd");
    // The program is quoted because it has a blank. The flags are written RunMinimized before
    // CmdPrompt, whatever order they were clicked in.
    QVERIFY2(w.Lines().contains(QStringLiteral("Name: \"%1\"; Parameters: -v; Flags: RunMinimized CmdPrompt; ").arg(program)),
             qPrintable(w.Lines().join('\n')));
    const QStringList lines = w.Lines();
    const QString header = post ? QStringLiteral("[Corvane_PostCompile]") : QStringLiteral("[Corvane_PreCompile]");
    // kScript has only the pre-compile section, so the post-compile row also shows the section
    // header being created.
    QVERIFY(lines.indexOf(header) >= 0);
}

void TestSetupDialogs::compileActionFlags()
{
    DialogWindow w(kScript, TPageId::pagePreCompile);
    const QString before = w.window->SelectedScript()->Text();
    w.Select({0});
    QVERIFY(OnDialog<TfrmPreCompileAction>([&] { EditCommand(w, TPageId::pagePreCompile)->trigger(); },
                                           [](TfrmPreCompileAction& d) {
        // The program comes back as written, with its backslashes.
        QCOMPARE(d.edtFilename->text(), QStringLiteral("C:\\Tools\\prep.cmd"));
        // The lowercase "cmdprompt" and "runminimized" in the script are read as the dialog's
        // flags.
        QCOMPARE(d.Flags().Named(QStringLiteral("cbCommandPrompt"))->checkState(), Qt::Checked);
        QCOMPARE(d.Flags().Named(QStringLiteral("cbRunMinimized"))->checkState(), Qt::Checked);
        QCOMPARE(d.Flags().Named(QStringLiteral("cbAbortOnError"))->checkState(), Qt::Unchecked);
        Ok(d);
    }));
    // OK without a change leaves the script text as it was.
    QCOMPARE(w.window->SelectedScript()->Text(), before);
    w.Select({0});
    QVERIFY(OnDialog<TfrmPreCompileAction>([&] { EditCommand(w, TPageId::pagePreCompile)->trigger(); },
                                           [](TfrmPreCompileAction& d) {
        d.Flags().Named(QStringLiteral("cbRunMinimized"))->click();
        d.Flags().Named(QStringLiteral("cbAbortOnError"))->click();
        Ok(d);
    }));
    // The kept flag keeps its lowercase spelling, the removed one is gone, and the added one is
    // written in the dialog's spelling.
    QVERIFY(w.Lines().contains(QStringLiteral("Name: C:\\Tools\\prep.cmd; Flags: cmdprompt AbortOnError; ")));
}

void TestSetupDialogs::screenshots()
{
    const QString folder = qEnvironmentVariable("CORVANE_SCREENSHOTS");
    // Runs only when the variable names a folder; otherwise the test is skipped.
    if (folder.isEmpty())
        QSKIP("Set CORVANE_SCREENSHOTS to a folder to take screenshots");
    DialogWindow w(kScript, TPageId::pageTypes);
    for (TPageId page : {TPageId::pageTypes, TPageId::pageComponents, TPageId::pageTasks, TPageId::pageLanguages,
                         TPageId::pagePreCompile}) {
        // Switches to the page before selecting, so Select({0}) picks that page's first entry.
        w.ShowPage(page);
        w.Select({0});
        QVERIFY(OnDialog<TfrmBaseEdit>([&] { EditCommand(w, page)->trigger(); }, [&](TfrmBaseEdit& d) {
            for (int tab = 0; tab < d.PageControl2->count(); ++tab) {
                d.PageControl2->setCurrentIndex(tab);
                // Lets the newly shown tab paint before it is grabbed.
                QCoreApplication::processEvents();
                // File names take the form "<dialog object name>-<tab index>.png", one per tab.
                QVERIFY(d.grab().save(QStringLiteral("%1/%2-%3.png").arg(folder, d.objectName()).arg(tab)));
            }
        }));
    }
}

QTEST_MAIN(TestSetupDialogs)
#include "test_setup_dialogs.moc"
