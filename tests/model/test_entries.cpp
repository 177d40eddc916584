// The entry line grammar: parsing, formatting, quoting and word lists.
#include "model/FileDirEntries.h"
#include "model/IniRegistryEntries.h"

#include <QTest>

namespace {

// Counts change notifications from one entry. The callback keeps a pointer to this counter, so the
// counter must stay alive while it is meant to count.
struct ChangeCounter {
    int count = 0;
    void attach(TInnoSectionListItem& item)
    {
        item.SetOnChange([this](TInnoSectionListItem*) { ++count; });
    }
};

// Lists the entry's parameter names in the order the entry keeps them. That is the order AsText
// writes them in, so a row can check order and spelling together.
QStringList names(const TInnoSectionListItem& item)
{
    QStringList result;
    for (int i = 0; i < item.ParameterCount(); ++i)
        result.append(item.ParameterNameAt(i));
    return result;
}

} // namespace

class TestEntries : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row gives a raw line, the names and Source value it must parse to, and the text AsText
    // writes back. In every row the written form ends each pair with "; ".
    void parsesLines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("formatted");
        // The semicolon is inside quotes, so the splitter must track quote state. The value comes
        // back unquoted and is quoted again on output.
        QTest::newRow("quoted semicolon does not split")
            << "Source: \"C:\\My Files\\a;b.txt\"; DestDir: {app}; Flags: ignoreversion"
            << QStringList{"Source", "DestDir", "Flags"} << "C:\\My Files\\a;b.txt"
            << "Source: \"C:\\My Files\\a;b.txt\"; DestDir: {app}; Flags: ignoreversion; ";
        // "Flags:" with nothing after the colon counts as no value, so Flags is never created.
        QTest::newRow("empty last value is dropped")
            << "Source: a.txt; DestDir: {app}; Flags:" << QStringList{"Source", "DestDir"} << "a.txt"
            << "Source: a.txt; DestDir: {app}; ";
        // Names match in any letter case. The second Source replaces the first at the first
        // position, and the name takes the later spelling.
        QTest::newRow("later duplicate wins at first position")
            << "source: a; DestDir: {app}; Source: b" << QStringList{"Source", "DestDir"} << "b"
            << "Source: b; DestDir: {app}; ";
        // A later empty pair removes the name outright, so Source reads back as an empty string.
        QTest::newRow("later empty value removes") << "Source: a; DestDir: {app}; source:"
            << QStringList{"DestDir"} << "" << "DestDir: {app}; ";
        // Only the first colon of a piece splits name from value, so "Foo(1:2)" stays whole.
        QTest::newRow("colon inside value") << "Source: C:\\x.txt; Check: Foo(1:2)"
            << QStringList{"Source", "Check"} << "C:\\x.txt" << "Source: C:\\x.txt; Check: Foo(1:2); ";
        // "garbage" has no colon and names nothing present, so the line parses as if the piece
        // were absent. lineOfManyNames shows that such a piece removes a name that is present.
        QTest::newRow("piece without colon adds nothing") << "Source: a; garbage; "
            << QStringList{"Source"} << "a" << "Source: a; ";
        // Inside quotes a doubled quote stands for one quote, and writing doubles it again, so the
        // value round-trips.
        QTest::newRow("doubled quotes inside quotes") << "Source: \"say \"\"hi\"\".txt\""
            << QStringList{"Source"} << "say \"hi\".txt" << "Source: \"say \"\"hi\"\".txt\"; ";
    }
    void parsesLines()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, names);
        QFETCH(QString, source);
        QFETCH(QString, formatted);
        TInnoScriptFile file;
        file.SetAsText(line);
        // The helper is called with :: because the list QFETCH declares under the same name hides
        // it here.
        QCOMPARE(::names(file), names);
        QCOMPARE(file.Source(), source);
        QCOMPARE(file.AsText(), formatted);
        // Reading one parameter from the line gives what the parsed entry holds.
        QCOMPARE(ParameterInLine(line, QStringLiteral("SOURCE")), source);
    }

    // Each row sets Source on the entry "Source: a.txt; DestDir: {app}". It gives the line that
    // must be written and how many change notifications the set must fire.
    void setParameterQuotesAndNotifies_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("notifications");
        QTest::newRow("bare") << "b.txt" << "Source: b.txt; DestDir: {app}; " << 1;
        // A value holding a space, a quote or a semicolon is written in quotes, with inner quotes
        // doubled.
        QTest::newRow("space is quoted") << "my file.txt" << "Source: \"my file.txt\"; DestDir: {app}; " << 1;
        QTest::newRow("quote doubled inside quotes") << "a\"b" << "Source: \"a\"\"b\"; DestDir: {app}; " << 1;
        QTest::newRow("semicolon is quoted") << "a;b" << "Source: \"a;b\"; DestDir: {app}; " << 1;
        // Setting an empty value removes the pair rather than writing "Source: ", and it still
        // counts as one change.
        QTest::newRow("empty removes") << "" << "DestDir: {app}; " << 1;
        // Setting the value already held fires nothing, so listeners hear only of real changes.
        QTest::newRow("same value is no change") << "a.txt" << "Source: a.txt; DestDir: {app}; " << 0;
    }
    void setParameterQuotesAndNotifies()
    {
        QFETCH(QString, value);
        QFETCH(QString, line);
        QFETCH(int, notifications);
        TInnoScriptFile file;
        file.SetAsText(QStringLiteral("Source: a.txt; DestDir: {app}"));
        ChangeCounter counter;
        // The counter is attached after SetAsText, so the initial parse is not counted.
        counter.attach(file);
        file.SetSource(value);
        QCOMPARE(file.AsText(), line);
        QCOMPARE(counter.count, notifications);
        QCOMPARE(file.Source(), value); // every value round-trips
    }

    void indexedParameterTakesTableSpelling()
    {
        TInnoScriptRegistryEntry entry;
        // The line spells the name "subkey". Setting it through the typed accessor rewrites it in
        // place with the spelling from the parameter table.
        entry.SetAsText(QStringLiteral("Root: HKCU; subkey: Software\\A; ValueType: string"));
        entry.SetSubKey(QStringLiteral("Software\\B"));
        QCOMPARE(entry.AsText(), QStringLiteral("Root: HKCU; SubKey: Software\\B; ValueType: string; "));
    }

    void wordLists()
    {
        TInnoScriptFile file;
        file.SetAsText(QStringLiteral("Source: a; Flags: IgnoreVersion"));
        ChangeCounter counter;
        counter.attach(file);

        // Looking up a word in a delimited list ignores letter case.
        QVERIFY(file.HasDelimitedProperty(QStringLiteral("Flags"), QStringLiteral("ignoreversion")));
        // Adding a word already present, in any case, leaves the list alone.
        file.AddDelimitedProperty(QStringLiteral("Flags"), QStringLiteral("ignoreversion"));
        QCOMPARE(counter.count, 0); // present in another letter case

        // A new word is appended after the existing ones with the default space delimiter, and
        // "IgnoreVersion" keeps its spelling.
        file.AddDelimitedProperty(QStringLiteral("Flags"), QStringLiteral("recursesubdirs"));
        QCOMPARE(file.Flags(), QStringLiteral("IgnoreVersion recursesubdirs"));
        QCOMPARE(counter.count, 1);

        // Adding to a missing parameter creates it with the word as its only value, placed after
        // the existing parameters.
        file.AddDelimitedProperty(QStringLiteral("Tasks"), QStringLiteral("desktop"));
        QCOMPARE(file.Tasks(), QStringLiteral("desktop"));

        // Removal matches the word in any case.
        file.RemoveDelimitedProperty(QStringLiteral("Flags"), QStringLiteral("IGNOREVERSION"));
        QCOMPARE(file.Flags(), QStringLiteral("recursesubdirs"));
        // Removing the last word drops Flags entirely, so it vanishes from the written line.
        file.RemoveDelimitedProperty(QStringLiteral("Flags"), QStringLiteral("recursesubdirs"));
        QCOMPARE(file.AsText(), QStringLiteral("Source: a; Tasks: desktop; "));
    }

    // Over many entries a memo hands on the last list worked out: each entry still ends as it
    // would alone, whether its list repeats the one before it or not.
    void wordListsOverManyEntriesWithAMemo()
    {
        // The values repeat the list before them, change only its case, add a quoted list with a
        // double space and end with two empty lists in a row. So some entries meet a memo from an
        // identical list and some from a different one.
        const QStringList flags{"a", "a", "A", "\"a  b\"", "a", "", ""};
        for (bool add : {true, false}) {
            // A fresh memo for each pass, so nothing from the add pass reaches the remove pass.
            TInnoScriptFile::WordListMemo memo;
            for (const QString& value : flags) {
                TInnoScriptFile alone, withMemo;
                alone.SetAsText(QStringLiteral("Source: x; Flags: ") + value);
                // withMemo starts from alone's written text, so both begin identical and any
                // difference can only come from the memo.
                withMemo.SetAsText(alone.AsText());
                ChangeCounter aloneCount, memoCount;
                aloneCount.attach(alone);
                memoCount.attach(withMemo);
                if (add) {
                    alone.AddDelimitedProperty(QStringLiteral("Flags"), QStringLiteral("b"));
                    withMemo.AddDelimitedProperty(QStringLiteral("Flags"), QStringLiteral("b"), QStringLiteral(" "), &memo);
                } else {
                    alone.RemoveDelimitedProperty(QStringLiteral("Flags"), QStringLiteral("a"));
                    withMemo.RemoveDelimitedProperty(QStringLiteral("Flags"), QStringLiteral("a"), QStringLiteral(" "), &memo);
                }
                // Both the text and the number of notifications must match, so a memo may neither
                // skip nor add a change.
                QCOMPARE(withMemo.AsText(), alone.AsText());
                QCOMPARE(memoCount.count, aloneCount.count);
            }
        }
    }

    void removeNormalisesUntidyList()
    {
        TInnoScriptFile file;
        file.SetAsText(QStringLiteral("Source: a; Flags: \"x  y \""));
        ChangeCounter counter;
        counter.attach(file);
        // Removing an absent word still rewrites the list. The empty piece from the double space
        // and the trailing space go, the words are joined by single spaces and written unquoted,
        // and since the text changed, one notification fires.
        file.RemoveDelimitedProperty(QStringLiteral("Flags"), QStringLiteral("absent"));
        QCOMPARE(file.AsText(), QStringLiteral("Source: a; Flags: x y; "));
        QCOMPARE(counter.count, 1);
    }

    void updateBracketsChanges()
    {
        TInnoScriptFile file;
        ChangeCounter counter;
        counter.attach(file);
        // Between BeginUpdate and EndUpdate, notifications are held back. EndUpdate then fires a
        // single one for both sets.
        file.BeginUpdate();
        file.SetSource(QStringLiteral("a"));
        file.SetDestDir(QStringLiteral("{app}"));
        QCOMPARE(counter.count, 0);
        file.EndUpdate();
        QCOMPARE(counter.count, 1);
    }

    void unquotes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("quoted with doubled quotes") << "\"a \"\"b\"\" c\"" << "a \"b\" c";
        QTest::newRow("bare") << "a b" << "a b";
        // A lone quote is taken as the opening quote and leaves nothing.
        QTest::newRow("lone quote") << "\"" << "";
        QTest::newRow("empty quotes") << "\"\"" << "";
        // The outer two of three quotes are taken off, and the one left stands for itself.
        QTest::newRow("three quotes") << "\"\"\"" << "\"";
        // Without outer quotes, doubled quotes still collapse, pairing from the left, so a run of
        // three gives two.
        QTest::newRow("odd run pairs from the left") << "a\"\"\"b" << "a\"\"b";
        // A leading quote is taken off even with no closing one, and the pair after it becomes one
        // quote.
        QTest::newRow("opening quote only") << "\"\"\"a" << "\"a";
        QTest::newRow("closing quote only") << "a\"\"\"" << "a\"";
    }
    void unquotes()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(UnquoteValue(text), expected);
    }

    void helpers()
    {
        QStringList pieces;
        // Splitting keeps the empty piece between the two spaces but none after the trailing
        // space. Joining skips empty pieces, so a split then a join collapses runs of delimiters.
        SplitDelimited(QStringLiteral("a  b "), pieces, QLatin1Char(' '));
        QCOMPARE(pieces, (QStringList{"a", "", "b"}));
        QCOMPARE(JoinDelimited(pieces, QLatin1Char(' ')), QStringLiteral("a b"));
        // ParameterNames maps an index to the spelling a name is written with.
        QCOMPARE(ParameterNames(33), QStringLiteral("SubKey"));
        QCOMPARE(ParameterNames(45), QStringLiteral("InfoAfterFile"));
    }

    // The name=value rule over a line of many names: a later pair of a name replaces the first
    // in place with its spelling, a name without value removes it, a removed name comes back
    // last. Large enough that a scan of the pairs per name would run for minutes.
    void lineOfManyNames()
    {
        constexpr int count = 200000;
        QString line;
        // Every name i first gets the value a<i>.
        for (int i = 0; i < count; ++i)
            line += QStringLiteral("Name%1: a%1; ").arg(i);
        // Odd names get a second pair in lower case, which replaces the first in place and takes
        // its spelling.
        for (int i = 1; i < count; i += 2)
            line += QStringLiteral("name%1: b%1; ").arg(i);
        // Every fourth name, 0 included, gets a piece without a colon, which removes it.
        for (int i = 0; i < count; i += 4)
            line += QStringLiteral("NAME%1; ").arg(i);
        // Name 0 is given again after its removal, so it comes back last rather than at its old
        // place.
        line += QStringLiteral("NAME0: c");

        QString expected;
        for (int i = 0; i < count; ++i) {
            if (i % 4 == 0)
                continue;
            expected += i % 2 ? QStringLiteral("name%1: b%1; ").arg(i) : QStringLiteral("Name%1: a%1; ").arg(i);
        }
        expected += QStringLiteral("NAME0: c; ");

        TInnoScriptFile file;
        file.SetAsText(line);
        // 200000 names, less the 50000 removed, plus name 0 re-added, gives 150001 parameters.
        QCOMPARE(file.ParameterCount(), count - count / 4 + 1);
        QCOMPARE(file.AsText(), expected);
        // Lookup ignores case, and a removed name gives a null string.
        QCOMPARE(file.GetParameter(QStringLiteral("nAmE0")), QStringLiteral("c"));
        QCOMPARE(file.GetParameter(QStringLiteral("name4")), QString());
        QCOMPARE(file.GetParameter(QStringLiteral("NAME199999")), QStringLiteral("b199999"));
    }

    // A value of millions of doubled quotes, read more than once, as a list page would.
    void valueOfManyQuotes()
    {
        constexpr qsizetype pairs = 20000000;
        // 40000000 quote characters, which collapse to 20000000 inside the quoted value.
        const QString quotes(2 * pairs, QLatin1Char('"'));
        TInnoScriptFile file;
        file.SetAsText(QStringLiteral("Source: \"x") + quotes + QStringLiteral("y\"; DestDir: {app}"));
        const QString expected = QLatin1Char('x') + QString(pairs, QLatin1Char('"')) + QLatin1Char('y');
        QCOMPARE(file.Source(), expected);
        // A second read must give exactly what the first gave.
        QCOMPARE(file.Source(), expected);
        // DestDir, which follows the long quoted run, must still be found.
        QCOMPARE(file.DestDir(), QStringLiteral("{app}"));
    }

    void identitiesAreNeverReused()
    {
        quint64 first;
        {
            // a is destroyed before b is made, so b may take a's storage. Ids must differ anyway,
            // so an Id cannot be taken from the object's address.
            TInnoScriptFile a;
            first = a.Id();
        }
        TInnoScriptFile b;
        QVERIFY(b.Id() != first);
    }
};

// Runs the test slots without a GUI application object; the moc include supplies the meta-object
// code for the class defined in this file.
QTEST_GUILESS_MAIN(TestEntries)
#include "test_entries.moc"
