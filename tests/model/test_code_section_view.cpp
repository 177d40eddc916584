// The [Code] page's view of the [Code] lines: what it shows and what an edit writes back.
#include "model/CodeSectionView.h"
#include "model/InnoScript.h"
#include "ScriptLinesText.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

// Two [Code] sections under #ifdef, with another section between them.
QString twoSections()
{
    return lines({"[Setup]", "AppName=x", "", "#ifdef A", "[Code]", "", "procedure A;", "begin", "end;", "#endif", "",
                  "[Files]", "Source: a; DestDir: {app}", "", "#ifdef B", "[Code]", "procedure B;", "begin", "end;",
                  "#endif", ""});
}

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

    void commitWritesOnlyTheEdit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("edited");
        QTest::addColumn<QString>("expected");

        const QString two = twoSections();
        QTest::newRow("no change writes nothing")
            << two << QStringList{"procedure A;", "begin", "end;", "#endif", "", "procedure B;", "begin", "end;", "#endif"}
            << two;
        QTest::newRow("blank lines added at the ends write nothing")
            << two << QStringList{"", "procedure A;", "begin", "end;", "#endif", "", "procedure B;", "begin", "end;",
                                  "#endif", "", ""}
            << two;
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

    void commitWritesOnlyTheEdit()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, edited);
        QFETCH(QString, expected);
        TInnoScript script;
        script.SetText(text);
        script.SetChanged(false);
        TCodeSectionView view;
        view.Load(script);
        const quint64 revision = script.TextRevision();
        const bool wrote = view.Commit(script, edited);
        QCOMPARE(script.Text(), expected);
        QCOMPARE(wrote, expected != text);
        QCOMPARE(script.Changed(), wrote);
        QCOMPARE(script.TextRevision() != revision, wrote);
        // The view shows what it wrote.
        QVERIFY(view.Shows(edited));
    }

    void commitIsOneEdit()
    {
        TInnoScript script;
        script.SetText(twoSections());
        TCodeSectionView view;
        view.Load(script);
        int begins = 0;
        int ends = 0;
        int changes = 0;
        connect(&script, &TInnoScript::OnEditBegin, this, [&] { ++begins; });
        connect(&script, &TInnoScript::OnEditEnd, this, [&] { ++ends; });
        connect(&script, &TInnoScript::OnContentsChange, this, [&] { QCOMPARE(begins, 1); ++changes; });
        view.Commit(script, {"procedure A;", "begin // a", "end;", "#endif", "", "procedure B;", "end;", "#endif"});
        QCOMPARE(begins, 1);
        QCOMPARE(ends, 1);
        QVERIFY(changes >= 2);
    }

    void changedScriptIsReadAgain()
    {
        TInnoScript script;
        script.SetText(twoSections());
        TCodeSectionView view;
        view.Load(script);
        QStringList edited = view.Lines();
        edited[6] = QStringLiteral("begin // b");
        // Lines above both sections come and go after the page was shown.
        script.ReplaceLines(1, 1, TScriptLineList{{QStringLiteral("AppName=y"), TLineBreak::CrLf},
                                                  {QStringLiteral("AppVersion=1"), TLineBreak::CrLf}});
        QVERIFY(view.Commit(script, edited));
        QCOMPARE(script.Text(),
                 lines({"[Setup]", "AppName=y", "AppVersion=1", "", "#ifdef A", "[Code]", "", "procedure A;", "begin",
                        "end;", "#endif", "", "[Files]", "Source: a; DestDir: {app}", "", "#ifdef B", "[Code]",
                        "procedure B;", "begin // b", "end;", "#endif", ""}));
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
            TCodeSectionView view;
            view.Load(script);
            QStringList edited = view.Lines();
            for (int edits = random.bounded(1, 5); edits > 0; --edits) {
                const int at = int(random.bounded(qsizetype(edited.size() + 1)));
                switch (random.bounded(3)) {
                case 0: edited.insert(at, QStringLiteral("new %1").arg(edits)); break;
                case 1: if (at < edited.size()) edited.removeAt(at); break;
                default: if (at < edited.size()) edited[at] = QStringLiteral("changed %1").arg(edits); break;
                }
            }
            view.Commit(script, edited);
            TCodeSectionView reread;
            reread.Load(script);
            QVERIFY2(reread.Shows(edited), qPrintable(script.Text()));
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
