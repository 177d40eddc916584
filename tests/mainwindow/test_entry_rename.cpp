// Renaming a type, component, task or language through its dialog: the entries that name it
// follow when the user agrees (whole names only, every other byte of their lines kept), in the
// same undo step as the renamed entry; a name another entry of the kind has is refused.
#include "EntryDialogFixture.h"
#include "ScriptedMessageBoxes.h"

#include "editors/BaseEdit.h"
#include "mainwindow/PageDescriptions.h"
#include "widgets/Scintilla.h"

#include <QLineEdit>
#include <QStandardPaths>
#include <QTest>

namespace {

using fixture::DialogWindow;
using fixture::OnDialog;

QByteArray Lines(std::initializer_list<const char*> lines)
{
    QByteArray text = "[Setup]\r\nAppName=x\r\n\r\n";
    for (const char* line : lines)
        text += QByteArray(line) + "\r\n";
    return text;
}

const QByteArray kComponents = Lines({
    "[Components]",
    "Name: main; Description: Main",
    "Name: main\\help; Description: Help",
    "Name: mainly; Description: Mainly",
    "[Tasks]",
    "Name: icons; Description: Icons; Components:  ( main  and not mainly ) or MAIN\\Help",
    "[Files]",
    "Source: a.txt; DestDir: {app}; Components: \"main mainly\" ; Flags: ignoreversion",
    "Source: b.txt; DestDir: {app}; Components: main/help; Tasks: main",
    "Source: c.txt; DestDir: {app}; \\",
    "  Components: main\\help or main",
    "Source: d.txt; DestDir: {app}; Components: mainly; Check: IsMain",
});

const QByteArray kComponentsRenamed = Lines({
    "[Components]",
    "Name: core; Description: Main; ",
    "Name: core\\help; Description: Help",
    "Name: mainly; Description: Mainly",
    "[Tasks]",
    "Name: icons; Description: Icons; Components:  ( core  and not mainly ) or core\\Help",
    "[Files]",
    "Source: a.txt; DestDir: {app}; Components: \"core mainly\" ; Flags: ignoreversion",
    "Source: b.txt; DestDir: {app}; Components: core/help; Tasks: main",
    "Source: c.txt; DestDir: {app}; \\",
    "  Components: core\\help or core",
    "Source: d.txt; DestDir: {app}; Components: mainly; Check: IsMain",
});

} // namespace

class TestEntryRename : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() { fixture::ClearDataFolder(); }

    void rename_data();
    void rename();
};

// page and rows: the entries edited; field: its name field; answers: to the question, when asked
// (questions: how many were; asks: texts it holds). written: the script after OK, the script as it was when OK was
// refused (refusal: the message) or the dialog kept open.
void TestEntryRename::rename_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QList<TMessageBoxes::Answer>>("answers");
    QTest::addColumn<int>("questions");
    QTest::addColumn<QStringList>("asks"); // what the question says, among other things
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QByteArray>("written");
    const int components = int(TPageId::pageComponents), types = int(TPageId::pageTypes);
    const int tasks = int(TPageId::pageTasks), languages = int(TPageId::pageLanguages);
    using A = TMessageBoxes::Answer;
    const QString name = QStringLiteral("edtName");

    QTest::newRow("component: expressions, children, quoted list, continued line, a name it begins")
        << components << QList<int>{0} << name << kComponents << "core" << QList<A>{A::Yes} << 1
        << QStringList{"5 other entries name the component \"main\" or one below it. Rename it there too, to \"core\"?"}
        << "" << kComponentsRenamed;
    QTest::newRow("component: No renames the entry alone")
        << components << QList<int>{0} << name << kComponents << "core" << QList<A>{A::No} << 1 << QStringList{} << ""
        << QByteArray(kComponents).replace("Name: main; Description: Main\r\n", "Name: core; Description: Main; \r\n");
    QTest::newRow("component: Cancel goes back to the dialog")
        << components << QList<int>{0} << name << kComponents << "core" << QList<A>{A::Cancel} << 1 << QStringList{} << "" << kComponents;
    QTest::newRow("component: a name in another case is the same name")
        << components << QList<int>{0} << name << kComponents << "MAINLY" << QList<A>{} << 0 << QStringList{}
        << "Another component is already named \"mainly\" (line 7) (names that differ only in case are one name): "
           "each component needs a name of its own."
        << kComponents;
    QTest::newRow("component: a child would take a name another has")
        << components << QList<int>{0} << name
        << Lines({"[Components]", "Name: main; Description: M", "Name: main\\help; Description: H",
                  "Name: core\\help; Description: C"})
        << "core" << QList<A>{} << 0 << QStringList{}
        << "The component \"main\\help\" below \"main\" would be named \"core\\help\", which another component "
           "already is (line 7): each component needs a name of its own."
        << Lines({"[Components]", "Name: main; Description: M", "Name: main\\help; Description: H",
                  "Name: core\\help; Description: C"});
    QTest::newRow("components: one name typed for two")
        << components << QList<int>{0, 2} << name << kComponents << "core" << QList<A>{} << 0 << QStringList{}
        << "The 2 components cannot all be named \"core\": each component needs a name of its own." << kComponents;
    QTest::newRow("component: a change of case only asks nothing")
        << components << QList<int>{0} << name << kComponents << "Main" << QList<A>{} << 0 << QStringList{} << ""
        << QByteArray(kComponents).replace("Name: main; Description: Main\r\n", "Name: Main; Description: Main; \r\n");

    const QByteArray elsewhere = Lines({
        "[Components]", "Name: main; Description: M", "[Files]",
        "Source: a; DestDir: {app}; Components: main; Check: WizardIsComponentSelected('main\\help')",
        "#define Wanted \"main\"", "[Code]",
        "function InitializeSetup: Boolean; begin WizardSelectComponents('!main,other'); Result := True; end;"});
    QTest::newRow("component: told of the preprocessor and [Code], which keep the old name")
        << components << QList<int>{0} << name << elsewhere << "core" << QList<A>{A::Yes} << 1
        << QStringList{"1 other entry names the component \"main\"",
                       "line 7: Source: a; DestDir: {app}; Components: main; Check: WizardIsComponentSelected('main\\help')",
                       "line 8: #define Wanted \"main\"", "line 10: function InitializeSetup"}
        << ""
        << QByteArray(elsewhere)
               .replace("Name: main; Description: M\r\n", "Name: core; Description: M; \r\n")
               .replace("Components: main;", "Components: core;");

    const QByteArray typesScript = Lines({
        "[Types]", "Name: full; Description: F", "Name: fullest; Description: G", "Name: custom; Description: C; Flags: iscustom",
        "[Components]", "Name: a; Description: A; Types: full  custom", "Name: b; Description: B; Types: \"fullest full\"",
        "Name: c; Description: C; Types: fullest",
    });
    QTest::newRow("type: the Types lists, not a longer name")
        << types << QList<int>{0} << name << typesScript << "complete" << QList<A>{A::Yes} << 1 << QStringList{} << ""
        << Lines({"[Types]", "Name: complete; Description: F; ", "Name: fullest; Description: G",
                  "Name: custom; Description: C; Flags: iscustom", "[Components]",
                  "Name: a; Description: A; Types: complete  custom", "Name: b; Description: B; Types: \"fullest complete\"",
                  "Name: c; Description: C; Types: fullest"});
    const QByteArray soloType = Lines({"[Types]", "Name: full; Description: F", "Name: solo; Description: S",
                                       "[Components]", "Name: a; Description: A; Types: full"});
    QTest::newRow("type: named nowhere, nothing asked")
        << types << QList<int>{1} << name << soloType << "own" << QList<A>{} << 0 << QStringList{} << ""
        << QByteArray(soloType).replace("Name: solo; Description: S\r\n", "Name: own; Description: S; \r\n");

    QTest::newRow("task: expression, child, Tasks of several sections")
        << tasks << QList<int>{0} << name
        << Lines({"[Tasks]", "Name: icons; Description: I", "Name: icons\\desktop; Description: D; Flags: exclusive",
                  "Name: iconsets; Description: S", "[Icons]",
                  "Name: {group}\\x; Filename: {app}\\x.exe; Tasks: icons\\desktop or (iconsets and not icons)",
                  "[Run]", "Filename: {app}\\x.exe; Tasks: ICONS; Components: icons"})
        << "shortcuts" << QList<A>{A::Yes} << 1 << QStringList{} << ""
        << Lines({"[Tasks]", "Name: shortcuts; Description: I; ", "Name: shortcuts\\desktop; Description: D; Flags: exclusive",
                  "Name: iconsets; Description: S", "[Icons]",
                  "Name: {group}\\x; Filename: {app}\\x.exe; Tasks: shortcuts\\desktop or (iconsets and not shortcuts)",
                  "[Run]", "Filename: {app}\\x.exe; Tasks: shortcuts; Components: icons"});
    QTest::newRow("task: another task keeps the name, its references too")
        << tasks << QList<int>{0} << name
        << Lines({"[Tasks]", "#ifdef A", "Name: icons; Description: I", "#else", "Name: icons; Description: J", "#endif",
                  "[Files]", "Source: a; DestDir: {app}; Tasks: icons"})
        << "shortcuts" << QList<A>{A::Yes} << 1
        << QStringList{"the 1 entry that names \"icons\" (another task has that name too, line 8)", "anyway?"} << ""
        << Lines({"[Tasks]", "#ifdef A", "Name: shortcuts; Description: I; ", "#else", "Name: icons; Description: J",
                  "#endif", "[Files]", "Source: a; DestDir: {app}; Tasks: icons"});
    QTest::newRow("task: told what is not changed, No keeps the dialog open")
        << tasks << QList<int>{0} << name
        << Lines({"[Tasks]", "Name: icons; Description: I", "[Files]", "Source: a; DestDir: {app}; Tasks: {#IconTasks}"})
        << "shortcuts" << QList<A>{A::No} << 1 << QStringList{"line 7: Source: a; DestDir: {app}; Tasks: {#IconTasks}", "anyway?"} << ""
        << Lines({"[Tasks]", "Name: icons; Description: I", "[Files]", "Source: a; DestDir: {app}; Tasks: {#IconTasks}"});

    const QByteArray languageScript = Lines({
        "[Languages]", "Name: en; MessagesFile: compiler:Default.isl", "Name: english2; MessagesFile: compiler:Default.isl",
        "[Files]", "Source: a; DestDir: {app}; Languages: en english2", "Source: b; DestDir: {app}; Languages: not EN",
        "[CustomMessages]", "en.Hello=Hello en", "english2.Hello=Hi", "[Messages]", "  en.WelcomeLabel1=Welcome",
        "[LangOptions]", "en.LanguageName=English",
    });
    QTest::newRow("language: Languages and the messages' language")
        << languages << QList<int>{0} << QStringLiteral("edtLanguageName") << languageScript << "eng" << QList<A>{A::Yes} << 1 << QStringList{} << ""
        << Lines({"[Languages]", "Name: eng; MessagesFile: compiler:Default.isl; ",
                  "Name: english2; MessagesFile: compiler:Default.isl", "[Files]",
                  "Source: a; DestDir: {app}; Languages: eng english2", "Source: b; DestDir: {app}; Languages: not eng",
                  "[CustomMessages]", "eng.Hello=Hello en", "english2.Hello=Hi", "[Messages]",
                  "  eng.WelcomeLabel1=Welcome", "[LangOptions]", "eng.LanguageName=English"});
    QTest::newRow("language: a name another language has")
        << languages << QList<int>{0} << QStringLiteral("edtLanguageName") << languageScript << "english2" << QList<A>{} << 0 << QStringList{}
        << "Another language is already named \"english2\" (line 6): each language needs a name of its own."
        << languageScript;
}

void TestEntryRename::rename()
{
    QFETCH(int, page);
    QFETCH(QList<int>, rows);
    QFETCH(QString, field);
    QFETCH(QByteArray, script);
    QFETCH(QString, name);
    QFETCH(QList<TMessageBoxes::Answer>, answers);
    QFETCH(int, questions);
    QFETCH(QStringList, asks);
    QFETCH(QString, refusal);
    QFETCH(QByteArray, written);
    DialogWindow w(script, TPageId(page));
    TScriptedMessageBoxes boxes;
    boxes.answers = answers;
    TInnoScript& document = *w.window->SelectedScript();
    w.Select(rows);
    const bool stays = !refusal.isEmpty() || answers.contains(TMessageBoxes::Cancel) || written == script;
    QVERIFY(OnDialog<TfrmBaseEdit>([&] { (w.Actions().*PageDescription(TPageId(page)).editCommand)->trigger(); },
                                   [&](TfrmBaseEdit& d) {
        auto* edit = d.findChild<QLineEdit*>(field);
        QVERIFY(edit);
        edit->setText(name);
        fixture::Ok(d);
        QCOMPARE(d.isVisible(), stays);
    }));
    for (const QString& text : asks)
        QVERIFY2(boxes.questions.value(0).contains(text), qPrintable(boxes.questions.value(0)));
    QCOMPARE(boxes.shown, refusal.isEmpty() ? QStringList() : QStringList{refusal});
    QVERIFY2(boxes.questions.size() == questions, qPrintable(boxes.questions.join(QStringLiteral("\n--\n"))));
    QCOMPARE(document.TextUtf8(), written);
    QCOMPARE(fixture::EditorBytes(w.window->SynEditInno), written);
    if (written == script) {
        QVERIFY(!document.Changed());
        return;
    }
    // One undo step.
    w.window->SynEditInno->undo();
    QCOMPARE(document.TextUtf8(), script);
}

QTEST_MAIN(TestEntryRename)
#include "test_entry_rename.moc"
