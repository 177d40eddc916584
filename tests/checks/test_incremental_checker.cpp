// The checks kept line by line: after any run of edits they must find exactly what a check of the
// whole new text finds, on the real scripts and on lines chosen to move sections, definitions,
// includes, continued lines and [Code] comments about.
#include "catalogue/CatalogueCache.h"
#include "tests/Corpus.h"
#include "checks/IncrementalChecker.h"
#include "checks/ScriptChecker.h"
#include "model/ScriptLines.h"
#include "platform/TextFileCodec.h"
#include "tests/Prerequisite.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString CompilerDir()
{
    return QStringLiteral(CORVANE_TEST_INNOSETUP_DIR);
}

QStringList Dump(const TProblemList& problems)
{
    QStringList shown;
    for (const TProblem& p : problems)
        shown.append(QStringLiteral("%1:%2:%3-%4 %5 %6")
                         .arg(QFileInfo(p.file).fileName())
                         .arg(p.line)
                         .arg(p.column)
                         .arg(p.endColumn)
                         .arg(int(p.severity))
                         .arg(p.message));
    return shown;
}

// Lines that change what other lines mean.
const QStringList kPool{
    "[Setup]", "[Files]", "[Components]", "[Tasks]", "[Types]", "[Languages]", "[CustomMessages]", "[Code]",
    "[Icons]", "[Foo]", "#if X", "#endif", "#sub S", "#endsub", "#include \"inc.iss\"", "#include \"missing.iss\"",
    "#emit \"x\"", "AppName=Again", "SourceDir=sub", "SourceDir={#Dir}", "SourceDir=", "Compression=lzma", "Fooo=1",
    "DefaultDirName={pf}\\x", "Name: main; Description: Main", "Name: extra; Description: Extra; Types: full",
    "Name: full; Description: Full", "Name: desk; Description: D", "Name: \"{#N}\"; Description: D",
    "Name: en; MessagesFile: \"compiler:Default.isl\"", "Name: de; MessagesFile: \"nothere.isl\"",
    "Source: \"a.txt\"; DestDir: \"{app}\"; Components: main", "Source: \"b.txt\"; DestDir: \"{app}\"; Languages: en",
    "Source: \"b.txt\"; DestDir: \"{app}\"; Tasks: desk; Check: IsMine", "Source: \"compiler:Default.isl\"; DestDir: \"{app}\"",
    "Name: \"{group}\\{cm:Hello}\"; Filename: \"{app}\\{code:IsMine}\"", "Hello=Hi", "en.Hello=Hi",
    "function IsMine: Boolean;", "procedure Other;", "{ a comment", "}", "Source: \"a.txt\"; \\",
    "  DestDir: \"{app}\"; Flags: bad", "; comment", "", "begin", "end;"};

// A script being edited, its checker told of each edit.
class TEditedScript {
public:
    // The checker is handed the starting lines once here, so its problems can be compared with a
    // whole check before any edit is made.
    TEditedScript(const TLanguageCatalogue& catalogue, const QString& file, QStringList lines)
        : FLines(std::move(lines)), FFile(file), FChecker(catalogue, file, CompilerDir())
    {
        FChecker.SetLines(FLines);
    }

    // Picks one of eight kinds of edit at a random line and passes each change through Replace, so
    // the checker hears of every change. On an empty script the line is 0, the kinds that need an
    // existing line do nothing, and the others still report an edit at 0.
    void Edit(QRandomGenerator& random)
    {
        const int count = int(FLines.size());
        const int line = count > 0 ? int(random.bounded(count)) : 0;
        const auto pool = [&] { return kPool[int(random.bounded(int(kPool.size())))]; };
        switch (random.bounded(8)) {
        case 0: { // a character typed
            if (count == 0)
                break;
            QString& text = FLines[line];
            // bounded(13) covers the thirteen characters of the literal, and a position from 0 to
            // size allows typing after the last character.
            text.insert(int(random.bounded(int(text.size()) + 1)), QChar(u"ab;:=[]{}\" \\#"[random.bounded(13)]));
            // The list {text} is built before Replace removes the line, so the edited text
            // survives the removal.
            Replace(line, 1, {text});
            break;
        }
        case 1: { // a character deleted
            if (count == 0 || FLines[line].isEmpty())
                break;
            // This case copies the line instead of editing it through a reference; the copy is
            // what Replace puts back.
            QString text = FLines[line];
            text.remove(int(random.bounded(int(text.size()))), 1);
            Replace(line, 1, {text});
            break;
        }
        case 2:
            Replace(line, 0, {pool()});
            break;
        case 3:
            Replace(line, std::min(count - line, int(random.bounded(1, 4))), {});
            break;
        case 4:
            // Replaces zero to two lines with two pool lines, which covers both a pure insertion
            // and an exchange.
            Replace(line, std::min(count - line, int(random.bounded(3))), {pool(), pool()});
            break;
        case 5: { // a line split
            if (count == 0)
                break;
            const QString text = FLines[line];
            const int at = int(random.bounded(int(text.size()) + 1));
            // Splitting at 0 gives an empty line followed by the whole text; splitting at size
            // gives the text followed by an empty line.
            Replace(line, 1, {text.left(at), text.mid(at)});
            break;
        }
        case 6: // two lines joined
            // Only joins when a next line exists, so on the last line this edit does nothing.
            if (line + 1 < count)
                Replace(line, 2, {FLines[line] + FLines[line + 1]});
            break;
        default: // a line continued, or no longer
            if (count == 0)
                break;
            // Toggles a trailing " \\": chopped(2) removes exactly the two characters that the
            // other branch appends.
            Replace(line, 1, {FLines[line].endsWith(QLatin1String(" \\")) ? FLines[line].chopped(2)
                                                                         : FLines[line] + QLatin1String(" \\")});
            break;
        }
    }

    // The checker reads text only through this callback, indexed into FLines as they stand now, so
    // any edits made since the last update are read together.
    void Update()
    {
        FChecker.Update([this](int i) { return FLines[i]; });
    }

    // Returns the checker's problems in the same text form as Whole, so the two lists compare line
    // by line.
    QStringList Incremental() const { return Dump(FChecker.Problems()); }
    // Builds a new TScriptChecker for every call, so nothing from earlier checks can carry over
    // into the reference result.
    QStringList Whole(const TLanguageCatalogue& catalogue) const
    {
        return Dump(TScriptChecker(catalogue, CompilerDir()).Check(FLines, FFile));
    }

private:
    void Replace(int first, int removed, const QStringList& added)
    {
        FLines.remove(first, removed);
        for (int i = 0; i < added.size(); ++i)
            FLines.insert(first + i, added[i]);
        FChecker.LinesChanged(first, removed, int(added.size()));
    }

    QStringList FLines;
    QString FFile;
    TIncrementalChecker FChecker;
};

} // namespace

// One catalogue and one folder of prepared files are made in initTestCase and shared by every test
// below.
class TestIncrementalChecker : public QObject {
    Q_OBJECT

    QTemporaryDir FCache;
    QTemporaryDir FFolder; // beside the edited scripts: an include, sources, a source folder
    TLanguageCatalogue FCatalogue;

    // Every script is checked as setup.iss inside FFolder, so names in the pool such as "a.txt",
    // "sub" and "inc.iss" resolve against the files made in initTestCase.
    QString ScriptFile() const { return FFolder.filePath(QStringLiteral("setup.iss")); }

    // Edits the lines at random and compares with a whole check after each update.
    void Follow(const QString& name, const QStringList& lines, quint32 seed, int edits)
    {
        // Seeding with a fixed value makes a run repeatable, and the failure message prints the
        // seed and the step to reproduce it.
        QRandomGenerator random(seed);
        TEditedScript script(FCatalogue, ScriptFile(), lines);
        // Checks that the starting state already agrees before any edit is made.
        QCOMPARE(script.Incremental(), script.Whole(FCatalogue));
        for (int step = 0; step < edits; ++step) {
            script.Edit(random);
            // Sometimes several edits come before an update, as a language client sends them.
            if (random.bounded(4) == 0)
                continue;
            // One update covers every edit made since the previous one, including any that were
            // skipped above.
            script.Update();
            const QStringList incremental = script.Incremental();
            const QStringList whole = script.Whole(FCatalogue);
            if (incremental != whole)
                QFAIL(qPrintable(QStringLiteral("%1, seed %2, edit %3:\nincremental:\n%4\nwhole:\n%5")
                                     .arg(name)
                                     .arg(seed)
                                     .arg(step)
                                     .arg(incremental.join(QLatin1Char('\n')), whole.join(QLatin1Char('\n')))));
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Keeps QStandardPaths away from the user's real standard locations while the tests run.
        QStandardPaths::setTestModeEnabled(true);
        FCatalogue = TCatalogueCache(FCache.path()).Load(CompilerDir());
        // a.txt is made only at the top and b.txt only under sub, so whether a pool Source line
        // finds its file depends on which SourceDir line stands above it.
        QDir(FFolder.path()).mkpath(QStringLiteral("sub"));
        for (const QString& file : {QStringLiteral("a.txt"), QStringLiteral("sub/b.txt")}) {
            QFile out(FFolder.filePath(file));
            QVERIFY(out.open(QIODevice::WriteOnly));
        }
        QFile include(FFolder.filePath(QStringLiteral("inc.iss")));
        QVERIFY(include.open(QIODevice::WriteOnly));
        // The include adds a task, sets AppName and SourceDir=sub again and declares IsMine in
        // [Code], so inserting or removing the pool's #include line changes how the lines after it
        // read.
        include.write("[Tasks]\nName: fromInclude; Description: x\n[Setup]\nAppName=FromInclude\nSourceDir=sub\n"
                      "[Code]\nfunction IsMine: Boolean;\n");
    }

    void editsMatchAWholeCheck_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<quint32>("seed");
        const QStringList head{"[Setup]", "AppName=T", "AppVersion=1", "DefaultDirName={autopf}\\T"};
        // Makes twelve scripts, each the four-line head plus forty pool lines. The lines are drawn
        // with seed * 7919, which keeps them apart from the edit sequence that Follow draws with
        // the plain seed.
        for (quint32 seed = 1; seed <= 12; ++seed) {
            QStringList lines = head;
            QRandomGenerator random(seed * 7919);
            for (int i = 0; i < 40; ++i)
                lines.append(kPool[int(random.bounded(int(kPool.size())))]);
            QTest::addRow("pool lines, seed %u", seed) << lines << seed;
        }
    }

    void editsMatchAWholeCheck()
    {
        // Without a complete catalogue the expected problems cannot be known, so the test is
        // reported as missing a prerequisite.
        if (!FCatalogue.IsComplete())
            CORVANE_MISSING_PREREQUISITE("Inno Setup's help file is missing; run scripts/setup");
        QFETCH(QStringList, lines);
        QFETCH(quint32, seed);
        Follow(QTest::currentDataTag(), lines, seed, 300);
    }

    void corpusEditsMatchAWholeCheck()
    {
        if (!FCatalogue.IsComplete())
            CORVANE_MISSING_PREREQUISITE("Inno Setup's help file is missing; run scripts/setup");
        const QDir dir(CorpusFolder());
        if (!dir.exists())
            CORVANE_MISSING_PREREQUISITE("the corpus folder is missing (CORVANE_CORPUS)");
        const QFileInfoList files = dir.entryInfoList({QStringLiteral("*.iss")}, QDir::Files, QDir::Name);
        // Guards against a nearly empty corpus letting the test pass without checking anything.
        QVERIFY(files.size() > 10);
        // Each file gets its own seed, so a failure names both the file and the seed that
        // reproduces it.
        quint32 seed = 1;
        for (const QFileInfo& info : files) {
            const QStringList lines = TScriptLines::splitText(platform::ReadTextFile(info.absoluteFilePath()));
            Follow(info.fileName(), lines, seed++, 40);
        }
    }

    // A long script read afresh is read in two halves at once, the second from a guess of where
    // the first ends; whatever stands around the middle, the problems are those of one reading.
    void halvesMatchOneReading_data()
    {
        QTest::addColumn<QStringList>("middle"); // put many times about the middle
        QTest::addColumn<QStringList>("below");  // put once below them
        // The base case with nothing added; because main is never defined in [Components], every
        // entry already yields problems.
        QTest::newRow("entries") << QStringList{} << QStringList{};
        QTest::newRow("a section header") << QStringList{"[Tasks]", "Name: t; Description: x", "[Files]"} << QStringList{};
        QTest::newRow("an #if around the middle") << QStringList{"#if X"} << QStringList{"#endif"};
        QTest::newRow("a #sub body") << QStringList{"#sub S", "[Files]"} << QStringList{"#endsub"};
        QTest::newRow("a section opened inside #if") << QStringList{"#ifdef X", "[Components]", "#endif"} << QStringList{};
        QTest::newRow("a [Code] comment left open") << QStringList{"[Code]", "{ open", "[Files]"} << QStringList{"}"};
        QTest::newRow("continued lines") << QStringList{"Source: \"a.txt\"; \\", "  DestDir: \"{app}\"; \\", "  Flags: bad"}
                                         << QStringList{};
        QTest::newRow("an #include that cannot be read") << QStringList{"#include \"missing.iss\""} << QStringList{};
        QTest::newRow("a directive set again") << QStringList{"[Setup]", "AppName=Again", "SourceDir=sub", "[Files]"}
                                               << QStringList{};
        // The definition lands below all the uses of main, so a reading that stops or splits early
        // would report those uses differently.
        QTest::newRow("a name defined below its uses") << QStringList{} << QStringList{"[Components]", "Name: main; Description: M"};
        QTest::newRow("sources found among those missing") << QStringList{"Source: \"a.txt\"; DestDir: \"{app}\""}
                                                           << QStringList{};
    }

    void halvesMatchOneReading()
    {
        if (!FCatalogue.IsComplete())
            CORVANE_MISSING_PREREQUISITE("Inno Setup's help file is missing; run scripts/setup");
        QFETCH(QStringList, middle);
        QFETCH(QStringList, below);
        // Long enough to be read in two halves; every entry finds what the halves could get wrong.
        QStringList lines{"[Setup]", "AppName=T", "AppVersion=1", "DefaultDirName={autopf}\\T", "[Files]"};
        // Every entry names the undefined component main and the flag foo, which is what makes the
        // whole check report over a thousand problems.
        const QString entry = QStringLiteral("Source: \"b.txt\"; DestDir: \"{app}\\%1\"; Components: main; Flags: foo");
        for (int i = 0; i < 20000; ++i)
            lines.append(entry.arg(i));
        // Inserted before the middle lines, which all go in at lower positions and push it further
        // down: with three middle lines it ends up at 16000 + 40 * 3.
        for (int i = 0; i < below.size(); ++i)
            lines.insert(16000 + i, below[i]);
        // Wherever the halves meet, some of these stand near it.
        for (int at = 14750; at >= 5000; at -= 250)
            for (int i = 0; i < middle.size(); ++i)
                lines.insert(at + i, middle[i]);

        TIncrementalChecker oneReading(FCatalogue, ScriptFile(), CompilerDir());
        // Reset with only a count, followed by Update, makes the checker read the whole script
        // afresh through the callback. That path differs from SetLines, which is given the lines
        // themselves.
        oneReading.Reset(int(lines.size()));
        oneReading.Update([&lines](int i) { return lines[i]; });
        const QStringList whole = Dump(TScriptChecker(FCatalogue, CompilerDir()).Check(lines, ScriptFile()));
        // Ensures the comparison covers many problems, not an empty list on both sides.
        QVERIFY(whole.size() > 1000);
        QCOMPARE(whole, Dump(oneReading.Problems()));
    }

    // Nothing but the changed line is read again when the state after it is the same: a name
    // typed into a component's definition reaches a use far below it at once.
    void aDefinitionReachesItsUses()
    {
        if (!FCatalogue.IsComplete())
            CORVANE_MISSING_PREREQUISITE("Inno Setup's help file is missing; run scripts/setup");
        // With the component misnamed "mai", each of the 500 uses of main is reported, giving
        // exactly 500 problems.
        QStringList lines{"[Setup]", "AppName=T", "AppVersion=1", "DefaultDirName={autopf}\\T", "[Components]",
                          "Name: mai; Description: Main", "[Files]"};
        for (int i = 0; i < 500; ++i)
            lines.append(QStringLiteral("Source: \"a.txt\"; DestDir: \"{app}\\%1\"; Components: main").arg(i));
        TIncrementalChecker checker(FCatalogue, ScriptFile(), CompilerDir());
        checker.SetLines(lines);
        QCOMPARE(checker.Problems().size(), 500);
        lines[5] = QStringLiteral("Name: main; Description: Main");
        // Reports one line replaced at index 5; the next Update must clear all 500 problems far
        // below it.
        checker.LinesChanged(5, 1, 1);
        checker.Update([&](int i) { return lines[i]; });
        QCOMPARE(checker.Problems().size(), 0);
        lines.insert(2, QStringLiteral("AppName=Twice"));
        checker.LinesChanged(2, 0, 1);
        checker.Update([&](int i) { return lines[i]; });
        QCOMPARE(Dump(checker.Problems()),
                 QStringList{"setup.iss:3:1-8 0 [Setup] section directive \"AppName\" already specified (line 2)"});
    }
};

QTEST_GUILESS_MAIN(TestIncrementalChecker)
#include "test_incremental_checker.moc"
