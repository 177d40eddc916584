// Changes of the document touch only the lines they are about: ranged changes with their
// notifications, each line's own break, entries continued over several lines, and bindings that
// survive every operation (checked against a plain re-read of the text).
#include "model/EntryBatch.h"
#include "model/InnoScript.h"
#include "model/ScriptValueWatch.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

namespace {

using Range = QList<int>; // first, removed, added

QList<Range> rangesOf(const QSignalSpy& spy)
{
    QList<Range> result;
    for (const QList<QVariant>& args : spy)
        result.append({args[0].toInt(), args[1].toInt(), args[2].toInt()});
    return result;
}

// A [Files] entry continued over three physical lines, between two plain entries.
const char* const kContinued =
    "[Setup]\r\nAppName=x\r\n\r\n[Files]\r\nSource: a; DestDir: {app}\r\n"
    "Source: \"b.dll\"; DestDir: \"{app}\"; \\\r\n  Flags: ignoreversion; \\\r\n  Components: main\r\n"
    "Source: c; DestDir: {app}\r\n\r\n[Run]\r\nFilename: x\r\n";

// A line ending in a lone CR before an empty line ending in LF is one CR LF line, as a re-read
// of the bytes finds it; the document keeps its lines so.
void joinCrBeforeEmptyLf(TScriptLineList& lines)
{
    for (qsizetype k = 0; k + 1 < lines.size();) {
        if (lines[k].brk == TLineBreak::Cr && lines[k + 1].text.isEmpty() && lines[k + 1].brk == TLineBreak::Lf) {
            lines[k].brk = TLineBreak::CrLf;
            lines.removeAt(k + 1);
        } else {
            ++k;
        }
    }
}

} // namespace

class TestDocumentEdits : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each operation reports exactly the lines it changed; bindings outside stay.
    void rangedNotifications_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QList<Range>>("ranges");
        QTest::newRow("update entry") << "update" << QStringLiteral("[Files]\r\nSource: a; DestDir: q; \r\nSource: b; DestDir: y\r\n[Run]\r\nFilename: z\r\n")
                                      << QList<Range>{{1, 1, 1}};
        QTest::newRow("add entry") << "add" << QStringLiteral("[Files]\r\nSource: a; DestDir: x\r\nSource: b; DestDir: y\r\nSource: n; \r\n[Run]\r\nFilename: z\r\n")
                                   << QList<Range>{{3, 0, 1}};
        QTest::newRow("delete entry") << "delete" << QStringLiteral("[Files]\r\nSource: b; DestDir: y\r\n[Run]\r\nFilename: z\r\n")
                                      << QList<Range>{{1, 1, 0}};
        QTest::newRow("swap entries") << "swap" << QStringLiteral("[Files]\r\nSource: b; DestDir: y\r\nSource: a; DestDir: x\r\n[Run]\r\nFilename: z\r\n")
                                      << QList<Range>{{1, 2, 2}};
        QTest::newRow("setup value, new section") << "setup" << QStringLiteral("[Files]\r\nSource: a; DestDir: x\r\nSource: b; DestDir: y\r\n[Run]\r\nFilename: z\r\n\r\n[Setup]\r\nAppName=v\r\n\r\n")
                                              << QList<Range>{{5, 0, 2}, {7, 0, 2}};
        // A batch adds each section's entries in one change, a missing section at the end.
        QTest::newRow("batch") << "batch"
                               << QStringLiteral("[Files]\r\nSource: a; DestDir: x\r\nSource: b; DestDir: y\r\nSource: n1; \r\nSource: n2; \r\n"
                                                 "[Run]\r\nFilename: z\r\n\r\n[Dirs]\r\nName: d; \r\n")
                               << QList<Range>{{3, 0, 2}, {7, 0, 3}};
    }
    void rangedNotifications()
    {
        QFETCH(QString, operation);
        QFETCH(QString, expected);
        QFETCH(QList<Range>, ranges);
        TInnoScript script;
        script.SetText(QStringLiteral("[Files]\r\nSource: a; DestDir: x\r\nSource: b; DestDir: y\r\n[Run]\r\nFilename: z\r\n"));
        TInnoScriptFiles& files = script.ScriptFiles();
        files.Refresh();
        script.InstallRunActions().Refresh();
        TInnoScriptInstallRunAction* run = script.InstallRunActions().Items(0);
        QSignalSpy spy(&script, &TInnoScript::OnContentsChange);
        if (operation == QLatin1String("update")) {
            files.Items(0)->SetDestDir(QStringLiteral("q"));
        } else if (operation == QLatin1String("add")) {
            TInnoScriptFile added;
            added.SetSource(QStringLiteral("n"));
            script.AddItem(&added);
        } else if (operation == QLatin1String("delete")) {
            script.DeleteItems(QList<const TInnoSectionListItem*>{files.Items(0)});
        } else if (operation == QLatin1String("swap")) {
            script.SwapItems(files.Items(0), files.Items(1));
        } else if (operation == QLatin1String("setup")) {
            script.SetSetupValue(QStringLiteral("[Setup]"), QStringLiteral("AppName"), QStringLiteral("v"));
        } else if (operation == QLatin1String("batch")) {
            TEntryBatch batch(script);
            TInnoScriptFile file;
            file.SetSource(QStringLiteral("n1"));
            batch.Add(file);
            TInnoScriptDir dir;
            dir.SetParameter(QStringLiteral("Name"), QStringLiteral("d"));
            batch.Add(dir);
            file.SetSource(QStringLiteral("n2"));
            batch.Add(file);
            QVERIFY(spy.isEmpty()); // nothing reaches the script before the flush
            batch.Flush();
        }
        QCOMPARE(script.Text(), expected);
        QCOMPARE(rangesOf(spy), ranges);
        // The [Run] entry kept its binding through the change.
        run->SetParameter(QStringLiteral("Filename"), QStringLiteral("w"));
        QVERIFY(script.Text().contains(QStringLiteral("Filename: w; \r\n")));
    }

    // Within a batch, entries rewriting their own lines one after another are told as one change
    // of those lines (an entry dialog over thousands of entries), in order with the other changes
    // and before the edit's own notices; outside a batch each is told at once.
    void entryRewritesInABatch_data()
    {
        QTest::addColumn<bool>("batch");
        QTest::addColumn<QList<int>>("entries"); // rewritten in this order; -1 adds a line at the end
        QTest::addColumn<QString>("told");
        QTest::newRow("neighbours") << true << QList<int>{0, 1, 2} << "1,3,3 change end";
        QTest::newRow("apart") << true << QList<int>{0, 2} << "1,1,1 3,1,1 change end";
        QTest::newRow("backwards") << true << QList<int>{1, 0} << "2,1,1 1,1,1 change end";
        QTest::newRow("another change between") << true << QList<int>{0, -1, 1, 2} << "1,1,1 6,0,1 2,2,2 change end";
        QTest::newRow("no batch") << false << QList<int>{0, 1} << "1,1,1 change 2,1,1 change";
    }
    void entryRewritesInABatch()
    {
        QFETCH(bool, batch);
        QFETCH(QList<int>, entries);
        QFETCH(QString, told);
        TInnoScript script;
        script.SetText(QStringLiteral("[Files]\r\nSource: a\r\nSource: b\r\nSource: c\r\n[Run]\r\nFilename: z\r\n"));
        TInnoScriptFiles& files = script.ScriptFiles();
        files.Refresh();
        QStringList heard;
        connect(&script, &TInnoScript::OnContentsChange, this,
                [&heard](int first, int removed, int added) { heard << QStringLiteral("%1,%2,%3").arg(first).arg(removed).arg(added); });
        connect(&script, &TInnoScript::OnChange, this, [&heard] { heard << QStringLiteral("change"); });
        connect(&script, &TInnoScript::OnEditEnd, this, [&heard] { heard << QStringLiteral("end"); });
        if (batch)
            script.BeginEdit();
        for (int entry : std::as_const(entries)) {
            if (entry < 0)
                script.ReplaceLines(script.Script().count(), 0, TScriptLineList{{QStringLiteral("; note"), TLineBreak::CrLf}});
            else
                files.Items(entry)->SetDestDir(QStringLiteral("{app}"));
        }
        if (batch)
            script.EndEdit();
        QCOMPARE(heard.join(QLatin1Char(' ')), told);
        QVERIFY(!files.IsTouched()); // the list kept its entries through the rewrites
    }

    // An import that fails half way keeps what it read before the error.
    void batchLeftByAnErrorKeepsItsEntries()
    {
        TInnoScript script;
        script.SetText(QStringLiteral("[Files]\r\nSource: a\r\n"));
        try {
            TEntryBatch batch(script);
            TInnoScriptFile file;
            file.SetSource(QStringLiteral("b"));
            batch.Add(file);
            throw std::runtime_error("unreadable");
        } catch (const std::runtime_error&) {
        }
        QCOMPARE(script.Text(), QStringLiteral("[Files]\r\nSource: a\r\nSource: b; \r\n"));
    }

    // A [Setup] value is changed where it stands; the rest of the section keeps its bytes.
    void setupValueChangesOneLine_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        const char* tail = "\r\n; about the app\r\nAppVersion=1  \r\n\r\n[Setup]\r\nOutputDir=o\r\n";
        QTest::newRow("replace") << "y" << QString::fromLatin1("[Setup]\r\n  \r\nAppName=y") + QString::fromLatin1(tail);
        QTest::newRow("delete") << "" << QString::fromLatin1("[Setup]\r\n  \r\n; about the app\r\nAppVersion=1  \r\n\r\n[Setup]\r\nOutputDir=o\r\n");
    }
    void setupValueChangesOneLine()
    {
        QFETCH(QString, value);
        QFETCH(QString, expected);
        TInnoScript script;
        script.SetText(QStringLiteral("[Setup]\r\n  \r\nappname=x\r\n; about the app\r\nAppVersion=1  \r\n\r\n[Setup]\r\nOutputDir=o\r\n"));
        script.SetSetupValue(QStringLiteral("[Setup]"), QStringLiteral("AppName"), value);
        QCOMPARE(script.Text(), expected);
    }

    // Each line keeps its own break; new lines take the one most of the file uses.
    void lineBreaksPerLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("afterAdd");
        QTest::newRow("CR LF with lone CR")
            << QStringLiteral("[Files]\r\nSource: a\r; c\r\nSource: b\r\n")
            << QStringLiteral("[Files]\r\nSource: a\r; c\r\nSource: b\r\nSource: n; \r\n");
        QTest::newRow("LF majority")
            << QStringLiteral("[Files]\nSource: a\r\n; c\nSource: b\n")
            << QStringLiteral("[Files]\nSource: a\r\n; c\nSource: b\nSource: n; \n");
        QTest::newRow("no final break")
            << QStringLiteral("[Files]\nSource: a")
            << QStringLiteral("[Files]\nSource: a\nSource: n; ");
        QTest::newRow("new section after a text without final break")
            << QStringLiteral("[Setup]\r\nAppName=x")
            << QStringLiteral("[Setup]\r\nAppName=x\r\n\r\n[Files]\r\nSource: n; ");
    }
    void lineBreaksPerLine()
    {
        QFETCH(QString, text);
        QFETCH(QString, afterAdd);
        TInnoScript script;
        script.SetText(text);
        QCOMPARE(script.Text(), text);
        TInnoScriptFile added;
        added.SetSource(QStringLiteral("n"));
        script.AddItem(&added);
        QCOMPARE(script.Text(), afterAdd);
    }

    // The document never holds a lone CR line before an empty LF line: that is one CR LF break
    // to anyone who reads the bytes, and an editor following the document would count lines
    // differently.
    void loneCrBeforeEmptyLfIsOneLine()
    {
        TInnoScript script;
        script.SetText(QStringLiteral("a\rb\n"));
        QSignalSpy spy(&script, &TInnoScript::OnContentsChange);
        script.ReplaceLines(1, 0, TScriptLineList{{QString(), TLineBreak::Lf}});
        QCOMPARE(script.Script().count(), 2);
        QCOMPARE(script.Script().lineBreakAt(0), TLineBreak::CrLf);
        QCOMPARE(script.Text(), QStringLiteral("a\r\nb\n"));
        QCOMPARE(rangesOf(spy), (QList<Range>{{0, 1, 1}}));
        script.SetText(QStringLiteral("a\rx\n\nb\n"));
        spy.clear();
        script.ReplaceLines(1, 1, TScriptLineList{}); // "a\r" now stands before the empty "\n"
        QCOMPARE(script.Text(), QStringLiteral("a\r\nb\n"));
        QCOMPARE(rangesOf(spy), (QList<Range>{{0, 3, 1}}));
    }

    // An entry continued with " \" is one entry over its run of lines.
    void continuedEntries()
    {
        TInnoScript script;
        script.SetText(QString::fromLatin1(kContinued));
        TInnoScriptFiles& files = script.ScriptFiles();
        files.Refresh();
        QCOMPARE(files.Count(), 3);
        TInnoScriptFile* b = files.Items(1);
        QCOMPARE(b->Source(), QStringLiteral("b.dll"));
        QCOMPARE(b->GetParameter(QStringLiteral("Flags")), QStringLiteral("ignoreversion"));
        QCOMPARE(b->GetParameter(QStringLiteral("Components")), QStringLiteral("main"));
        QCOMPARE(script.LineFromScriptObj(b), 5);
        QCOMPARE(script.LineFromScriptObj(files.Items(2)), 8);

        // Reading and re-setting its own values changes nothing.
        const QString before = script.Text();
        b->SetSource(b->Source());
        QCOMPARE(script.Text(), before);

        // Swapping moves the whole run.
        script.SwapItems(files.Items(0), b);
        QCOMPARE(script.Script().at(4), QStringLiteral("Source: \"b.dll\"; DestDir: \"{app}\"; \\"));
        QCOMPARE(script.Script().at(7), QStringLiteral("Source: a; DestDir: {app}"));
        QCOMPARE(script.LineFromScriptObj(b), 4);
        script.SwapItems(files.Items(0), b);
        QCOMPARE(script.Text(), before);

        // An edit writes one line in place of the run; the others keep their bytes.
        b->SetDestDir(QStringLiteral("{sys}"));
        QCOMPARE(script.Text(), QStringLiteral("[Setup]\r\nAppName=x\r\n\r\n[Files]\r\nSource: a; DestDir: {app}\r\n"
                                               "Source: \"b.dll\"; DestDir: {sys}; Flags: ignoreversion; Components: main; \r\n"
                                               "Source: c; DestDir: {app}\r\n\r\n[Run]\r\nFilename: x\r\n"));
        files.Items(2)->SetDestDir(QStringLiteral("{tmp}"));
        QCOMPARE(script.Script().at(6), QStringLiteral("Source: c; DestDir: {tmp}; "));

        // Deleting takes the whole run.
        script.SetText(QString::fromLatin1(kContinued));
        files.Refresh();
        script.DeleteItems(QList<const TInnoSectionListItem*>{files.Items(1)});
        QCOMPARE(script.Text(), QStringLiteral("[Setup]\r\nAppName=x\r\n\r\n[Files]\r\nSource: a; DestDir: {app}\r\n"
                                               "Source: c; DestDir: {app}\r\n\r\n[Run]\r\nFilename: x\r\n"));
    }

    // An entry held while another is added is still written to its own line.
    void entryEditSurvivesAddItem()
    {
        TInnoScript script;
        script.SetText(QStringLiteral("[Files]\r\nSource: a; DestDir: x\r\n[Dirs]\r\nName: d\r\n"));
        script.ScriptFiles().Refresh();
        script.ScriptDirs().Refresh();
        TInnoScriptFile* a = script.ScriptFiles().Items(0);
        TInnoScriptDir added;
        added.SetParameter(QStringLiteral("Name"), QStringLiteral("e"));
        script.AddItem(&added);
        a->SetDestDir(QStringLiteral("y"));
        QCOMPARE(script.Text(), QStringLiteral("[Files]\r\nSource: a; DestDir: y; \r\n[Dirs]\r\nName: d\r\nName: e; \r\n"));
    }

    // A watched name=value line follows every ranged change as a fresh lookup would.
    void valueWatchFollowsRangedChanges()
    {
        const QStringList pool{QStringLiteral("UseRelativePaths=true"), QStringLiteral("userelativepaths=false"),
                               QStringLiteral("UseRelativePaths = true"), QStringLiteral("[Setup]"), QString(),
                               QStringLiteral("AppName=x")};
        QRandomGenerator random(11);
        TInnoScript script;
        script.SetText(QStringLiteral("[Setup]\r\nAppName=x\r\n"));
        TScriptValueWatch watch(script, QStringLiteral("userelativepaths"));
        for (int step = 0; step < 3000; ++step) {
            const int n = script.Script().count();
            const int first = random.bounded(n + 1);
            const int removed = random.bounded(std::min(2, n - first) + 1);
            QStringList lines;
            for (int i = random.bounded(3); i > 0; --i)
                lines.append(pool[random.bounded(int(pool.size()))]);
            script.Script().replaceLines(first, removed, lines);
            if (random.bounded(3) == 0)
                QCOMPARE(watch.Value(), script.GetScriptValue(QStringLiteral("userelativepaths")));
        }
    }

    // Any sequence of ranged edits, entry edits, additions, deletions, swaps and re-reads gives
    // the text a plain list of lines gives, and the bindings a plain re-read of that text gives.
    void randomEditsMatchAPlainReread()
    {
        const QStringList pool{
            QStringLiteral("[Files]"), QStringLiteral("[Run]"), QStringLiteral("[Setup]"), QStringLiteral("; c"), QString(),
            QStringLiteral("Source: s; DestDir: d"), QStringLiteral("Source: t; \\"), QStringLiteral("  DestDir: e; \\"),
            QStringLiteral("  Flags: f"), QStringLiteral("Filename: r; \\"), QStringLiteral("Filename: q"), QStringLiteral("AppName=a"),
        };
        const TLineBreak breaks[] = {TLineBreak::CrLf, TLineBreak::Lf, TLineBreak::Cr};
        QRandomGenerator random(8);
        for (int round = 0; round < 300; ++round) {
            TInnoScript script;
            script.SetText(QString::fromLatin1(kContinued));
            TScriptLineList reference = TScriptLines::splitLines(script.Text());
            script.ScriptFiles().Refresh();
            script.InstallRunActions().Refresh();
            for (int step = 0; step < 80; ++step) {
                const int n = script.Script().count();
                TInnoSectionList& list = random.bounded(2) ? static_cast<TInnoSectionList&>(script.ScriptFiles())
                                                           : static_cast<TInnoSectionList&>(script.InstallRunActions());
                TInnoSectionListItem* entry = list.IsEmpty() ? nullptr : list.Items(random.bounded(list.Count()));
                const int at = entry ? script.LineFromScriptObj(entry) : -1;
                const int op = random.bounded(6);
                const QString textBefore = script.Text();
                switch (op) {
                case 0: { // a ranged edit, as an editor makes
                    const int first = random.bounded(n + 1);
                    const int removed = random.bounded(std::min(3, n - first) + 1);
                    TScriptLineList lines;
                    for (int i = random.bounded(3); i > 0; --i)
                        lines.append({pool[random.bounded(int(pool.size()))], breaks[random.bounded(3)]});
                    if (first + removed == n && !lines.isEmpty())
                        lines.last().brk = TLineBreak::None;
                    script.ReplaceLines(first, removed, lines);
                    reference.remove(first, removed);
                    for (qsizetype i = 0; i < lines.size(); ++i)
                        reference.insert(first + i, lines[i]);
                    break;
                }
                case 1: // an entry edit
                    if (at >= 0) {
                        const int run = script.Script().runLength(at);
                        entry->SetParameter(QStringLiteral("Flags"), QStringLiteral("x%1").arg(step));
                        const TLineBreak brk = reference[at + run - 1].brk;
                        reference.remove(at, run);
                        reference.insert(at, {entry->AsText(), brk});
                    }
                    break;
                case 2: // delete an entry
                    if (at >= 0) {
                        reference.remove(at, script.Script().runLength(at));
                        script.DeleteItems(QList<const TInnoSectionListItem*>{entry});
                    }
                    break;
                case 3: // swap two entries
                    if (at >= 0 && list.Count() > 1) {
                        TInnoSectionListItem* other = list.Items(random.bounded(list.Count()));
                        const int bt = script.LineFromScriptObj(other);
                        if (bt < 0 || bt == at)
                            break;
                        const int lo = std::min(at, bt), hi = std::max(at, bt);
                        const int loRun = script.Script().runLength(lo), hiRun = script.Script().runLength(hi);
                        if (lo + loRun > hi)
                            break;
                        const TScriptLineList loLines = reference.mid(lo, loRun), hiLines = reference.mid(hi, hiRun);
                        const TScriptLineList middle = reference.mid(lo + loRun, hi - lo - loRun);
                        const bool endsBare = reference.last().brk == TLineBreak::None && hi + hiRun == reference.size();
                        TScriptLineList swapped = hiLines + middle + loLines;
                        if (endsBare) {
                            for (TScriptLine& l : swapped)
                                if (l.brk == TLineBreak::None)
                                    l.brk = loLines.last().brk;
                            swapped.last().brk = TLineBreak::None;
                        }
                        for (qsizetype i = 0; i < swapped.size(); ++i)
                            reference[lo + i] = swapped[i];
                        script.SwapItems(entry, other);
                    }
                    break;
                case 4: // a re-read of one list
                    list.Refresh();
                    break;
                case 5: { // add an entry
                    TInnoScriptFile added;
                    added.SetSource(QStringLiteral("n%1").arg(step));
                    script.AddItem(&added);
                    reference.clear(); // placement is tested elsewhere
                    for (int i = 0; i < script.Script().count(); ++i)
                        reference.append({script.Script().at(i), script.Script().lineBreakAt(i)});
                    break;
                }
                }
                joinCrBeforeEmptyLf(reference);
                // Same text, line by line and break by break.
                QVERIFY2(script.Script().count() == int(reference.size()), qPrintable(QStringLiteral("round %1 step %2 op %3\n%4\n---\n%5").arg(round).arg(step).arg(op).arg(textBefore, script.Text())));
                for (int i = 0; i < script.Script().count(); ++i) {
                    QCOMPARE(script.Script().at(i), reference[i].text);
                    if (i + 1 < script.Script().count())
                        QVERIFY(script.Script().lineBreakAt(i) != TLineBreak::None);
                }
                // Every entry still bound sits on the run a plain re-read finds, with its text.
                for (TInnoSectionList* live : {static_cast<TInnoSectionList*>(&script.ScriptFiles()),
                                               static_cast<TInnoSectionList*>(&script.InstallRunActions())}) {
                    TInnoScript reread;
                    reread.ReplaceLines(0, 0, reference); // the same lines (a CR line and an empty LF line stay two)
                    TInnoSectionList* fresh = live == &script.ScriptFiles() ? static_cast<TInnoSectionList*>(&reread.ScriptFiles())
                                                                             : static_cast<TInnoSectionList*>(&reread.InstallRunActions());
                    fresh->Refresh();
                    QHash<int, TInnoSectionListItem*> freshAt;
                    for (TInnoSectionListItem* f : *fresh)
                        freshAt.insert(reread.LineFromScriptObj(f), f);
                    for (TInnoSectionListItem* e : *live) {
                        const int line = script.LineFromScriptObj(e);
                        if (line < 0)
                            continue;
                        TInnoSectionListItem* f = freshAt.value(line);
                        QVERIFY2(f, qPrintable(QStringLiteral("round %1 step %2 op %4: bound line %3 is no entry\n%5\n---\n%6").arg(round).arg(step).arg(line).arg(op).arg(textBefore, script.Text())));
                        QVERIFY2(script.Script().runLength(line) == reread.Script().runLength(line), qPrintable(QStringLiteral("round %1 step %2 op %3 line %4\n%5\n---\n%6").arg(round).arg(step).arg(op).arg(line).arg(QString(textBefore).replace(QLatin1Char('\r'), QLatin1String("<CR>")), script.Text().replace(QLatin1Char('\r'), QLatin1String("<CR>")))));
                        QCOMPARE(e->AsText(), f->AsText());
                    }
                }
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestDocumentEdits)
#include "test_document_edits.moc"
