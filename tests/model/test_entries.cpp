// The entry line grammar: parsing, formatting, quoting and word lists.
#include "model/FileDirEntries.h"
#include "model/IniRegistryEntries.h"

#include <QTest>

namespace {

struct ChangeCounter {
    int count = 0;
    void attach(TInnoSectionListItem& item)
    {
        item.SetOnChange([this](TInnoSectionListItem*) { ++count; });
    }
};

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
    void parsesLines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("formatted");
        QTest::newRow("quoted semicolon does not split")
            << "Source: \"C:\\My Files\\a;b.txt\"; DestDir: {app}; Flags: ignoreversion"
            << QStringList{"Source", "DestDir", "Flags"} << "C:\\My Files\\a;b.txt"
            << "Source: \"C:\\My Files\\a;b.txt\"; DestDir: {app}; Flags: ignoreversion; ";
        QTest::newRow("empty last value is dropped")
            << "Source: a.txt; DestDir: {app}; Flags:" << QStringList{"Source", "DestDir"} << "a.txt"
            << "Source: a.txt; DestDir: {app}; ";
        QTest::newRow("later duplicate wins at first position")
            << "source: a; DestDir: {app}; Source: b" << QStringList{"Source", "DestDir"} << "b"
            << "Source: b; DestDir: {app}; ";
        QTest::newRow("colon inside value") << "Source: C:\\x.txt; Check: Foo(1:2)"
            << QStringList{"Source", "Check"} << "C:\\x.txt" << "Source: C:\\x.txt; Check: Foo(1:2); ";
        QTest::newRow("piece without colon adds nothing") << "Source: a; garbage; "
            << QStringList{"Source"} << "a" << "Source: a; ";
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
        QCOMPARE(::names(file), names);
        QCOMPARE(file.Source(), source);
        QCOMPARE(file.AsText(), formatted);
    }

    void setParameterQuotesAndNotifies_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("notifications");
        QTest::newRow("bare") << "b.txt" << "Source: b.txt; DestDir: {app}; " << 1;
        QTest::newRow("space is quoted") << "my file.txt" << "Source: \"my file.txt\"; DestDir: {app}; " << 1;
        QTest::newRow("quote doubled inside quotes") << "a\"b" << "Source: \"a\"\"b\"; DestDir: {app}; " << 1;
        QTest::newRow("semicolon is quoted") << "a;b" << "Source: \"a;b\"; DestDir: {app}; " << 1;
        QTest::newRow("empty removes") << "" << "DestDir: {app}; " << 1;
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
        counter.attach(file);
        file.SetSource(value);
        QCOMPARE(file.AsText(), line);
        QCOMPARE(counter.count, notifications);
        QCOMPARE(file.Source(), value); // every value round-trips
    }

    void indexedParameterTakesTableSpelling()
    {
        TInnoScriptRegistryEntry entry;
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

        QVERIFY(file.HasDelimitedProperty(QStringLiteral("Flags"), QStringLiteral("ignoreversion")));
        file.AddDelimitedProperty(QStringLiteral("Flags"), QStringLiteral("ignoreversion"));
        QCOMPARE(counter.count, 0); // present in another letter case

        file.AddDelimitedProperty(QStringLiteral("Flags"), QStringLiteral("recursesubdirs"));
        QCOMPARE(file.Flags(), QStringLiteral("IgnoreVersion recursesubdirs"));
        QCOMPARE(counter.count, 1);

        file.AddDelimitedProperty(QStringLiteral("Tasks"), QStringLiteral("desktop"));
        QCOMPARE(file.Tasks(), QStringLiteral("desktop"));

        file.RemoveDelimitedProperty(QStringLiteral("Flags"), QStringLiteral("IGNOREVERSION"));
        QCOMPARE(file.Flags(), QStringLiteral("recursesubdirs"));
        file.RemoveDelimitedProperty(QStringLiteral("Flags"), QStringLiteral("recursesubdirs"));
        QCOMPARE(file.AsText(), QStringLiteral("Source: a; Tasks: desktop; "));
    }

    void removeNormalisesUntidyList()
    {
        TInnoScriptFile file;
        file.SetAsText(QStringLiteral("Source: a; Flags: \"x  y \""));
        ChangeCounter counter;
        counter.attach(file);
        file.RemoveDelimitedProperty(QStringLiteral("Flags"), QStringLiteral("absent"));
        QCOMPARE(file.AsText(), QStringLiteral("Source: a; Flags: x y; "));
        QCOMPARE(counter.count, 1);
    }

    void updateBracketsChanges()
    {
        TInnoScriptFile file;
        ChangeCounter counter;
        counter.attach(file);
        file.BeginUpdate();
        file.SetSource(QStringLiteral("a"));
        file.SetDestDir(QStringLiteral("{app}"));
        QCOMPARE(counter.count, 0);
        file.EndUpdate();
        QCOMPARE(counter.count, 1);
    }

    void helpers()
    {
        QCOMPARE(UnquoteValue(QStringLiteral("\"a \"\"b\"\" c\"")), QStringLiteral("a \"b\" c"));
        QStringList pieces;
        SplitDelimited(QStringLiteral("a  b "), pieces, QLatin1Char(' '));
        QCOMPARE(pieces, (QStringList{"a", "", "b"}));
        QCOMPARE(JoinDelimited(pieces, QLatin1Char(' ')), QStringLiteral("a b"));
        QCOMPARE(ParameterNames(33), QStringLiteral("SubKey"));
        QCOMPARE(ParameterNames(45), QStringLiteral("InfoAfterFile"));
    }

    void identitiesAreNeverReused()
    {
        quint64 first;
        {
            TInnoScriptFile a;
            first = a.Id();
        }
        TInnoScriptFile b;
        QVERIFY(b.Id() != first);
    }
};

QTEST_GUILESS_MAIN(TestEntries)
#include "test_entries.moc"
