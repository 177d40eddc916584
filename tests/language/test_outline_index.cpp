// The section headers and routine declarations that the lists beside the editors show, and the
// [Code] functions and procedures offered to the edit dialogs.
#include "language/OutlineIndex.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

// Splits at '\n' only, so a text ending in a newline would gain an empty last line; the fixtures
// here have no final newline.
QStringList Lines(const char* text)
{
    return QString::fromUtf8(text).split(QLatin1Char('\n'));
}

// Formats each routine as "name@line". The expected values show the line number is 1-based: the
// first line of the text is @1.
QStringList Names(const QList<TCodeRoutine>& routines)
{
    QStringList names;
    for (const TCodeRoutine& routine : routines)
        names.append(QStringLiteral("%1@%2").arg(routine.name).arg(routine.line));
    return names;
}

// An index over the lines, read from scratch.
struct TIndexedLines {
    // The index is told the line count before the first Update. Update then reads every line
    // through the callback, since nothing has been read yet.
    explicit TIndexedLines(TOutlineIndex::TMode mode, QStringList text = {})
        : index(mode)
        , lines(std::move(text))
    {
        index.Reset(int(lines.size()));
    }
    void Update()
    {
        // The callback is given a 0-based line index and returns that line with CRLF appended, as
        // editor text has. The view points into the member bytes, which the next call overwrites,
        // so each view is used only until the next line is read.
        index.Update([this](int line) {
            bytes = lines[line].toUtf8() + "\r\n";
            return QByteArrayView(bytes);
        });
    }
    // The list is edited first and the index notified afterwards, with the start, the number of
    // removed lines and the number of added lines. The next Update then reads the changed lines
    // through the callback from the new list.
    void Replace(int first, int removed, const QStringList& added)
    {
        lines.remove(first, removed);
        for (int i = 0; i < added.size(); ++i)
            lines.insert(first + i, added[i]);
        index.LinesChanged(first, removed, int(added.size()));
    }
    TOutlineIndex index;
    QStringList lines;
    // Owns the buffer behind the QByteArrayView the callback returns; a local would dangle once
    // the lambda returned.
    QByteArray bytes;
};

} // namespace

class TestOutlineIndex : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void routinesOfPascal_data();
    void routinesOfPascal();
    void checkFunctionsAndProcedures();
    void scriptReadsPascalOnlyInCode();
    void sectionCaptions_data();
    void sectionCaptions();
    void editsAgreeWithAFreshRead_data();
    void editsAgreeWithAFreshRead();
    void revisionFollowsTheLists_data();
    void revisionFollowsTheLists();
};

void TestOutlineIndex::routinesOfPascal_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QStringList>("expected");
    auto row = [](const char* name, const char* code, QStringList expected) {
        QTest::newRow(name) << QString::fromUtf8(code) << expected;
    };
    row("name cut before parameters", "function IsAdmin(const X: Integer): Boolean;", {"IsAdmin@1"});
    row("procedure", "procedure CurStepChanged(CurStep: TSetupStep);", {"CurStepChanged@1"});
    // Only the parameters and the colon are cut off, so "function Foo : Boolean;" yields "Foo "
    // with its trailing blank.
    row("blank before the colon stays in the name", "function Foo : Boolean;", {"Foo @1"});
    row("letter case of the keyword", "FUNCTION Upper: Boolean;", {"Upper@1"});
    // A forward declaration and its body give one entry, at the later line (3). Redeclaring in
    // another letter case likewise keeps the later spelling and line.
    row("forward declaration and body: the later line", "procedure P; forward;\nvar X: Integer;\nprocedure P;\nbegin\nend;",
        {"P@3"});
    row("declared again in other letter case", "procedure Twice;\nprocedure TWICE;", {"TWICE@2"});
    // Only declarations that start in the first column count as routines. The check-function scan
    // below still takes indented ones.
    row("indented declaration", "  procedure E;", {});
    row("inside a brace comment from an earlier line", "{ old code\nprocedure F;\n}\nprocedure G;", {"G@4"});
    row("inside a paren comment from an earlier line", "(* old\nfunction H: Boolean;\n*)", {});
    row("line comment", "// procedure J;", {});
    // The keyword must be followed by a space: "functional" and "procedureK" are not declarations,
    // and neither is "procedure" followed by a tab.
    row("keyword run into a name", "functional;\nprocedureK;", {});
    row("keyword without a space", "procedure\tTabbed;", {});
    row("text order, not sorted", "procedure Zeta;\nfunction Alpha: Integer;", {"Zeta@1", "Alpha@2"});
}

void TestOutlineIndex::routinesOfPascal()
{
    QFETCH(QString, code);
    QFETCH(QStringList, expected);
    // Both flags are true, so functions and procedures are both listed. The calls in
    // checkFunctionsAndProcedures show the first flag selects functions and the second procedures.
    QCOMPARE(Names(ScanCodeRoutines(code.split(QLatin1Char('\n')), true, true)), expected);
}

void TestOutlineIndex::checkFunctionsAndProcedures()
{
    const QStringList code = Lines("function A: Boolean;\n"
                                   "function B(X: Integer): Boolean;\n"
                                   "function C(): Boolean;\n"
                                   "procedure D;\n"
                                   "  procedure E;\n"
                                   "function Count: Integer;\n"
                                   "{\n"
                                   "function InComment: Boolean;\n"
                                   "}\n"
                                   "  function Indented : boolean ;\n"
                                   "function A: Boolean;");
    // Indented one-line Boolean functions count as Check functions; both declarations of A stay.
    QCOMPARE(Names(ScanCheckFunctions(code)), QStringList({"A@1", "C@3", "Indented@10", "A@11"}));
    // Procedures only: D@4. E is indented, so it is not listed.
    QCOMPARE(Names(ScanCodeRoutines(code, false, true)), QStringList({"D@4"}));
    // Functions only, in text order. A is listed once, at its later declaration (11). B, C and
    // Count are kept whatever their parameters or result type. Indented and InComment are left
    // out, because of indentation and the brace comment.
    QCOMPARE(Names(ScanCodeRoutines(code, true, false)), QStringList({"B@2", "C@3", "Count@6", "A@11"}));
}

void TestOutlineIndex::scriptReadsPascalOnlyInCode()
{
    // In Script mode Pascal is read only below a [Code] header, matched in any letter case and
    // even when indented. A "(* " in [Messages] therefore opens no comment, and procedures under
    // [Setup] or [Files] are ignored.
    TIndexedLines script(TOutlineIndex::TMode::Script, Lines("[Setup]\n"
                                                             "function NotCode;\n"
                                                             "[Messages]\n"
                                                             "WelcomeLabel1=(* opens nothing\n"
                                                             "[code]\n"
                                                             "procedure First;\n"
                                                             "{ a comment\n"
                                                             "procedure Commented;\n"
                                                             "}\n"
                                                             "function Second: Boolean;\n"
                                                             "[Files]\n"
                                                             "procedure AfterCode;\n"
                                                             "  [Code]\n"
                                                             "procedure Third;"));
    script.Update();
    QCOMPARE(Names(script.index.Routines(true, true)), QStringList({"First@6", "Second@10", "Third@14"}));
    // Procedures only: Second is a function, and Commented lies inside the brace comment.
    QCOMPARE(Names(script.index.Routines(false, true)), QStringList({"First@6", "Third@14"}));
    // Captions keep the letter case written in the script, so "code" and "Code" are two entries.
    QList<TSectionHeader> expected = {{"Setup", 1}, {"Messages", 3}, {"code", 5}, {"Files", 11}, {"Code", 13}};
    QCOMPARE(script.index.Sections(), expected);
}

void TestOutlineIndex::sectionCaptions_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("caption");
    QTest::newRow("plain") << "[Setup]" << "Setup";
    QTest::newRow("blanks around") << "  [Files]\t" << "Files";
    // Outer blanks are trimmed and one leading '[' dropped, but a ']' is dropped only when it ends
    // the line. A trailing comment therefore keeps the bracket in the caption, and an unclosed
    // header still gives its name.
    QTest::newRow("comment after the header keeps the bracket") << "[Files] ; main" << "Files] ; main";
    QTest::newRow("unclosed") << "[Run" << "Run";
    QTest::newRow("empty brackets") << "[]" << "";
}

void TestOutlineIndex::sectionCaptions()
{
    QFETCH(QString, line);
    QFETCH(QString, caption);
    TIndexedLines script(TOutlineIndex::TMode::Script, {QStringLiteral("; first"), line});
    script.Update();
    QCOMPARE(script.index.Sections(), QList<TSectionHeader>({{caption, 2}}));
}

void TestOutlineIndex::editsAgreeWithAFreshRead_data()
{
    QTest::addColumn<bool>("script");
    QTest::newRow("script") << true;
    QTest::newRow("pascal") << false;
}

// Random edits, each followed by an update (or several batched before one), always list what a
// fresh read of the same lines lists: the changed range and the comment states carried past it
// are read again.
void TestOutlineIndex::editsAgreeWithAFreshRead()
{
    QFETCH(bool, script);
    const auto mode = script ? TOutlineIndex::TMode::Script : TOutlineIndex::TMode::Pascal;
    const QStringList pieces = {"[Code]", "[Files]", "procedure P%1;", "function F%1: Boolean;", "{ open",
                                "close }", "(* open", "close *)", "begin", "  procedure Indented%1;", "", "x := 1; { }",
                                "[Setup]", "procedure p%1;"};
    // A fixed seed makes every run make the same edits, so a failing step can be repeated.
    QRandomGenerator random(20240611);
    auto piece = [&] {
        const QString text = pieces[random.bounded(int(pieces.size()))];
        // Numbers 0 to 5 make names repeat. Together with "P%1" and "p%1" this produces
        // redeclarations that differ only in letter case.
        return text.contains(QLatin1String("%1")) ? text.arg(random.bounded(6)) : text;
    };
    TIndexedLines edited(mode);
    for (int i = 0; i < 40; ++i)
        edited.lines.append(piece());
    edited.index.Reset(int(edited.lines.size()));
    edited.Update();
    // An unchanged revision promises unchanged lists (the lists beside the editors rely on it).
    quint64 seenRevision = edited.index.Revision();
    QStringList seenRoutines = Names(edited.index.Routines(true, true));
    QList<TSectionHeader> seenSections = edited.index.Sections();
    for (int step = 0; step < 600; ++step) {
        const int count = int(edited.lines.size());
        // first may equal the line count, so edits that only append at the end are included.
        const int first = random.bounded(count + 1);
        // Removes at most three lines and never past the end.
        const int removed = random.bounded(std::min(3, count - first) + 1);
        QStringList added;
        for (int i = random.bounded(4); i > 0; --i)
            added.append(piece());
        edited.Replace(first, removed, added);
        if (random.bounded(3) == 0)
            continue; // several edits before one update
        edited.Update();
        // A fresh index over the same lines is the reference that the incrementally updated index
        // must match.
        TIndexedLines fresh(mode, edited.lines);
        fresh.Update();
        // The line count the index tracks must equal the list's size after any mix of removals and
        // insertions.
        QCOMPARE(edited.index.Count(), int(edited.lines.size()));
        QCOMPARE(Names(edited.index.Routines(true, true)), Names(fresh.index.Routines(true, true)));
        QCOMPARE(edited.index.Sections(), fresh.index.Sections());
        if (edited.index.Revision() == seenRevision) {
            QCOMPARE(Names(edited.index.Routines(true, true)), seenRoutines);
            QCOMPARE(edited.index.Sections(), seenSections);
        }
        seenRevision = edited.index.Revision();
        seenRoutines = Names(edited.index.Routines(true, true));
        seenSections = edited.index.Sections();
    }
}

void TestOutlineIndex::revisionFollowsTheLists_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("removed");
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<bool>("changes");
    // The text's lines, counted from 0, are: [Code], empty, "procedure P;", "  x := 1;", begin,
    // end;. Editing the body line changes neither list, so the revision must stay the same.
    QTest::newRow("a keystroke in a body line") << 3 << 1 << QStringList{"  x := 12;"} << false;
    QTest::newRow("a keystroke in a declaration") << 2 << 1 << QStringList{"procedure Pa;"} << true;
    // "[Codex]" changes the caption and is no longer a [Code] header, so P stops being read as
    // Pascal.
    QTest::newRow("a keystroke in a header") << 0 << 1 << QStringList{"[Codex]"} << true;
    // Both this row and the removal below expect a new revision even though the only declaration
    // sits above the edited line: adding or removing lines counts as a change.
    QTest::newRow("a new line moves what follows") << 3 << 0 << QStringList{""} << true;
    // Replacing the empty line with "{" opens a comment that runs past "procedure P;", so the
    // routine list loses P.
    QTest::newRow("a comment opened hides the declaration below") << 1 << 1 << QStringList{"{"} << true;
    QTest::newRow("a line that declares nothing taken out") << 3 << 1 << QStringList{} << true;
}

void TestOutlineIndex::revisionFollowsTheLists()
{
    QFETCH(int, line);
    QFETCH(int, removed);
    QFETCH(QStringList, added);
    QFETCH(bool, changes);
    TIndexedLines edited(TOutlineIndex::TMode::Script, Lines("[Code]\n\nprocedure P;\n  x := 1;\nbegin\nend;"));
    edited.Update();
    const quint64 before = edited.index.Revision();
    edited.Replace(line, removed, added);
    edited.Update();
    // A change of revision must match exactly whether the row expects the lists to change; a
    // revision that changes when nothing changed fails as well.
    QCOMPARE(edited.index.Revision() != before, changes);
}

// Runs without widgets, since only the index and plain strings are tested.
QTEST_GUILESS_MAIN(TestOutlineIndex)
#include "test_outline_index.moc"
