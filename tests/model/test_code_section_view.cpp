// The [Code] page's view of the [Code] lines: what it shows, how it follows the document's changes,
// and what an edit of its lines writes into the document.
#include "model/CodeSectionView.h"
#include "model/InnoScript.h"
#include "ScriptLinesText.h"

#include <QRandomGenerator>
#include <algorithm>
#include <QTest>

namespace {

// Two [Code] sections under #ifdef, with another section between them.
QString twoSections()
{
    return lines({"[Setup]", "AppName=x", "", "#ifdef A", "[Code]", "", "procedure A;", "begin", "end;", "#endif", "",
                  "[Files]", "Source: a; DestDir: {app}", "", "#ifdef B", "[Code]", "procedure B;", "begin", "end;",
                  "#endif", ""});
}

// A view that follows the script's changes, as the [Code] editor's link makes it.
struct TFollowedView {
    explicit TFollowedView(TInnoScript& script)
    {
        view.Load(script);
        QObject::connect(&script, &TInnoScript::OnContentsChange, &script, [this, &script](int first, int removed, int added) {
            const TCodeSectionView::TChange change = view.FollowChange(script.Script(), first, removed, added);
            shown = shown.mid(0, change.first) + change.lines + shown.mid(change.first + change.removed);
        });
        shown = view.Lines();
    }
    TCodeSectionView view;
    QStringList shown; // what an editor that took every reported change would show
};

} // namespace

class TestCodeSectionView : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void showsTheBodyOfEverySection()
    {
        TInnoScript script;
        script.SetText(twoSections());
        TCodeSectionView view;
        view.Load(script);
        QCOMPARE(view.Lines(), (QStringList{"procedure A;", "begin", "end;", "#endif", "", "procedure B;", "begin",
                                            "end;", "#endif"}));
    }

    void writeChangesOnlyTheEdit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("edited");
        QTest::addColumn<QString>("expected");

        const QString two = twoSections();
        QTest::newRow("no change writes nothing")
            << two << QStringList{"procedure A;", "begin", "end;", "#endif", "", "procedure B;", "begin", "end;", "#endif"}
            << two;
        QTest::newRow("blank lines added at the ends go beside the code")
            << two << QStringList{"", "procedure A;", "begin", "end;", "#endif", "", "procedure B;", "begin", "end;",
                                  "#endif", "", ""}
            << lines({"[Setup]", "AppName=x", "", "#ifdef A", "[Code]", "", "", "procedure A;", "begin", "end;", "#endif",
                      "", "[Files]", "Source: a; DestDir: {app}", "", "#ifdef B", "[Code]", "procedure B;", "begin",
                      "end;", "#endif", "", "", ""});
        QTest::newRow("an edit in each section stays in its section")
            << two << QStringList{"procedure A;", "begin // a", "end;", "#endif", "", "procedure B;", "begin", "end; // b",
                                  "#endif"}
            << lines({"[Setup]", "AppName=x", "", "#ifdef A", "[Code]", "", "procedure A;", "begin // a", "end;", "#endif",
                      "", "[Files]", "Source: a; DestDir: {app}", "", "#ifdef B", "[Code]", "procedure B;", "begin",
                      "end; // b", "#endif", ""});
        QTest::newRow("a line added in the first section, one removed in the second")
            << two << QStringList{"procedure A;", "begin", "  Log('a');", "end;", "#endif", "", "procedure B;", "end;",
                                  "#endif"}
            << lines({"[Setup]", "AppName=x", "", "#ifdef A", "[Code]", "", "procedure A;", "begin", "  Log('a');", "end;",
                      "#endif", "", "[Files]", "Source: a; DestDir: {app}", "", "#ifdef B", "[Code]", "procedure B;",
                      "end;", "#endif", ""});
        QTest::newRow("lines added before the first line")
            << two << QStringList{"var X: Integer;", "", "procedure A;", "begin", "end;", "#endif", "", "procedure B;",
                                  "begin", "end;", "#endif"}
            << lines({"[Setup]", "AppName=x", "", "#ifdef A", "[Code]", "", "var X: Integer;", "", "procedure A;", "begin",
                      "end;", "#endif", "", "[Files]", "Source: a; DestDir: {app}", "", "#ifdef B", "[Code]",
                      "procedure B;", "begin", "end;", "#endif", ""});
        QTest::newRow("lines added after the last line")
            << two << QStringList{"procedure A;", "begin", "end;", "#endif", "", "procedure B;", "begin", "end;", "#endif",
                                  "procedure C;"}
            << lines({"[Setup]", "AppName=x", "", "#ifdef A", "[Code]", "", "procedure A;", "begin", "end;", "#endif", "",
                      "[Files]", "Source: a; DestDir: {app}", "", "#ifdef B", "[Code]", "procedure B;", "begin", "end;",
                      "#endif", "procedure C;", ""});
        QTest::newRow("first and last lines removed")
            << two << QStringList{"begin", "end;", "#endif", "", "procedure B;", "begin", "end;"}
            << lines({"[Setup]", "AppName=x", "", "#ifdef A", "[Code]", "", "begin", "end;", "#endif", "", "[Files]",
                      "Source: a; DestDir: {app}", "", "#ifdef B", "[Code]", "procedure B;", "begin", "end;", ""});
        QTest::newRow("middle lines replaced by more lines")
            << two << QStringList{"procedure A;", "begin", "end;", "#endif", "", "procedure B;", "var", "  I: Integer;",
                                  "begin", "  I := 1;", "end;", "#endif"}
            << lines({"[Setup]", "AppName=x", "", "#ifdef A", "[Code]", "", "procedure A;", "begin", "end;", "#endif", "",
                      "[Files]", "Source: a; DestDir: {app}", "", "#ifdef B", "[Code]", "procedure B;", "var",
                      "  I: Integer;", "begin", "  I := 1;", "end;", "#endif", ""});
        QTest::newRow("everything removed")
            << lines({"[Setup]", "[Code]", "procedure A;", "begin", "end;", "[Files]"}) << QStringList{}
            << lines({"[Setup]", "[Code]", "[Files]"});
        QTest::newRow("empty section takes the code after its header")
            << lines({"[Setup]", "[Code]", "", "", "[Files]"}) << QStringList{"procedure A;", "begin end;"}
            << lines({"[Setup]", "[Code]", "procedure A;", "begin end;", "", "", "[Files]"});
        QTest::newRow("no section: one is added at the end")
            << lines({"[Setup]", "AppName=x"}) << QStringList{"procedure A;", "begin end;"}
            << lines({"[Setup]", "AppName=x", "", "[Code]", "procedure A;", "begin end;"});
        QTest::newRow("no section, only blank lines typed: nothing")
            << lines({"[Setup]", "AppName=x"}) << QStringList{"", " "} << lines({"[Setup]", "AppName=x"});
        QTest::newRow("breaks of untouched lines kept")
            << QStringLiteral("[Setup]\n[Code]\rprocedure A;\rbegin\nend;\r\n[Files]\n")
            << QStringList{"procedure A;", "begin // x", "end;", "procedure B;"}
            << QStringLiteral("[Setup]\n[Code]\rprocedure A;\rbegin // x\nend;\r\nprocedure B;\n[Files]\n");
        QTest::newRow("blank line added below a line ending in a lone CR stays a line")
            << QStringLiteral("[Code]\nprocedure A;\rbegin\nend;\n") << QStringList{"procedure A;", "", "begin", "end;"}
            << QStringLiteral("[Code]\nprocedure A;\r\r\nbegin\nend;\n");
        QTest::newRow("line emptied below a line ending in a lone CR stays a line")
            << QStringLiteral("[Code]\nprocedure A;\rbegin x\nend;\n") << QStringList{"procedure A;", "", "end;"}
            << QStringLiteral("[Code]\nprocedure A;\r\r\nend;\n");
        QTest::newRow("a broken UTF-16 character, shown as '?', is no edit")
            << QStringLiteral("[Code]\n// ") + QChar(0xD800) + QStringLiteral("\nbegin end;\n")
            << QStringList{"// ?", "begin end;"} << QStringLiteral("[Code]\n// ") + QChar(0xD800) + QStringLiteral("\nbegin end;\n");
        QTest::newRow("line added at the end of a text without a final break")
            << QStringLiteral("[Code]\nprocedure A;") << QStringList{"procedure A;", "begin end;"}
            << QStringLiteral("[Code]\nprocedure A;\nbegin end;");
    }

    void writeChangesOnlyTheEdit()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, edited);
        QFETCH(QString, expected);
        TInnoScript script;
        script.SetText(text);
        script.SetChanged(false);
        TFollowedView followed(script);
        const quint64 revision = script.TextRevision();
        followed.view.Write(script, 0, followed.view.Count(), edited);
        QCOMPARE(script.Text(), expected);
        QCOMPARE(script.Changed(), expected != text);
        QCOMPARE(script.TextRevision() != revision, expected != text);
        // The view shows what was written, as an editor that follows it does; a view read anew
        // shows the same lines but the blank ones at both ends.
        if (!std::all_of(edited.begin(), edited.end(), [](const QString& l) { return l.trimmed().isEmpty(); })) {
            QCOMPARE(followed.view.Lines(), edited);
            QCOMPARE(followed.shown, followed.view.Lines());
        }
        TCodeSectionView reread;
        reread.Load(script);
        QStringList trimmed = edited;
        while (!trimmed.isEmpty() && trimmed.last().trimmed().isEmpty())
            trimmed.removeLast();
        while (!trimmed.isEmpty() && trimmed.first().trimmed().isEmpty())
            trimmed.removeFirst();
        QCOMPARE(reread.Lines(), trimmed);
    }

    void writeIsOneEdit()
    {
        TInnoScript script;
        script.SetText(twoSections());
        TFollowedView followed(script);
        int begins = 0;
        int ends = 0;
        int changes = 0;
        connect(&script, &TInnoScript::OnEditBegin, this, [&] { ++begins; });
        connect(&script, &TInnoScript::OnEditEnd, this, [&] { ++ends; });
        connect(&script, &TInnoScript::OnContentsChange, this, [&] { QCOMPARE(begins, 1); ++changes; });
        followed.view.Write(script, 0, followed.view.Count(),
                            {"procedure A;", "begin // a", "end;", "#endif", "", "procedure B;", "end;", "#endif"});
        QCOMPARE(begins, 1);
        QCOMPARE(ends, 1);
        QVERIFY(changes >= 2);
    }

    // Changes made elsewhere (the script editor, a dialog) reach the view as the shown lines they
    // replaced, and an edit of the view after them still lands on its own lines.
    void followsTheDocument_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("removed");
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<QStringList>("shown");

        const QStringList code{"procedure A;", "begin", "end;", "#endif", "", "procedure B;", "begin", "end;", "#endif"};
        QTest::newRow("a line typed above the sections") << 1 << 1 << QStringList{"AppName=y", "AppVersion=1"} << code;
        QTest::newRow("a [Files] entry changed") << 12 << 1 << QStringList{"Source: b; DestDir: {app}"} << code;
        QTest::newRow("a code line changed")
            << 7 << 1 << QStringList{"begin // a"}
            << QStringList{"procedure A;", "begin // a", "end;", "#endif", "", "procedure B;", "begin", "end;", "#endif"};
        QTest::newRow("code lines added and removed")
            << 16 << 2 << QStringList{"procedure C;"}
            << QStringList{"procedure A;", "begin", "end;", "#endif", "", "procedure C;", "end;", "#endif"};
        QTest::newRow("a header typed into the code")
            << 8 << 1 << QStringList{"[Files]"} << QStringList{"procedure A;", "begin", "procedure B;", "begin", "end;", "#endif"};
        QTest::newRow("the header between removed")
            << 11 << 1 << QStringList{"; no header"}
            << QStringList{"procedure A;", "begin", "end;", "#endif", "", "; no header", "Source: a; DestDir: {app}", "",
                           "#ifdef B", "procedure B;", "begin", "end;", "#endif"};
        QTest::newRow("code typed into the blank line after the header")
            << 5 << 1 << QStringList{"var X: Integer;"}
            << QStringList{"var X: Integer;", "procedure A;", "begin", "end;", "#endif", "", "procedure B;", "begin", "end;",
                           "#endif"};
        QTest::newRow("everything replaced") << 0 << 21 << QStringList{"[Code]", "begin end."} << QStringList{"begin end."};
    }

    void followsTheDocument()
    {
        QFETCH(int, first);
        QFETCH(int, removed);
        QFETCH(QStringList, added);
        QFETCH(QStringList, shown);
        TInnoScript script;
        script.SetText(twoSections());
        TFollowedView followed(script);
        TScriptLineList lines;
        for (const QString& line : added)
            lines.append({line, TLineBreak::CrLf});
        script.ReplaceLines(first, removed, lines);
        QCOMPARE(followed.view.Lines(), shown);
        QCOMPARE(followed.shown, shown);
        // Each shown line is the document line it says it is.
        for (int i = 0; i < followed.view.Count(); ++i)
            QCOMPARE(script.Script().at(followed.view.DocumentLine(i)), followed.view.Lines().at(i));
        // An edit of the last shown line lands on it.
        if (followed.view.Count() > 0) {
            const int last = followed.view.Count() - 1;
            const int line = followed.view.DocumentLine(last);
            followed.view.Write(script, last, 1, {QStringLiteral("// edited")});
            QCOMPARE(script.Script().at(line), QStringLiteral("// edited"));
            QCOMPARE(followed.shown.last(), QStringLiteral("// edited"));
        }
    }

    // Random edits of random code: the view then shows the edited lines, and every line outside
    // [Code] keeps its place and text.
    void randomEditsLandInPlace()
    {
        QRandomGenerator random(20240611);
        const QStringList words{"begin", "end;", "", "x := 1;", "#endif", "if x then", "Log('a');"};
        for (int round = 0; round < 300; ++round) {
            QStringList text{QStringLiteral("[Setup]"), QStringLiteral("AppName=x")};
            QStringList outside = text;
            for (int section = 0; section < 3; ++section) {
                text.append(QStringLiteral("[Code]"));
                for (int i = random.bounded(6); i > 0; --i)
                    text.append(words[random.bounded(words.size())]);
                const QString other = QStringLiteral("[Files] ; %1").arg(section);
                text.append(other);
                outside.append(other);
            }
            TInnoScript script;
            script.SetText(text.join(QLatin1String("\r\n")));
            TFollowedView followed(script);
            QStringList edited = followed.view.Lines();
            for (int edits = random.bounded(1, 5); edits > 0; --edits) {
                const int at = int(random.bounded(qsizetype(edited.size() + 1)));
                switch (random.bounded(3)) {
                case 0: edited.insert(at, QStringLiteral("new %1").arg(edits)); break;
                case 1: if (at < edited.size()) edited.removeAt(at); break;
                default: if (at < edited.size()) edited[at] = QStringLiteral("changed %1").arg(edits); break;
                }
            }
            followed.view.Write(script, 0, followed.view.Count(), edited);
            if (!followed.view.Lines().isEmpty() || followed.view.Count() > 0)
                QVERIFY2(followed.view.Lines() == edited || edited.join(QString()).trimmed().isEmpty(), qPrintable(script.Text()));
            QCOMPARE(followed.shown, followed.view.Lines());
            for (int i = 0; i < followed.view.Count(); ++i)
                QCOMPARE(script.Script().at(followed.view.DocumentLine(i)), followed.view.Lines().at(i));
            QStringList kept;
            for (const QString& line : script.Script().toStringList())
                if (line.startsWith(QLatin1String("[Setup]")) || line.startsWith(QLatin1String("AppName"))
                    || line.startsWith(QLatin1String("[Files]")))
                    kept.append(line);
            QCOMPARE(kept, outside);
        }
    }
};

QTEST_GUILESS_MAIN(TestCodeSectionView)
#include "test_code_section_view.moc"
