// What an edit dialog shows of several entries and what it writes back: values common to all,
// mixed values, flags in some of the entries, and writes of only what was changed.
#include "model/EntryFields.h"
#include "model/InnoScript.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// The header is used both to build the script and to read its lines back.
const QString kHeader = QStringLiteral("[Files]");

// A script of [Files] lines, its entries read and handed to a detached list as a dialog holds
// them (the list does not own them).
struct Fixture {
    explicit Fixture(const QStringList& lines)
    {
        // A comment line before [Files] and a [Code] section after it, all with CRLF endings, let
        // the tests check that Store leaves the text outside the entries as it was.
        script.SetText(QStringList{QStringLiteral("; before"), kHeader}.join(QLatin1String("\r\n")) + QLatin1String("\r\n")
                       + lines.join(QLatin1String("\r\n")) + QLatin1String("\r\n[Code]\r\n"));
        // Refresh reads the entries from the script text, and only then can they be handed to
        // records.
        script.ScriptFiles().Refresh();
        for (TInnoSectionListItem* entry : script.ScriptFiles())
            records.Append(entry);
    }
    // Reads the [Files] lines back from the script text. A line Store left alone comes back
    // exactly as given, while a rewritten one has the formatted form ending in "; ".
    QStringList Entries() const
    {
        QStringList result;
        script.SectionStrings(kHeader, result);
        return result;
    }
    TInnoScript script;
    TInnoScriptFiles records{nullptr};
};

} // namespace

class TestEntryFields : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row gives the [Files] lines, the text the DestDir box loads, whether that box is mixed,
    // and the state of the ignoreversion box.
    void loadsWhatTheEntriesShare_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("mixed");
        QTest::addColumn<int>("flag");
        // Flag words match in any case and anywhere in the list, so both entries have the flag.
        QTest::newRow("same folder, flag in both in any case")
            << QStringList{"Source: a; DestDir: {app}; Flags: IgnoreVersion", "Source: b; DestDir: {app}; Flags: x ignoreversion"}
            << "{app}" << false << int(psSelected);
        // Text values are compared with case, so {app} and {APP} are mixed and the box loads
        // empty. The flag is in one entry of two, which gives psBoth.
        QTest::newRow("folders differ in case only, flag in one")
            << QStringList{"Source: a; DestDir: {app}; Flags: ignoreversion", "Source: b; DestDir: {APP}"} << "" << true
            << int(psBoth);
        // Values are compared after unquoting.
        QTest::newRow("quoted and bare value are the same value")
            << QStringList{"Source: a; DestDir: \"{app}\"", "Source: b; DestDir: {app}"} << "{app}" << false << int(psUnselected);
        // A parameter the entry lacks loads as empty and not mixed, and its flag as unselected.
        QTest::newRow("one entry without the parameter") << QStringList{"Source: a"} << "" << false << int(psUnselected);
        // Words are matched whole, so a word that merely contains the flag does not count.
        QTest::newRow("a word that only contains the flag")
            << QStringList{"Source: a; Flags: ignoreversionx"} << "" << false << int(psUnselected);
    }
    void loadsWhatTheEntriesShare()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, text);
        QFETCH(bool, mixed);
        QFETCH(int, flag);
        Fixture f(lines);
        TEntryFields fields;
        const int dir = fields.AddText(QStringLiteral("DestDir"));
        const int ignore = fields.AddWord(QStringLiteral("Flags"), QStringLiteral("ignoreversion"));
        fields.Load(f.records);
        QCOMPARE(fields.LoadedText(dir), text);
        QCOMPARE(fields.IsMixed(dir), mixed);
        QCOMPARE(int(fields.LoadedState(ignore)), flag);
        // Right after Load, the current state equals the loaded one.
        QCOMPARE(int(fields.State(ignore)), flag);
    }

    // A dialog with boxes for a thousand components (in any letter case, one whose lower case is
    // longer than itself) and two boxes for one flag: each box tells in how many entries its
    // word stands.
    void manyWordsOfSeveralParameters()
    {
        // Comp1 is in all three entries in some case, comp2 and İstanbul only in the first, comp3
        // only in the third. ignoreversion is in the first two entries and touch only in the
        // second.
        Fixture f({QString::fromUtf8("Source: a; Components: Comp1 comp2 \u0130stanbul; Flags: ignoreversion"),
                   QStringLiteral("Source: b; Components: comp1; Flags: IgnoreVersion touch"),
                   QStringLiteral("Source: c; Components: COMP1 comp3")});
        TEntryFields fields;
        QList<int> components;
        for (int i = 0; i < 1000; ++i)
            components.append(fields.AddWord(QStringLiteral("Components"), (i % 2 ? QStringLiteral("COMP%1") : QStringLiteral("comp%1")).arg(i)));
        // İstanbul appears only in the first entry, so its box must load as psBoth.
        const int istanbul = fields.AddWord(QStringLiteral("Components"), QString::fromUtf8("\u0130stanbul"));
        const int ignore = fields.AddWord(QStringLiteral("Flags"), QStringLiteral("ignoreversion"));
        const int touch = fields.AddWord(QStringLiteral("Flags"), QStringLiteral("touch"));
        // A second box for the same flag, in another spelling, loads the same state as the first.
        const int ignoreAgain = fields.AddWord(QStringLiteral("Flags"), QStringLiteral("IgnoreVersion"));
        fields.Load(f.records);
        QCOMPARE(int(fields.LoadedState(components[0])), int(psUnselected));
        QCOMPARE(int(fields.LoadedState(components[1])), int(psSelected));
        QCOMPARE(int(fields.LoadedState(components[2])), int(psBoth));
        QCOMPARE(int(fields.LoadedState(components[3])), int(psBoth));
        QCOMPARE(int(fields.LoadedState(components[999])), int(psUnselected));
        QCOMPARE(int(fields.LoadedState(istanbul)), int(psBoth));
        QCOMPARE(int(fields.LoadedState(ignore)), int(psBoth));
        QCOMPARE(int(fields.LoadedState(ignoreAgain)), int(psBoth));
        QCOMPARE(int(fields.LoadedState(touch)), int(psBoth));
    }

    // Row: the field changed ("DestDir" takes text, "Flags:word" a state) and the lines after
    // Store; every other line of the script stays as it was.
    void storesOnlyWhatChanged_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("state");
        QTest::addColumn<QStringList>("expected");
        const QStringList mixedDirs{"Source: a; DestDir: {app}; Flags: ignoreversion", "Source: b; DestDir: {sys}"};
        // An empty box over mixed values leaves each entry as it is, so nothing is written.
        QTest::newRow("mixed folder left empty stays mixed") << mixedDirs << "DestDir" << "" << 0 << mixedDirs;
        // A typed value goes to every entry, which rewrites both lines in the formatted form.
        QTest::newRow("typed folder goes to all")
            << mixedDirs << "DestDir" << "{tmp}" << 0
            << QStringList{"Source: a; DestDir: {tmp}; Flags: ignoreversion; ", "Source: b; DestDir: {tmp}; "};
        // Clearing a value that all entries shared removes the pair from each.
        QTest::newRow("cleared common value is removed from all")
            << QStringList{"Source: a; DestDir: x", "Source: b; DestDir: x; Tasks: t"} << "DestDir" << "" << 0
            << QStringList{"Source: a; ", "Source: b; Tasks: t; "};
        // psBoth leaves each entry's flag as it was.
        QTest::newRow("grayed flag changes nothing") << mixedDirs << "Flags:ignoreversion" << "" << int(psBoth) << mixedDirs;
        // Only the entry lacking the flag is rewritten; the first line keeps its original text,
        // without the trailing "; ".
        QTest::newRow("checked flag is appended where it lacks")
            << mixedDirs << "Flags:ignoreversion" << "" << int(psSelected)
            << QStringList{"Source: a; DestDir: {app}; Flags: ignoreversion", "Source: b; DestDir: {sys}; Flags: ignoreversion; "};
        // IgnoreVersion is matched in any case. The second entry, which lacks the flag, is left
        // untouched.
        QTest::newRow("unchecked flag is removed where it is, in any case")
            << QStringList{"Source: a; Flags: IgnoreVersion recursesubdirs", "Source: b"} << "Flags:ignoreversion" << ""
            << int(psUnselected) << QStringList{"Source: a; Flags: recursesubdirs; ", "Source: b"};
        // Setting the value as it was loaded is no change, so the quoted text is not rewritten.
        QTest::newRow("value as loaded keeps its quotes")
            << QStringList{"Source: \"my file.txt\"; DestDir: {app}"} << "Source" << "my file.txt" << 0
            << QStringList{"Source: \"my file.txt\"; DestDir: {app}"};
    }
    void storesOnlyWhatChanged()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(int, state);
        QFETCH(QStringList, expected);
        Fixture f(lines);
        TEntryFields fields;
        const int source = fields.AddText(QStringLiteral("Source"));
        const int dir = fields.AddText(QStringLiteral("DestDir"));
        const int ignore = fields.AddWord(QStringLiteral("Flags"), QStringLiteral("ignoreversion"));
        // Load comes before the edits, since what Store writes is judged against what was loaded.
        fields.Load(f.records);
        const QString before = f.script.Text();
        if (field == QLatin1String("Source"))
            fields.SetText(source, text);
        else if (field == QLatin1String("DestDir"))
            fields.SetText(dir, text);
        else
            fields.SetState(ignore, TInnoPropertyState(state));
        // The spy is made after the edits, so it counts only what Store emits.
        QSignalSpy changes(&f.script, &TInnoScript::OnContentsChange);
        fields.Store(f.records);
        QCOMPARE(f.Entries(), expected);
        // When no line should change, Store must emit no OnContentsChange and must not alter the
        // text by a single character.
        if (expected == lines) {
            QCOMPARE(changes.size(), 0);
            QCOMPARE(f.script.Text(), before);
        }
        // The text before and after [Files] survives every row.
        QVERIFY(f.script.Text().startsWith(QLatin1String("; before\r\n[Files]\r\n")));
        QVERIFY(f.script.Text().endsWith(QLatin1String("\r\n[Code]\r\n")));
    }

    // A new entry's parameters are written in the order of the rows, empty ones not at all.
    void newEntryTakesRowOrder()
    {
        TInnoScriptFiles records(nullptr);
        // The list does not own the entry, so the unique_ptr does.
        std::unique_ptr<TInnoSectionListItem> entry(records.NewItem());
        records.Append(entry.get());
        TEntryFields fields;
        const int source = fields.AddText(QStringLiteral("Source"));
        const int dir = fields.AddText(QStringLiteral("DestDir"));
        const int name = fields.AddText(QStringLiteral("DestName"));
        const int recurse = fields.AddWord(QStringLiteral("Flags"), QStringLiteral("recursesubdirs"));
        const int ignore = fields.AddWord(QStringLiteral("Flags"), QStringLiteral("ignoreversion"));
        // Load over an entry with no parameters gives empty boxes and unselected flags, and the
        // sets below are judged against those.
        fields.Load(records);
        // The boxes are set out of row order, DestDir before Source and ignoreversion before
        // recursesubdirs. The written text still follows the order the rows were added in.
        fields.SetText(dir, QStringLiteral("{app}"));
        fields.SetText(source, QStringLiteral("c:\\my files\\a.txt"));
        // An empty DestName writes no pair.
        fields.SetText(name, QString());
        fields.SetState(ignore, psSelected);
        fields.SetState(recurse, psSelected);
        fields.Store(records);
        // Source is quoted because its value contains spaces.
        QCOMPARE(entry->AsText(),
                 QStringLiteral("Source: \"c:\\my files\\a.txt\"; DestDir: {app}; Flags: recursesubdirs ignoreversion; "));
    }
};

QTEST_GUILESS_MAIN(TestEntryFields)
#include "test_entry_fields.moc"
