// The outline of a script: what it names, where each symbol stands and ends, and that an outline
// kept up to date through edits equals one read afresh.
#include "outline/ScriptOutline.h"
#include "tests/Corpus.h"

#include "model/InnoScript.h"

#include <QDir>
#include <functional>
#include <QRandomGenerator>
#include <QTest>

namespace {

// Gives the word that stands for each symbol kind in the expected strings. A value outside the
// listed kinds falls through the switch to an empty string.
QString KindWord(TOutlineKind kind)
{
    switch (kind) {
    case TOutlineKind::Section: return QStringLiteral("section");
    case TOutlineKind::Entry: return QStringLiteral("entry");
    case TOutlineKind::Setting: return QStringLiteral("setting");
    case TOutlineKind::Define: return QStringLiteral("define");
    case TOutlineKind::Include: return QStringLiteral("include");
    case TOutlineKind::Function: return QStringLiteral("function");
    case TOutlineKind::Procedure: return QStringLiteral("procedure");
    case TOutlineKind::Variable: return QStringLiteral("var");
    case TOutlineKind::Constant: return QStringLiteral("const");
    }
    return {};
}

// "kind name@line-endLine:column" (0-based), children indented under their parent.
void Flatten(const QList<TOutlineSymbol>& symbols, QStringList& into, const QString& indent = {})
{
    for (const TOutlineSymbol& s : symbols) {
        into.append(QStringLiteral("%1%2 %3@%4-%5:%6")
                        .arg(indent, KindWord(s.kind), s.name)
                        .arg(s.line)
                        .arg(s.endLine)
                        .arg(s.nameColumn));
        // Each level of nesting adds two spaces, so the indent shows the parent-child structure in
        // the compared text.
        Flatten(s.children, into, indent + QStringLiteral("  "));
    }
}

// Flattens a whole outline into one list of strings, so QCOMPARE can report exactly which symbol
// line differs.
QStringList Shown(const QList<TOutlineSymbol>& symbols)
{
    QStringList shown;
    Flatten(symbols, shown);
    return shown;
}

// Builds an outline from nothing: Reset sizes it to the line count, then Update reads lines
// through a callback that returns the text of a 0-based line. The lambda captures the list by
// reference, so the list must stay alive while Update runs.
QList<TOutlineSymbol> OutlineOf(const QStringList& lines)
{
    TScriptOutline outline;
    // Reset comes before Update here, as it does in the edit test; the outline is told how many
    // lines there are before any line is read.
    outline.Reset(int(lines.size()));
    outline.Update([&](int line) { return lines[line]; });
    return outline.Symbols();
}

} // namespace

// A data-driven Qt test: symbols_data supplies the rows that symbols fetches. The other two slots
// check the outline on the corpus scripts.
class TestScriptOutline : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void symbols_data();
    void symbols();
    void editsKeepTheOutlineEqualToAFreshOne();
    void namesStandWhereTheOutlineSaysOnTheCorpus();
};

void TestScriptOutline::symbols_data()
{
    // These column names and types must match the QFETCH calls in symbols().
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("expected");

    // A comment line and a blank line produce no symbols, and a section ends on the line before
    // the next header. Registry entries join Subkey and ValueName with a backslash, or use Subkey
    // alone when there is no ValueName. Column 20 is the S of Software, just past `Root: HKA;
    // Subkey: "`.
    QTest::newRow("entries named by their key parameter")
        << QStringLiteral("[Files]\n"
                          "Source: \"app.exe\"; DestDir: \"{app}\"\n"
                          "; a comment\n"
                          "\n"
                          "DestName: \"b.txt\"; DestDir: \"{app}\"; Source: \"\"\n"
                          "[Registry]\n"
                          "Root: HKA; Subkey: \"Software\\My\"; ValueName: \"Path\"\n"
                          "Root: HKA; Subkey: \"Software\\Other\"\n"
                          "[Run]\n"
                          "Filename: \"{app}\\app.exe\"; Description: \"Go\"\n"
                          "[Components]\n"
                          "Name: main; Description: \"Main\"\n")
        << QStringList{QStringLiteral("section [Files]@0-4:0"),
                       QStringLiteral("  entry app.exe@1-1:9"),
                       QStringLiteral("  entry b.txt@4-4:11"),
                       QStringLiteral("section [Registry]@5-7:0"),
                       QStringLiteral("  entry Software\\My\\Path@6-6:20"),
                       QStringLiteral("  entry Software\\Other@7-7:20"),
                       QStringLiteral("section [Run]@8-9:0"),
                       QStringLiteral("  entry {app}\\app.exe@9-9:11"),
                       QStringLiteral("section [Components]@10-11:0"),
                       QStringLiteral("  entry main@11-11:6")};

    QTest::newRow("settings and messages by name, a continued entry spans its lines")
        << QStringLiteral("[Setup]\n"
                          "  AppName=My\n"
                          "AppVersion = 1\n"
                          "[CustomMessages]\n"
                          "en.Hello=Hello\n"
                          "[Dirs]\n"
                          "Name: \"{app}\\data\"; \\\n"
                          "  Permissions: users-modify\n"
                          "Name: \"{app}\\log\"\n")
        << QStringList{QStringLiteral("section [Setup]@0-2:0"),
                       QStringLiteral("  setting AppName@1-1:2"),
                       QStringLiteral("  setting AppVersion@2-2:0"),
                       QStringLiteral("section [CustomMessages]@3-4:0"),
                       QStringLiteral("  setting en.Hello@4-4:0"),
                       QStringLiteral("section [Dirs]@5-8:0"),
                       QStringLiteral("  entry {app}\\data@6-7:7"),
                       QStringLiteral("  entry {app}\\log@8-8:7")};

    // Directives before any section are top-level symbols, and those inside a section become its
    // children. Ver sits at column 15, after `#define public `. Include names lose their quotes or
    // angle brackets and start at column 10.
    QTest::newRow("defines and includes, before and inside sections")
        << QStringLiteral("#define MyName \"x\"\n"
                          "#define public Ver 1\n"
                          "#include \"common.iss\"\n"
                          "[Setup]\n"
                          "#include <other.iss>\n"
                          "AppName={#MyName}\n")
        << QStringList{QStringLiteral("define MyName@0-0:8"),
                       QStringLiteral("define Ver@1-1:15"),
                       QStringLiteral("include common.iss@2-2:10"),
                       QStringLiteral("section [Setup]@3-5:0"),
                       QStringLiteral("  include other.iss@4-4:10"),
                       QStringLiteral("  setting AppName@5-5:0")};

    QTest::newRow("[Code]: routines with their bodies, globals, locals left out")
        << QStringLiteral("[Code]\n"
                          "const\n"
                          "  MaxCount = 10;\n"
                          "  Title: String = 'a, b';\n"
                          "type\n"
                          "  TCallback = procedure(Sender: TObject);\n"
                          "  TPoint = record X, Y: Integer; end;\n"
                          "var\n"
                          "  First, Second: Integer;\n"
                          "  Names: array of String;\n"
                          "function Helper(A: Integer): Boolean; forward;\n"
                          "procedure Work;\n"
                          "var\n"
                          "  Local: Integer;\n"
                          "begin\n"
                          "  if First > 0 then begin\n"
                          "    case Local of 1: ; end;\n"
                          "  end;\n"
                          "end;\n"
                          "var Late: Boolean;\n"
                          "function Helper(A: Integer): Boolean;\n"
                          "begin\n"
                          "  try Result := True; except end;\n"
                          "end;\n"
                          "function InitializeSetup(): Boolean;\n"
                          "begin Result := True; end;\n"
                          "[Files]\n"
                          "Source: \"a\"\n")
        << QStringList{QStringLiteral("section [Code]@0-25:0"),
                       QStringLiteral("  const MaxCount@2-2:2"),
                       QStringLiteral("  const Title@3-3:2"),
                       QStringLiteral("  var First@8-8:2"),
                       QStringLiteral("  var Second@8-8:9"),
                       QStringLiteral("  var Names@9-9:2"),
                       QStringLiteral("  function Helper@10-10:9"),
                       QStringLiteral("  procedure Work@11-18:10"),
                       QStringLiteral("  var Late@19-19:4"),
                       QStringLiteral("  function Helper@20-23:9"),
                       QStringLiteral("  function InitializeSetup@24-25:9"),
                       QStringLiteral("section [Files]@26-27:0"),
                       QStringLiteral("  entry a@27-27:9")};

    QTest::newRow("a routine inside a comment, an unterminated routine ends at the next section")
        << QStringLiteral("[Code]\n"
                          "{ procedure Hidden;\n"
                          "  still a comment }\n"
                          "procedure Open;\n"
                          "begin\n"
                          "[Setup]\n"
                          "AppName=x\n")
        << QStringList{QStringLiteral("section [Code]@0-4:0"),
                       QStringLiteral("  procedure Open@3-4:10"),
                       QStringLiteral("section [Setup]@5-6:0"),
                       QStringLiteral("  setting AppName@6-6:0")};

    // The name column counts UTF-16 units: "var {" is 5 units, the emoji takes 2 and é takes 1,
    // giving 8. Then "} " adds 2 more, so Smile sits at column 10.
    QTest::newRow("non-ASCII text before a name counts UTF-16 units")
        << QString::fromUtf8("[Code]\n"
                             "var {\xF0\x9F\x98\x80\xC3\xA9} Smile: Integer;\n")
        << QStringList{QStringLiteral("section [Code]@0-1:0"),
                       QStringLiteral("  var Smile@1-1:10")};
}

void TestScriptOutline::symbols()
{
    QFETCH(QString, script);
    QFETCH(QStringList, expected);
    // A script that ends in a newline splits into a trailing empty string. Dropping it keeps the
    // line count equal to the script's real lines.
    QStringList lines = script.split(QLatin1Char('\n'));
    if (lines.last().isEmpty())
        lines.removeLast();
    QCOMPARE(Shown(OutlineOf(lines)), expected);
}

// Random edits (lines typed into, inserted, removed, a section header or a comment opener typed)
// on real scripts: the outline kept through the ranged changes is the one read afresh.
void TestScriptOutline::editsKeepTheOutlineEqualToAFreshOne()
{
    // These pieces stress the edit tracking: section headers, comment openers and closers,
    // begin/end pairs, declarations, a continued line, a define, and an empty line.
    const QStringList pieces{QStringLiteral("[Code]"), QStringLiteral("[Files]"), QStringLiteral("{ open"),
                             QStringLiteral("close }"), QStringLiteral("begin"), QStringLiteral("end;"),
                             QStringLiteral("var X: Integer;"), QStringLiteral("procedure P;"),
                             QStringLiteral("Name: \"n\" \\"), QStringLiteral("#define D 1"), QString()};
    // A fixed seed repeats the same edits on every run, so the file and step named in a failure
    // can be reproduced.
    QRandomGenerator random(7);
    const QDir corpus(CorpusFolder());
    const QStringList files = corpus.entryList({QStringLiteral("*.iss")}, QDir::Files, QDir::Name);
    QVERIFY2(!files.isEmpty(), "no corpus scripts");
    // Only the first 12 scripts by name are used, each taking 60 steps.
    for (const QString& file : files.mid(0, 12)) {
        TInnoScript script;
        script.LoadFromFile(corpus.filePath(file));
        QStringList lines = script.Script().toStringList();
        TScriptOutline outline;
        outline.Reset(int(lines.size()));
        // The source lambda captures lines by reference, so each later Update reads the edited
        // text.
        const auto source = [&](int line) { return lines[line]; };
        outline.Update(source);
        for (int step = 0; step < 60; ++step) {
            // first may equal lines.size() so that lines can be inserted at the end. removed is at
            // most 3 and never more than the lines after first. For example, with 10 lines and
            // first at 9, the bound is min(3,1)+1=2, so removed is 0 or 1.
            const int first = int(random.bounded(lines.size() + 1));
            const int removed = int(random.bounded(std::min<qsizetype>(3, lines.size() - first) + 1));
            QStringList added;
            for (int n = int(random.bounded(3)); n > 0; --n)
                added.append(pieces[random.bounded(pieces.size())]);
            // The text is changed before LinesChanged is called, which gives the start line, the
            // count removed and the count added.
            lines.remove(first, removed);
            for (int i = 0; i < added.size(); ++i)
                lines.insert(first + i, added[i]);
            outline.LinesChanged(first, removed, int(added.size()));
            // Some edits pile up before the outline is read again, as while typing fast.
            if (random.bounded(3) == 0)
                continue;
            // Update may come after several LinesChanged calls, and the result must still equal a
            // fresh outline.
            outline.Update(source);
            const QStringList kept = Shown(outline.Symbols());
            const QStringList fresh = Shown(OutlineOf(lines));
            // The failure names the script, the step and the edit, so the case can be replayed.
            if (kept != fresh)
                QFAIL(qPrintable(QStringLiteral("%1, step %2 (lines %3 -%4 +%5)").arg(file).arg(step).arg(first).arg(removed).arg(added.size())));
        }
    }
}

// Every symbol of every corpus script: its name stands at its line and column, inside its range.
void TestScriptOutline::namesStandWhereTheOutlineSaysOnTheCorpus()
{
    const QDir corpus(CorpusFolder());
    int symbols = 0;
    for (const QString& file : corpus.entryList({QStringLiteral("*.iss")}, QDir::Files, QDir::Name)) {
        TInnoScript script;
        script.LoadFromFile(corpus.filePath(file));
        const QStringList lines = script.Script().toStringList();
        // std::function gives the lambda a name it can call recursively for each level of
        // children.
        std::function<void(const QList<TOutlineSymbol>&, int, int)> check = [&](const QList<TOutlineSymbol>& list, int from, int to) {
            for (const TOutlineSymbol& s : list) {
                ++symbols;
                const QString where = QStringLiteral("%1:%2 %3").arg(file).arg(s.line + 1).arg(s.name);
                // Every symbol must lie within its parent's range: 0 to the last line at the top
                // level, the parent's line to its endLine below that.
                QVERIFY2(s.line >= from && s.endLine <= to && s.line <= s.endLine, qPrintable(where));
                // The text at the name's position is read back. Doubled quotes are collapsed to
                // one, because the outline name holds a single quote where the script writes two.
                QString written = lines[s.line].mid(s.nameColumn, s.nameLength);
                written.replace(QStringLiteral("\"\""), QStringLiteral("\""));
                // [Registry] and [INI] entries join two parameters; the first one stands there.
                QVERIFY2(s.name == written || s.name.startsWith(written + QLatin1Char('\\')), qPrintable(where + QStringLiteral(" reads ") + written));
                // Children are checked against their parent's range, so nesting cannot reach
                // outside it.
                check(s.children, s.line, s.endLine);
            }
        };
        check(OutlineOf(lines), 0, int(lines.size()) - 1);
    }
    // Requiring more than 1000 symbols makes sure the checks ran on real content.
    QVERIFY(symbols > 1000);
}

// QTEST_APPLESS_MAIN creates no application object, which is enough because these tests use no GUI
// or event loop.
QTEST_APPLESS_MAIN(TestScriptOutline)
#include "test_script_outline.moc"
