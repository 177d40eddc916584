// The reference index: definitions and uses of each kind of name in small scripts, names under
// a position, edits read line by line against the index built afresh, and the corpus of real
// scripts, whose [Code] references must resolve to the routines they name.
#include "checks/IncrementalChecker.h"
#include "tests/Corpus.h"
#include "model/ScriptLines.h"
#include "platform/TextFileCodec.h"
#include "references/ReferenceIndex.h"
#include "references/UnusedNames.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTest>

namespace {

// Every script in these tests is indexed under this one name, so each reference reports this file,
// whatever path the text was read from.
const QString kFile = QStringLiteral("setup.iss");

// Gives the full path of each file in the corpus folder except .tsv files, in name order;
// editsMatchAFreshIndex makes one data row per path, and corpusCodeReferencesResolve reads each
// one.
QStringList CorpusScripts()
{
    QStringList files;
    const QDir dir(CorpusFolder());
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name))
        if (!name.endsWith(QLatin1String(".tsv")))
            files.append(dir.filePath(name));
    return files;
}

// Looks the name up by the kind's integer value, so this list must keep the order of the TNameKind
// values; Dump, KindOf and the data rows all use these spellings.
QString KindName(TNameKind kind)
{
    static const QStringList names{"component", "task", "type", "language", "message",
                                   "routine", "variable", "constant", "define", "include"};
    return names.at(int(kind));
}

// Reverses KindName by trying each kind from the first through Include; a spelling not in the list
// stops the whole run through qFatal instead of returning a kind.
TNameKind KindOf(const QString& name)
{
    for (int k = 0; k <= int(TNameKind::Include); ++k)
        if (KindName(TNameKind(k)) == name)
            return TNameKind(k);
    qFatal("unknown kind %s", qPrintable(name));
}

// "line:column" (both 1-based, as an editor shows them) of each reference.
QString Places(const QList<TReference>& references)
{
    QStringList places;
    for (const TReference& r : references)
        places.append(QStringLiteral("%1:%2").arg(r.line + 1).arg(r.column + 1));
    return places.join(QLatin1Char(' '));
}

// Everything the index holds, one line per definition or use, in a fixed order.
QStringList Dump(const TReferenceIndex& index)
{
    QStringList dump;
    // Kinds are walked in enum order, but the final sort makes the dump independent of the order
    // the index keeps its names, so an index grown by edits can compare equal to one built at
    // once.
    for (int k = 0; k <= int(TNameKind::Include); ++k) {
        const TNameKind kind = TNameKind(k);
        QSet<QString> seen; // names differing only in letter case are one
        for (const QString& name : index.Names(kind)) {
            if (seen.contains(name.toLower()))
                continue;
            seen.insert(name.toLower());
            // Each line holds the kind, the name as written, file:line:column+length, def or use,
            // and the language, so a comparison checks spans and languages as well as names; the
            // lookup matches any letter case (main also finds MAIN), which is why one pass per
            // lowered name is enough.
            for (const TReference& r : index.Definitions(kind, name) + index.Uses(kind, name))
                dump.append(QStringLiteral("%1 %2 %3:%4:%5+%6 %7 %8")
                                .arg(KindName(kind), r.name, r.file)
                                .arg(r.line)
                                .arg(r.column)
                                .arg(r.length)
                                .arg(r.definition ? "def" : "use", r.language));
        }
    }
    dump.sort(); // a name listed twice for one place shows as a repeated line
    return dump;
}

// A script's lines with the index following every change, as an editor's document has it.
struct TFollowedLines {
    TScriptLines lines;
    TReferenceIndex index;

    // The first text is set and fully read before the change hook is attached, so loading it is
    // not reported as an edit; after that a change only tells the index which lines were removed
    // or added, and their text is taken on the next Read.
    explicit TFollowedLines(const QString& text)
    {
        lines.setText(text);
        index.Reset(kFile, lines.count());
        Read();
        lines.setOnContentsChange([this](int first, int removed, int added) {
            index.LinesChanged(kFile, first, removed, added);
        });
    }
    void Read()
    {
        // Update pulls line text by index through the callback, so it sees the lines as they stand
        // when Read runs, not as they were when they changed.
        index.Update(kFile, [this](int i) { return lines.at(i); });
    }
};

} // namespace

// Qt Test runs each private slot in turn; a slot with a _data twin runs once per row of that
// table, fetching the row's columns with QFETCH.
class TestReferenceIndex : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row: a script, a kind and a name, where the index must find its definitions and its
    // uses ("line:column", 1-based).
    void definitionsAndUses_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("definitions");
        QTest::addColumn<QString>("uses");

        // "Types: full compact" names a type never defined, MAIN and !Main mix letter case and a
        // negation, and the last entry continues onto the next line through a trailing backslash.
        const QString entries = QStringLiteral(
            "[Types]\n"
            "Name: full; Description: Full\n"
            "[Components]\n"
            "Name: main; Description: Main; Types: full compact\n"
            "Name: main\\help; Description: Help; Types: Full\n"
            "[Tasks]\n"
            "Name: desktopicon; Description: Icon; Components: MAIN\n"
            "[Files]\n"
            "Source: a.txt; DestDir: {app}; Components: main and not (main\\help or !Main); Tasks: desktopicon\n"
            "Source: b.txt; DestDir: {app}; \\\n"
            "  Components: main\n");
        // The uses are the Tasks line, the expression twice and the continuation line, which is
        // reported on its own line (11) and not on the line where the entry starts; main\help in
        // the same expression is not a use of main.
        QTest::newRow("component, any letter case, in expressions and a continued entry")
            << entries << "component" << "main" << "4:7" << "7:51 9:44 9:72 11:15";
        QTest::newRow("a child component is a name of its own")
            << entries << "component" << "main\\help" << "5:7" << "9:58";
        // "Full" in the child component's Types list matches full despite its letter case.
        QTest::newRow("type, in a component's Types list") << entries << "type" << "full" << "2:7" << "4:39 5:44";
        QTest::newRow("task") << entries << "task" << "desktopicon" << "7:7" << "9:86";

        const QString messages = QStringLiteral(
            "[Setup]\n"
            "AppName={cm:AppTitle}\n"
            "[Languages]\n"
            "Name: en; MessagesFile: compiler:Default.isl\n"
            "Name: de; MessagesFile: compiler:Languages\\German.isl\n"
            "[CustomMessages]\n"
            "en.AppTitle=Title\n"
            "de.AppTitle=Titel\n"
            "Shared=Both\n"
            "[Messages]\n"
            "de.ButtonNext=Weiter\n"
            "[Icons]\n"
            "Name: {group}\\{cm:AppTitle,x}; Filename: {app}\\a.exe; Languages: en de\n"
            "[Code]\n"
            "function F: String;\n"
            "begin\n"
            "  Result := CustomMessage('Shared') + ExpandConstant('{cm:apptitle}');\n"
            "end;\n");
        // The definitions start after each "en." and "de." prefix (column 4); the uses come from
        // the AppName directive, from a {cm:} with an argument, and from the lower-case name
        // inside an ExpandConstant string in [Code].
        QTest::newRow("custom message per language, from entries, directives and [Code]")
            << messages << "message" << "AppTitle" << "7:4 8:4" << "2:13 13:19 17:59";
        QTest::newRow("custom message without a language") << messages << "message" << "shared" << "9:1" << "17:28";
        // de is defined in [Languages] and used as the prefix of a custom message and of a
        // [Messages] line, and in an entry's Languages list.
        QTest::newRow("language, in Languages and as a prefix")
            << messages << "language" << "de" << "5:7" << "8:1 11:1 13:69";

        const QString code = QStringLiteral(
            "[Files]\n"
            "Source: a.txt; DestDir: {code:GetDir|x}; Check: IsUpgrade and not IsWin64; BeforeInstall: Log2('a;b')\n"
            "[Code]\n"
            "const\n"
            "  Limit = 3;\n"
            "var\n"
            "  Count, Page: Integer;\n"
            "function IsUpgrade: Boolean; forward;\n"
            "procedure Log2(S: String); begin Count := Count + Limit; end;\n"
            "function GetDir(Param: String): String;\n"
            "var Page: Integer;\n"
            "begin\n"
            "  { IsUpgrade in a comment }\n"
            "  Page := 1; WizardForm.Page := Count;\n"
            "  Result := Param; // Count\n"
            "end;\n"
            "function ISUPGRADE: Boolean;\n"
            "begin\n"
            "  Result := Page > 0; if isupgrade then Log2('IsUpgrade');\n"
            "end;\n");
        // The forward declaration and the body spelled ISUPGRADE are both definitions; the brace
        // comment and the 'IsUpgrade' string literal add no uses.
        QTest::newRow("routine: forward declaration and body, Check and a call")
            << code << "routine" << "IsUpgrade" << "8:10 17:10" << "2:49 19:26";
        QTest::newRow("routine in a {code:} constant") << code << "routine" << "getdir" << "10:10" << "2:31";
        // The semicolon inside 'a;b' does not end the BeforeInstall parameter, so Log2 is still
        // found there.
        QTest::newRow("procedure with an argument") << code << "routine" << "Log2" << "9:11" << "2:91 19:41";
        // Only the read in ISUPGRADE's body counts: GetDir declares its own Page, so its
        // assignment goes to the local, and WizardForm.Page is a member access.
        QTest::newRow("global variable, shadowed by a local and not a member")
            << code << "variable" << "Page" << "7:10" << "19:13";
        // Count is the first name of a two-name declaration; the "// Count" comment after Result
        // := Param adds no use.
        QTest::newRow("variables declared in one list") << code << "variable" << "count" << "7:3" << "9:34 9:43 14:33";
        QTest::newRow("global constant") << code << "constant" << "Limit" << "5:3" << "9:51";

        const QString defines = QStringLiteral(
            "#define AppName \"App\"\n"
            "#define public Version GetVersionNumbersString(AppName)\n"
            "#ifdef Version\n"
            "[Setup]\n"
            "AppName={#AppName}\n"
            "AppVersion={#Version + \"-AppName\"}\n"
            "#endif\n"
            "[Code]\n"
            "procedure A; begin Log('{#APPNAME}'); end;\n");
        // The uses are inside GetVersionNumbersString(...), in {#AppName}, and in {#APPNAME}
        // inside a Pascal string; neither the "AppName=" directive key nor the "-AppName" string
        // within {#...} counts.
        QTest::newRow("define, in directives and {#...}, not in strings")
            << defines << "define" << "appname" << "1:9" << "2:48 5:11 9:27";
        // The word "public" is skipped, so the definition starts at column 16; #ifdef Version
        // counts as a use.
        QTest::newRow("define after a visibility word") << defines << "define" << "Version" << "2:16" << "3:8 6:14";

        const QString includes = QStringLiteral("#include \"common.iss\"\n#include <lib\\x.iss>\n");
        // An include has no definition; its one use starts just after the opening quote, at column
        // 11.
        QTest::newRow("include") << includes << "include" << "common.iss" << "" << "1:11";
    }

    void definitionsAndUses()
    {
        QFETCH(QString, script);
        QFETCH(QString, kind);
        QFETCH(QString, name);
        QFETCH(QString, definitions);
        QFETCH(QString, uses);
        TReferenceIndex index;
        // SetLines builds the whole index at once from the split lines, with no incremental
        // reading.
        index.SetLines(kFile, TScriptLines::splitText(script));
        QCOMPARE(Places(index.Definitions(KindOf(kind), name)), definitions);
        QCOMPARE(Places(index.Uses(KindOf(kind), name)), uses);
    }

    // The name under a place, resolved to what it names; nothing on a local name, a member, a
    // comment or a blank.
    void nameAt_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("expected"); // "kind name def|use", or empty

        QTest::newRow("component definition") << 1 << 7 << "component main def";
        // Column 10 is the ';' right after "main" (columns 6 to 9), so a place just past a name
        // still finds that name.
        QTest::newRow("just after the name") << 1 << 10 << "component main def";
        QTest::newRow("component use") << 3 << 45 << "component main use";
        // Column 60 is likewise just past IsOk at the end of the [Files] line.
        QTest::newRow("Check routine") << 3 << 60 << "routine IsOk use";
        QTest::newRow("routine declaration") << 7 << 12 << "routine IsOk def";
        QTest::newRow("global variable in a body") << 9 << 3 << "variable Flag use";
        QTest::newRow("parameter of the routine") << 10 << 22 << "";
        QTest::newRow("member") << 11 << 16 << "";
        QTest::newRow("comment") << 11 << 30 << "";
        QTest::newRow("blank") << 0 << 0 << "";
    }

    void nameAt()
    {
        QFETCH(int, line);
        QFETCH(int, column);
        QFETCH(QString, expected);
        // Flag is a global read in IsOk, but P has a parameter of that name, WizardForm.Flag is a
        // member and the last Flag is inside a brace comment.
        const QString script = QStringLiteral(
            "[Components]\n"
            "Name: main; Description: Main\n"
            "[Files]\n"
            "Source: a.txt; DestDir: {app}; Components: main; Check: IsOk\n"
            "[Code]\n"
            "var Flag: Boolean;\n"
            "\n"
            "function IsOk: Boolean;\n"
            "begin\n"
            "  Flag := True; Result := Flag;\n"
            "end; procedure P(Flag: Boolean);\n"
            "begin WizardForm.Flag := Flag; { Flag }\n"
            "end;\n");
        TReferenceIndex index;
        index.SetLines(kFile, TScriptLines::splitText(script));
        // NameAt returns an empty optional where no indexed name stands, and that shows here as
        // the empty string.
        const std::optional<TReference> found = index.NameAt(kFile, line, column);
        const QString shown = found ? QStringLiteral("%1 %2 %3").arg(KindName(found->kind), found->name,
                                                                     found->definition ? "def" : "use")
                                    : QString();
        QCOMPARE(shown, expected);
    }

    // A hint for each name defined and never used; event routines, types, languages and a parent
    // component named by its children count as used.
    void unusedNameHints_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("hints"); // "line:column message"
        // The define, the task, the custom message and Ok are each used once, so there are no
        // hints.
        QTest::newRow("everything used") << QStringLiteral(
            "#define App \"x\"\n[Setup]\nAppName={#App}\n[Tasks]\nName: icon; Description: {cm:Icon}\n"
            "[CustomMessages]\nIcon=Icon\n[Files]\nSource: a; DestDir: {app}; Tasks: icon; Check: Ok\n"
            "[Code]\nfunction Ok: Boolean; begin Result := True; end;\n") << QStringList{};
        // The hints follow the kind order (component, task, message, routine, variable, constant,
        // define), not the order of the script; main is not hinted because main\help names it,
        // full is a type and InitializeSetup is an event routine.
        QTest::newRow("unused of each kind") << QStringLiteral(
            "#define Unused 1\n[Tasks]\nName: spare; Description: Spare\n[Components]\nName: main; Description: M\n"
            "Name: main\\help; Description: H\n[CustomMessages]\nen.Extra=Extra\n[Types]\nName: full; Description: F\n"
            "[Code]\nconst Limit = 3;\nvar Counter: Integer;\n"
            "procedure Helper; begin end;\nfunction InitializeSetup: Boolean; begin Result := True; end;\n")
            << QStringList{"6:7 The component \"main\\help\" is defined but never used",
                           "3:7 The task \"spare\" is defined but never used",
                           "8:4 The custom message \"Extra\" is defined but never used",
                           "14:11 The function or procedure \"Helper\" is defined but never used",
                           "13:5 The variable \"Counter\" is defined but never used",
                           "12:7 The constant \"Limit\" is defined but never used",
                           "1:9 The define \"Unused\" is defined but never used"};
        // Names that sort between a parent and its child ("a-b" before "a\\c") do not hide the child.
        QTest::newRow("a parent among names that start alike") << QStringLiteral(
            "[Components]\nName: a; Description: A\nName: a-b; Description: B\nName: a\\c; Description: C\n"
            "Name: ab; Description: D\n")
            << QStringList{"3:7 The component \"a-b\" is defined but never used",
                           "4:7 The component \"a\\c\" is defined but never used",
                           "5:7 The component \"ab\" is defined but never used"};
    }

    void unusedNameHints()
    {
        QFETCH(QString, script);
        QFETCH(QStringList, hints);
        TReferenceIndex index;
        index.SetLines(kFile, TScriptLines::splitText(script));
        QStringList shown;
        for (const TProblem& hint : UnusedNameHints(index)) {
            QCOMPARE(hint.severity, TProblem::TSeverity::Hint);
            shown.append(QStringLiteral("%1:%2 %3").arg(hint.line).arg(hint.column).arg(hint.message));
        }
        // The lists are compared in order, so the order of the hints is part of what is checked.
        QCOMPARE(shown, hints);
    }

    // An include made inside [Code] holds Pascal: its routines are found from the script's entries.
    void includeReadInTheSectionItStandsIn()
    {
        TReferenceIndex index;
        index.SetLines(kFile, TScriptLines::splitText(QStringLiteral(
                                  "[Files]\nSource: a; DestDir: {app}; Check: Helper\n[Code]\n#include \"code.iss\"\n")));
        const QStringList included = TScriptLines::splitText(QStringLiteral("function Helper: Boolean;\nbegin\nend;\n"));
        // The included file is sized first; SetIncludeSite then reads it as if it stood at that
        // line, so its function is parsed as Pascal and the main script's Check: Helper finds it.
        index.Reset(QStringLiteral("code.iss"), int(included.size()));
        index.SetIncludeSite(QStringLiteral("code.iss"), kFile, 3, [&](int i) { return included[i]; });
        const std::optional<TReference> definition = index.Definition(TNameKind::Routine, QStringLiteral("helper"));
        QVERIFY(definition);
        QCOMPARE(definition->file, QStringLiteral("code.iss"));
        QCOMPARE(definition->line, 0);
        QCOMPARE(index.Includes().size(), 1);
        // The argument is recorded as written, without its quotes.
        QCOMPARE(index.Includes().first().argument, QStringLiteral("code.iss"));
    }

    // Edits read line by line leave the index as one built afresh from the edited text: typed
    // characters, lines inserted and deleted, a comment or a block opened that changes how the
    // lines after it read.
    void editsMatchAFreshIndex_data()
    {
        QTest::addColumn<QString>("file");
        for (const QString& file : CorpusScripts())
            QTest::newRow(qPrintable(QFileInfo(file).fileName())) << file;
    }

    void editsMatchAFreshIndex()
    {
        QFETCH(QString, file);
        TFollowedLines followed(platform::ReadTextFile(file));
        // Seeded from the file's path, so each corpus file gets its own series of edits.
        QRandomGenerator random(uint(qHash(file)));
        // Comment and block openers and closers and section headers are among the insertions, so
        // one edit can change how every later line reads.
        static const QStringList insertions{"begin", "{", "}", "(*", "end;", "[Code]", "[Files]", "var X: Integer;",
                                            "procedure Q;", "Name: main", "x"};
        // The loop stops once no lines remain, since bounded() needs a positive bound.
        for (int step = 0; step < 40 && followed.lines.count() > 0; ++step) {
            const int at = int(random.bounded(followed.lines.count()));
            switch (random.bounded(3)) {
            case 0: {
                QString line = followed.lines.at(at);
                // The insertion point runs from 0 to the line's length, so text can also go at the
                // end of the line.
                line.insert(random.bounded(int(line.size()) + 1), insertions[random.bounded(int(insertions.size()))]);
                followed.lines.replace(at, line);
                break;
            }
            case 1:
                // A whole new line goes in before the chosen one.
                followed.lines.insert(at, insertions[random.bounded(int(insertions.size()))]);
                break;
            default:
                // The end of the range is clipped to the last line index, so a removal at the end
                // of the text stays in range.
                followed.lines.removeLines({at, qMin(at + 1, followed.lines.count() - 1)});
                break;
            }
            // Several edits may come between two readings (an edit over many entries), and a
            // line replaced may be replaced again or removed before it is read.
            if (random.bounded(3) == 0 || step % 10 == 9)
                followed.Read();
            // The comparison runs only every tenth step, where Read has just been forced, so no
            // change is left unread.
            if (step % 10 != 9)
                continue;
            TReferenceIndex fresh;
            // A fresh index built from the same lines must dump the same, positions, lengths and
            // def/use marks included.
            fresh.SetLines(kFile, followed.lines.toStringList());
            QCOMPARE(Dump(followed.index), Dump(fresh));
        }
    }

    // Every Check, BeforeInstall, AfterInstall and {code:} of the corpus that names a routine of the
    // script's [Code] resolves to its declaration.
    void corpusCodeReferencesResolve()
    {
        int resolved = 0;
        for (const QString& file : CorpusScripts()) {
            const QStringList lines = TScriptLines::splitText(platform::ReadTextFile(file));
            // The routines the script declares, as the checks read them.
            const TLanguageCatalogue noCatalogue;
            // A checker with no language catalogue and empty strings gives a second list of the
            // declared routines, built separately from the index.
            TIncrementalChecker checks(noCatalogue, QString(), QString());
            checks.SetLines(lines);
            const QStringList routines = checks.Routines();
            TReferenceIndex index;
            index.SetLines(kFile, lines);
            for (const QString& name : index.Names(TNameKind::Routine)) {
                for (const TReference& use : index.Uses(TNameKind::Routine, name)) {
                    // The recorded column and length of each use must cut out exactly the name as
                    // written in the script.
                    const QString text = lines[use.line].mid(use.column, use.length);
                    QCOMPARE(text, use.name);
                    // A use whose name the checker does not list among the declared routines is
                    // checked only for its place.
                    if (!routines.contains(name))
                        continue;
                    const std::optional<TReference> definition = index.Definition(TNameKind::Routine, name);
                    QVERIFY2(definition, qPrintable(QStringLiteral("%1:%2 %3").arg(file).arg(use.line + 1).arg(name)));
                    // The definition line must be a function or procedure declaration, and its
                    // span must read the name; since the lowered text is compared with name, the
                    // names from Names are taken in lower case.
                    const QString declaration = lines[definition->line].trimmed().toLower();
                    QVERIFY2(declaration.startsWith(QLatin1String("function"))
                                 || declaration.startsWith(QLatin1String("procedure")),
                             qPrintable(file + QLatin1Char(' ') + declaration));
                    QCOMPARE(lines[definition->line].mid(definition->column, definition->length).toLower(), name);
                    ++resolved;
                }
            }
        }
        // Guards against a pass where nothing was checked, such as an empty corpus folder.
        QVERIFY2(resolved > 100, qPrintable(QString::number(resolved)));
    }
};

QTEST_GUILESS_MAIN(TestReferenceIndex)
#include "test_reference_index.moc"
