// Finding text over the script and its include files without a window: the search itself, which
// files it reads and how, rows that follow later edits, and replacements written as one change.
#include "model/FileReplace.h"
#include "model/IncludeDocument.h"
#include "model/InnoScript.h"
#include "model/MatchTracker.h"
#include "model/ScriptSession.h"
#include "model/SearchScope.h"
#include "model/SessionQuestions.h"
#include "model/TextSearch.h"
#include "platform/TextFileCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// "line:column:length" of each match.
QStringList places(const QList<TTextMatch>& matches)
{
    QStringList result;
    for (const TTextMatch& m : matches)
        result << QStringLiteral("%1:%2:%3").arg(m.line).arg(m.column).arg(m.length);
    return result;
}

QStringList fileNames(const QList<TSearchSource>& sources)
{
    QStringList result;
    for (const TSearchSource& s : sources)
        result << QFileInfo(s.file).fileName() + (s.problem.isEmpty() ? QString() : QStringLiteral(" (missing)"))
                      + (s.document ? QStringLiteral(" (open)") : QString());
    return result;
}

} // namespace

class TestFindInFiles final : public QObject {
    Q_OBJECT

    QTemporaryDir FDir;
    QString path(const QString& name) const { return FDir.filePath(name); }

private Q_SLOTS:
    void findInLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("caseSensitive");
        QTest::addColumn<bool>("wholeWords");
        QTest::addColumn<bool>("regex");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("plain, any case") << "AppName=App app APP" << "app" << false << false << false
                                         << QStringList{"0:0:3", "0:8:3", "0:12:3", "0:16:3"};
        QTest::newRow("plain, case") << "AppName=App app APP" << "app" << true << false << false << QStringList{"0:12:3"};
        QTest::newRow("whole words skip parts of words") << "App AppName _app app2 app" << "app" << false << true << false
                                                         << QStringList{"0:0:3", "0:22:3"};
        QTest::newRow("whole word after a partial hit") << "apps app" << "app" << false << true << false
                                                        << QStringList{"0:5:3"};
        QTest::newRow("no overlaps") << "aaaa" << "aa" << true << false << false << QStringList{"0:0:2", "0:2:2"};
        QTest::newRow("regex groups and case") << "Source: a.dll; DestDir: {app}" << "\\{(\\w+)\\}" << false << false << true
                                               << QStringList{"0:24:5"};
        QTest::newRow("regex that matches nothing-wide") << "abc" << "x*" << false << false << true << QStringList{};
        QTest::newRow("regex whole words") << "Name1 Name Names" << "Name\\d?" << true << true << true
                                           << QStringList{"0:0:5", "0:6:4"};
        QTest::newRow("non-ASCII, any case") << "Größe GRÖSSE größe" << "größe" << false << false << false
                                             << QStringList{"0:0:5", "0:13:5"};
    }
    void findInLine()
    {
        QFETCH(QString, line);
        QFETCH(QString, pattern);
        QFETCH(bool, caseSensitive);
        QFETCH(bool, wholeWords);
        QFETCH(bool, regex);
        QFETCH(QStringList, found);
        const TTextSearch search({pattern, caseSensitive, wholeWords, regex});
        QCOMPARE(search.Error(), QString());
        QList<TTextMatch> matches;
        search.FindInLine(line, 0, matches);
        QCOMPARE(places(matches), found);
    }

    void refusedSearches_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("regex");
        QTest::addColumn<QString>("said");
        QTest::newRow("nothing to find") << "" << false << "nothing to find";
        QTest::newRow("open group") << "Name(" << true << "not valid";
        QTest::newRow("bad repeat") << "*x" << true << "at character 1";
    }
    void refusedSearches()
    {
        QFETCH(QString, pattern);
        QFETCH(bool, regex);
        QFETCH(QString, said);
        const TTextSearch search({pattern, false, false, regex});
        QVERIFY2(search.Error().contains(said), qPrintable(search.Error()));
        QList<TTextMatch> matches;
        search.FindInLine(QStringLiteral("Name( *x"), 0, matches);
        QVERIFY(matches.isEmpty());
    }

    void replacementText_data()
    {
        QTest::addColumn<bool>("regex");
        QTest::addColumn<QString>("replace");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain is literal") << false << "\\1-\\0" << "\\1-\\0";
        QTest::newRow("groups") << true << "\\2=\\1" << "a.dll=Source";
        QTest::newRow("whole match and escapes") << true << "[\\0]\\t\\\\" << "[Source: a.dll]\t\\";
        QTest::newRow("unknown escape kept") << true << "\\q" << "\\q";
    }
    void replacementText()
    {
        QFETCH(bool, regex);
        QFETCH(QString, replace);
        QFETCH(QString, expected);
        const QString line = QStringLiteral("  Source: a.dll; Flags: x");
        const TTextSearch search({regex ? QStringLiteral("(\\w+): ([\\w.]+)") : QStringLiteral("Source: a.dll"), true, false, regex});
        QList<TTextMatch> matches;
        search.FindInLine(line, 0, matches);
        QVERIFY(!matches.isEmpty());
        QCOMPARE(search.Replacement(line, matches.first(), replace), expected);
    }

    // The script names includes through every form the compiler takes; each file is searched once,
    // in the order the compiler meets it, a missing one is a row that says so, and an open include
    // is searched in its unsaved text.
    void scriptAndIncludes()
    {
        writeFile(path("main.iss"), "#include \"inc\\a.iss\"\r\n#include <missing.iss>\r\n[Setup]\r\nAppName=Needle\r\n"
                                    "#include \"{#SourcePath}\\c.iss\"\r\n");
        writeFile(path("inc/a.iss"), "; Needle in a\n#include \"b.iss\"\n#include \"a.iss\"\n");
        writeFile(path("inc/b.iss"), "needle\r\n");
        writeFile(path("c.iss"), "#include \"inc\\b.iss\"\r\nno match\r\n");
        TUnattendedQuestions questions;
        TScriptSession session(questions);
        session.Open(path("main.iss"));
        const QList<TSearchSource> sources = ScriptSources(session, QString());
        QCOMPARE(fileNames(sources), (QStringList{"main.iss (open)", "a.iss", "b.iss", "missing.iss (missing)", "c.iss"}));
        QVERIFY(sources[3].problem.contains(QStringLiteral("<missing.iss>")));

        TIncludeDocument* b = session.OpenInclude(QFileInfo(path("inc/b.iss")).absoluteFilePath());
        b->Document().Script().replace(0, QStringLiteral("changed, not saved"));
        const QList<TFileMatches> found = SearchSources(ScriptSources(session, QString()), TTextSearch({QStringLiteral("needle")}));
        QStringList summary;
        for (const TFileMatches& file : found)
            summary << QStringLiteral("%1 %2 %3").arg(QFileInfo(file.file).fileName(), places(file.matches).join(QLatin1Char(',')),
                                                      file.problem.isEmpty() ? QStringLiteral("-") : QStringLiteral("problem"));
        QCOMPARE(summary, (QStringList{"main.iss 3:8:6 -", "a.iss 0:2:6 -", "missing.iss  problem"}));
        QCOMPARE(found[1].matches[0].lineText, QStringLiteral("; Needle in a"));
        QCOMPARE(readFile(path("inc/b.iss")), QByteArray("needle\r\n"));
    }

    // An include's own #include is looked for beside each file that led to it, then in the
    // compiler folder (where <name> is looked for alone), in any letter case.
    void includesFoundWhereThePreprocessorLooks()
    {
        writeFile(path("chain/main.iss"), "#include \"sub\\mid.iss\"\r\n#include <lib.iss>\r\n#include \"Sub\\MID.iss\"\r\n");
        writeFile(path("chain/sub/mid.iss"), "#include \"deeper\\leaf.iss\"\r\n");
        writeFile(path("chain/sub/deeper/leaf.iss"), "#include \"sibling.iss\"\r\n");
        writeFile(path("chain/sub/sibling.iss"), "x\r\n");
        writeFile(path("chain/lib.iss"), "beside the script, not where <lib.iss> is looked for\r\n");
        writeFile(path("chaincompiler/lib.iss"), "x\r\n");
        TUnattendedQuestions questions;
        TScriptSession session(questions);
        session.Open(path("chain/main.iss"));
        const QList<TSearchSource> sources = ScriptSources(session, path("chaincompiler"));
        QCOMPARE(fileNames(sources), (QStringList{"main.iss (open)", "mid.iss", "leaf.iss", "sibling.iss", "lib.iss"}));
        QCOMPARE(QFileInfo(sources[4].file).canonicalFilePath(), QFileInfo(path("chaincompiler/lib.iss")).canonicalFilePath());
    }

    // A file on disk is read as a script is loaded: an ANSI file's bytes as Windows-1252, UTF-8
    // with or without its mark, lone CR breaks; a binary file in a folder is passed over.
    void filesReadAsScripts()
    {
        QTemporaryDir folder;
        writeFile(folder.filePath("ansi.iss"), "x\r\nCaf\xe9 cr\xe8me\r\n");
        writeFile(folder.filePath("utf8.iss"), "\xef\xbb\xbf" "a\rb\rCaf\xc3\xa9\r");
        writeFile(folder.filePath("sub/more.isi"), "caf\xc3\xa9 \xe2\x82\xac\n");
        writeFile(folder.filePath("other.txt"), "Caf\xc3\xa9\n");
        writeFile(folder.filePath("blob.iss"), QByteArray("Caf\xc3\xa9\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\x01\x02\x03\x04", 30));
        TUnattendedQuestions questions;
        TScriptSession session(questions);
        const auto run = [&](bool subfolders) {
            QStringList summary;
            for (const TFileMatches& file : SearchSources(FolderSources(session, folder.path(), QStringLiteral("*.iss; *.ISI"), subfolders),
                                                          TTextSearch({QStringLiteral("café")})))
                summary << QFileInfo(file.file).fileName() + QLatin1Char(' ') + places(file.matches).join(QLatin1Char(','));
            return summary;
        };
        QCOMPARE(run(true), (QStringList{"ansi.iss 1:0:4", "more.isi 0:0:4", "utf8.iss 2:0:4"}));
        QCOMPARE(run(false), (QStringList{"ansi.iss 1:0:4", "utf8.iss 2:0:4"}));
    }

    // Rows follow the document's ranged changes as the editors pass them: lines above, text typed
    // before the match on its line, a line break typed before it; an edit of the match itself
    // marks it, and undoing the edit makes it whole again.
    void rowsFollowEdits()
    {
        writeFile(path("follow.iss"), "[Setup]\r\nAppName=Find Me\r\nAppVersion=1\r\n; Find me too\r\n");
        TUnattendedQuestions questions;
        TScriptSession session(questions);
        session.Open(path("follow.iss"));
        TMatchTracker tracker(session);
        tracker.SetResults(SearchSources(ScriptSources(session, QString()), TTextSearch({QStringLiteral("find me")})));
        QCOMPARE(tracker.Files().size(), 1);
        const auto rows = [&] {
            QStringList result;
            for (const TMatchTracker::TRow& row : tracker.Files()[0].rows)
                result << QStringLiteral("%1:%2%3").arg(row.match.line).arg(row.match.column).arg(row.edited ? QStringLiteral(" edited") : QString());
            return result;
        };
        QCOMPARE(rows(), (QStringList{"1:8", "3:2"}));
        TScriptLines& lines = session.Document().Script();
        QSignalSpy changed(&tracker, &TMatchTracker::FileChanged);

        lines.insertLines(0, {QStringLiteral("; a"), QStringLiteral("; b")});
        QCOMPARE(rows(), (QStringList{"3:8", "5:2"}));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.takeFirst().at(1).toInt(), 0);
        // Typing on a line without matches moves no row: the pane has nothing to show again.
        lines.replaceLines(0, 1, QStringList{QStringLiteral("; a, typed")});
        QCOMPARE(changed.count(), 0);
        // Typing on the second match's line leaves the first row alone.
        lines.replaceLines(5, 1, QStringList{QStringLiteral("; Find me too")});
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.takeFirst().at(1).toInt(), 1);
        // Typed before the match on its line.
        lines.replaceLines(3, 1, QStringList{QStringLiteral("AppName=My Find Me")});
        // Typed after it.
        lines.replaceLines(5, 1, QStringList{QStringLiteral("; Find me too, and more")});
        QCOMPARE(rows(), (QStringList{"3:11", "5:2"}));
        // A line break typed before the match: the line becomes two.
        lines.replaceLines(3, 1, QStringList{QStringLiteral("AppName=My"), QStringLiteral(" Find Me")});
        QCOMPARE(rows(), (QStringList{"4:1", "6:2"}));
        QCOMPARE(tracker.Files()[0].rows[0].match.lineText, QStringLiteral(" Find Me"));
        // The match itself edited, then put back.
        lines.replaceLines(6, 1, QStringList{QStringLiteral("; Fond me too, and more")});
        QCOMPARE(rows(), (QStringList{"4:1", "6:2 edited"}));
        lines.removeAt(0);
        QCOMPARE(rows(), (QStringList{"3:1", "5:2 edited"}));
        lines.replaceLines(5, 1, QStringList{QStringLiteral("; Find me too, and more")});
        QCOMPARE(rows(), (QStringList{"3:1", "5:2"}));
        // Its line removed.
        lines.removeAt(3);
        QCOMPARE(rows(), (QStringList{"3:1 edited", "4:2"}));
    }

    // A file not open keeps its rows; opened later (with lines added meanwhile by another
    // program), its rows are found again by their lines' text, and follow its edits.
    void rowsOfIncludeOpenedLater()
    {
        writeFile(path("host.iss"), "#include \"later.iss\"\r\n");
        writeFile(path("later.iss"), "one\r\nkey=value\r\n");
        TUnattendedQuestions questions;
        TScriptSession session(questions);
        session.Open(path("host.iss"));
        TMatchTracker tracker(session);
        tracker.SetResults(SearchSources(ScriptSources(session, QString()), TTextSearch({QStringLiteral("value")})));
        QCOMPARE(tracker.Files().size(), 1);
        writeFile(path("later.iss"), "zero\r\none\r\nkey=value\r\n");
        TIncludeDocument* later = session.OpenInclude(QFileInfo(path("later.iss")).absoluteFilePath());
        QCOMPARE(tracker.Files()[0].rows[0].match.line, 2);
        later->Document().Script().insert(0, QStringLiteral("; new"));
        QCOMPARE(tracker.Files()[0].rows[0].match.line, 3);
        QVERIFY(!tracker.Files()[0].rows[0].edited);
    }

    // Rows given without their line's text (another list than a search) get it.
    void rowsWithoutText()
    {
        writeFile(path("usages.iss"), "[Types]\r\nName: full\r\n");
        TUnattendedQuestions questions;
        TScriptSession session(questions);
        session.Open(path("usages.iss"));
        TMatchTracker tracker(session);
        tracker.SetResults({{session.Document().Filename(), {{1, 6, 4, {}}}, {}}});
        QCOMPARE(tracker.Files()[0].rows[0].match.lineText, QStringLiteral("Name: full"));
    }

    // Replacements change only the matched characters, one change for the whole file; a line
    // that changed since the search is left alone.
    void replaceWritesOnlyMatches()
    {
        const QByteArray original("[Setup]\r\nAppName=Old\nOutputBaseFilename=old-setup\r; Old\r\n; last Old");
        writeFile(path("replace.iss"), original);
        TInnoScript document;
        document.LoadFromFile(path("replace.iss"));
        const TTextSearch search({QStringLiteral("old")});
        QList<TFileMatches> found = SearchSources({{path("replace.iss"), &document, {}, {}}}, search);
        QList<TReplacement> replacements;
        for (const TTextMatch& match : found[0].matches)
            replacements.append({match, search.Replacement(match.lineText, match, QStringLiteral("New Name"))});
        QCOMPARE(replacements.size(), 4);
        // The line of the third match changes before the replacement is written.
        document.Script().replace(3, QStringLiteral("; Old, edited"));
        QSignalSpy batches(&document, &TInnoScript::OnEditEnd);
        const TReplaceOutcome outcome = ApplyReplacements(document, replacements);
        QCOMPARE(outcome.replaced, 3);
        QCOMPARE(outcome.skipped, 1);
        QCOMPARE(batches.count(), 1);
        QCOMPARE(places(outcome.placed), (QStringList{"1:8:8", "2:19:8", "4:7:8"}));
        document.Save();
        QCOMPARE(readFile(path("replace.iss")),
                 QByteArray("[Setup]\r\nAppName=New Name\nOutputBaseFilename=New Name-setup\r; Old, edited\r\n; last New Name"));
    }

    // A replacement holding a line break splits its line; the line's own break ends the last piece.
    void replaceSplitsLines()
    {
        writeFile(path("split.iss"), "a=1;b=2\r\nc\r\n");
        TInnoScript document;
        document.LoadFromFile(path("split.iss"));
        const TTextSearch search({QStringLiteral(";"), false, false, true});
        const QList<TFileMatches> found = SearchSources({{path("split.iss"), &document, {}, {}}}, search);
        const TTextMatch match = found[0].matches[0];
        const TReplaceOutcome outcome = ApplyReplacements(document, {{match, search.Replacement(match.lineText, match, QStringLiteral("\\n"))}});
        QCOMPARE(outcome.replaced, 1);
        document.Save();
        QCOMPARE(readFile(path("split.iss")), QByteArray("a=1\nb=2\r\nc\r\n"));
    }

    // Every real script: the matches are every occurrence of the text, and replacing them all
    // and saving changes those bytes and no other (encodings, marks, mixed line breaks, lines
    // continued with " \\" and the last line's missing break all stay).
    void corpusReplaceChangesOnlyMatches()
    {
        const QString env = qEnvironmentVariable("CORVANE_CORPUS");
        const QDir corpus(env.isEmpty() ? QStringLiteral(CORVANE_SOURCE_DIR "/../shared/corpus") : env);
        const QStringList names = corpus.entryList(QDir::Files);
        QVERIFY2(names.size() > 10, qPrintable(corpus.path()));
        int changedFiles = 0;
        for (const QString& name : names) {
            if (name.endsWith(QLatin1String(".tsv")))
                continue;
            const QByteArray original = readFile(corpus.filePath(name));
            const QString copy = path(QStringLiteral("corpus-") + name);
            writeFile(copy, original);
            TInnoScript document;
            document.LoadFromFile(copy);
            const TTextSearch search({QStringLiteral("{app}"), true});
            const QList<TFileMatches> found = SearchSources({{copy, &document, {}, {}}}, search);
            const qsizetype occurrences = document.Text().count(QStringLiteral("{app}"));
            QCOMPARE(found.isEmpty() ? 0 : found[0].matches.size(), occurrences);
            if (occurrences == 0)
                continue;
            QList<TReplacement> replacements;
            for (const TTextMatch& match : found[0].matches)
                replacements.append({match, QStringLiteral("{app}\\x")});
            QCOMPARE(ApplyReplacements(document, replacements).replaced, int(occurrences));
            document.Save();
            QByteArray expected = original;
            if (document.Format().encoding == TTextFormat::Utf16LE || document.Format().encoding == TTextFormat::Utf16BE)
                expected = platform::EncodeTextFile(platform::ReadTextFile(corpus.filePath(name)).replace(QStringLiteral("{app}"), QStringLiteral("{app}\\x")),
                                                    document.Format().encoding);
            else
                expected.replace("{app}", "{app}\\x");
            QVERIFY2(readFile(copy) == expected, qPrintable(name));
            ++changedFiles;
        }
        QVERIFY(changedFiles > 10);
    }
};

QTEST_GUILESS_MAIN(TestFindInFiles)
#include "test_find_in_files.moc"
