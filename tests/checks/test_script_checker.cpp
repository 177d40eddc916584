// The local checks: small scripts and the problems they must give (or must not), and the corpus
// of real scripts, which must give no error.
#include "catalogue/CatalogueCache.h"
#include "tests/Corpus.h"
#include "checks/ConstantScan.h"
#include "checks/IncrementalChecker.h"
#include "checks/ScriptChecker.h"
#include "model/ScriptLines.h"
#include "platform/TextFileCodec.h"
#include "tests/Prerequisite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The compiler folder fixed when the tests are built. The catalogue is loaded from it, and the
// checker resolves compiler: sources and <name> includes against it.
QString CompilerDir()
{
    return QStringLiteral(CORVANE_TEST_INNOSETUP_DIR);
}

// A problem as the rows write it: "E 3:12-15 message" (W for a warning; columns 1-based, end
// exclusive); the message part only has to be contained.
QString Shown(const TProblem& p)
{
    // problems() treats each expected row as a prefix of this text, so a row may stop partway
    // through the message. For example, "W 6:34-37 Function or procedure 'Dir' is neither" matches
    // the whole warning. The columns cover only the offending word: Fooo at the start of a line
    // gives 1-5.
    return QStringLiteral("%1 %2:%3-%4 %5")
        .arg(p.IsError() ? QLatin1Char('E') : QLatin1Char('W'))
        .arg(p.line)
        .arg(p.column)
        .arg(p.endColumn)
        .arg(p.message);
}

const QString kHead = QStringLiteral("[Setup]\nAppName=T\nAppVersion=1\nDefaultDirName={autopf}\\T\n");

} // namespace

// Qt Test pairs each slot x with its x_data rows. FCatalogue is loaded once in initTestCase and
// shared by every test; its cache lives in FCache, a temporary folder created afresh for each run.
class TestScriptChecker : public QObject {
    Q_OBJECT

    QTemporaryDir FCache;
    // Complete only when the help in the compiler folder could be read. builtinCoreClaimsLittle
    // loads its own incomplete catalogue rather than using this one.
    TLanguageCatalogue FCatalogue;

    // Tests that depend on the catalogue's full list of directives, parameters, flags and
    // constants call this first and skip as a missing prerequisite when it is false.
    bool Ready() const { return FCatalogue.IsComplete(); }

private Q_SLOTS:
    void initTestCase()
    {
        // Test mode points QStandardPaths at test locations, so nothing written through it lands
        // in the user's own folders.
        QStandardPaths::setTestModeEnabled(true);
        // Loads the catalogue through a cache kept in FCache.
        FCatalogue = TCatalogueCache(FCache.path()).Load(CompilerDir());
    }

    void constants_data()
    {
        QTest::addColumn<QString>("value");
        // start is a 0-based offset and length counts both braces. The "=argument" part appears
        // only when the argument is not empty.
        QTest::addColumn<QStringList>("uses"); // name@start+length[=argument]
        QTest::newRow("plain") << "{app}\\x" << QStringList{"app@0+5"};
        QTest::newRow("escaped brace") << "{{GUID}" << QStringList{};
        // "{#AppName}" is 10 characters and is skipped as preprocessor code; after the blank at
        // 10, {app} starts at 11.
        QTest::newRow("preprocessor") << "{#AppName} {app}" << QStringList{"app@11+5"};
        QTest::newRow("message with arguments") << "{cm:Launch,My App}" << QStringList{"cm@0+18=Launch,My App"};
        // The outer constant spans all 28 characters and takes everything after its colon as
        // argument. The {autopf} inside it is listed next, at offset 17 with length 8, so an outer
        // constant comes before those in its argument.
        QTest::newRow("nested default") << "{reg:HKLM\\X,Path|{autopf}\\Y}"
                                        << QStringList{"reg@0+28=HKLM\\X,Path|{autopf}\\Y", "autopf@17+8"};
        // After % there is no colon, yet the whole rest up to the brace, "PATH|x", is the
        // argument.
        QTest::newRow("environment") << "{%PATH|x}" << QStringList{"%@0+9=PATH|x"};
        QTest::newRow("unclosed ends the scan") << "{app}{sd" << QStringList{"app@0+5"};
        // The C++ "a{\\}b" is a{\}b: a constant named by a single backslash, at offset 1 and 3
        // characters long.
        QTest::newRow("backslash") << "a{\\}b" << QStringList{"\\@1+3"};
    }

    void constants()
    {
        QFETCH(QString, value);
        QFETCH(QStringList, uses);
        QStringList found;
        // Rebuilds each use in the rows' own format; QCOMPARE then also checks that the uses come
        // in the expected order.
        for (const TConstantUse& use : ScanConstants(value))
            found.append(QStringLiteral("%1@%2+%3%4")
                             .arg(use.name)
                             .arg(use.start)
                             .arg(use.length)
                             .arg(use.argument.isEmpty() ? QString() : QLatin1Char('=') + use.argument));
        QCOMPARE(found, uses);
    }

    void problems_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("expected");
        // Each row's script follows a [Setup] head of 4 lines, so its own lines start at 5.
        QTest::newRow("clean") << "[Files]\nSource: \"a.txt\"; DestDir: \"{app}\"; Flags: ignoreversion\n" << QStringList{};
        // Columns 2-5 cover Foo only, not the brackets.
        QTest::newRow("unknown section") << "[Foo]\nx=1\n"
                                         << QStringList{"W 5:2-5 Unknown section [Foo]"};
        QTest::newRow("unknown directive") << "Fooo=1\n"
                                           << QStringList{"E 5:1-5 Unrecognized [Setup] section directive \"Fooo\""};
        QTest::newRow("directive set twice") << "appname=U\n"
                                             << QStringList{"E 5:1-8 [Setup] section directive \"appname\" already specified (line 2)"};
        QTest::newRow("obsolete directive") << "BackColor=clBlue\n"
                                            << QStringList{"W 5:1-10 The [Setup] section directive \"BackColor\" is obsolete and ignored (Feature removed in 6.4.)"};
        // A directive the help no longer names still gets the obsolete warning, but without a
        // reason in parentheses.
        QTest::newRow("an obsolete directive the help no longer names") << "ShowUndisplayableLanguages=yes\n"
                                                                     << QStringList{"W 5:1-27 The [Setup] section directive \"ShowUndisplayableLanguages\" is obsolete"};
        QTest::newRow("constant in a directive that takes them") << "AppPublisher={foo}\n"
                                                                 << QStringList{"E 5:14-19 Unknown constant \"foo\""};
        // The same {foo} that is an error under AppPublisher is not judged here.
        QTest::newRow("no constants in OutputBaseFilename") << "OutputBaseFilename={foo}\n" << QStringList{};
        // Counting columns: Source: is 1-7, "a.txt" ends with its quote at 15, DestDir: is 18-25,
        // "{app}" is 27-33, so Foo takes 36-38 and is shown as 36-39.
        QTest::newRow("unknown parameter") << "[Files]\nSource: \"a.txt\"; DestDir: \"{app}\"; Foo: 1\n"
                                           << QStringList{"E 6:36-39 Unrecognized parameter name \"Foo\""};
        QTest::newRow("unknown flag") << "[Files]\nSource: \"a.txt\"; DestDir: \"{app}\"; Flags: ignoreversion foo\n"
                                      << QStringList{"E 6:57-60 Parameter \"Flags\" includes an unknown flag \"foo\""};
        QTest::newRow("unknown constant") << "[Files]\nSource: \"a.txt\"; DestDir: \"{foo}\\x\"\n"
                                          << QStringList{"E 6:28-33 Unknown constant \"foo\""};
        QTest::newRow("renamed constant") << "[Files]\nSource: \"a.txt\"; DestDir: \"{pf}\\x\"\n"
                                          << QStringList{"W 6:28-32 Constant \"pf\" has been renamed; use \"commonpf\""};
        // Constants nested inside others' arguments are all valid, and {code:Get} names a function
        // defined in [Code].
        QTest::newRow("constants with arguments") << "[Icons]\nName: \"{group}\\{cm:UninstallProgram,{code:Get|{app}}}\"; "
                                                     "Filename: \"{uninstallexe}\"; WorkingDir: \"{reg:HKLM\\A,B|{sd}}{%TEMP|x}{drive:{src}}{ini:{win}\\a.ini,S,K|}{param:P|}\"\n"
                                                     "[Code]\nfunction Get(P: String): String; begin Result := P; end;\n"
                                                  << QStringList{};
        // The words or and not are operators in a task expression; only the unknown name nope is
        // reported.
        QTest::newRow("unknown task") << "[Tasks]\nName: desk; Description: d\n[Files]\nSource: \"a.txt\"; DestDir: \"{app}\"; Tasks: desk or not nope\n"
                                      << QStringList{"E 8:55-59 Parameter \"Tasks\" includes an unknown task \"nope\""};
        // The span 53-56 covers a\c without its leading '!', while the nested a\b is known.
        QTest::newRow("unknown component in a path") << "[Components]\nName: a; Description: A\nName: a\\b; Description: B\n"
                                                        "[Files]\nSource: \"a.txt\"; DestDir: \"{app}\"; Components: a\\b !a\\c\n"
                                                     << QStringList{"E 9:53-56 Parameter \"Components\" includes an unknown component \"a\\c\""};
        QTest::newRow("unknown type") << "[Types]\nName: full; Description: Full\n[Components]\nName: a; Description: A; Types: full compact\n"
                                      << QStringList{"E 8:38-45 Parameter \"Types\" includes an unknown type \"compact\""};
        QTest::newRow("unknown language") << "[Languages]\nName: en; MessagesFile: \"compiler:Default.isl\"\n"
                                             "[Files]\nSource: \"a.txt\"; DestDir: \"{app}\"; Languages: en de\n"
                                          << QStringList{"E 8:50-52 Parameter \"Languages\" includes an unknown language \"de\""};
        // The span covers only the message name after "cm:", not the whole constant.
        QTest::newRow("undefined custom message") << "[Icons]\nName: \"{group}\\{cm:NoSuchMsg}\"; Filename: \"{app}\\a.txt\"\n"
                                                  << QStringList{"E 6:20-29 A custom message named \"NoSuchMsg\" has not been defined"};
        // en.Mine comes from the script with a language prefix, and LaunchProgram comes from
        // Default.isl in the compiler folder.
        QTest::newRow("custom messages of the script and of Default.isl")
            << "[CustomMessages]\nen.Mine=x\n[Icons]\nName: \"{group}\\{cm:Mine} {cm:LaunchProgram,T}\"; Filename: \"{app}\\a.txt\"\n"
            << QStringList{};
        // The ( inside the quoted 'a(b' does not upset the expression. IsAdmin counts as a support
        // function and Mine as a [Code] function, so only NoSuch is left, and only as a warning.
        QTest::newRow("undefined check function") << "[Files]\nSource: \"a.txt\"; DestDir: \"{app}\"; Check: not IsAdmin and NoSuch('a(b') or Mine\n"
                                                     "[Code]\nfunction Mine: Boolean;\nbegin\n  Result := True;\nend;\n"
                                                  << QStringList{"W 6:59-65 Function or procedure 'NoSuch' is neither defined in [Code] nor a support function"};
        QTest::newRow("a routine declared with a blank before its colon")
            << "[Files]\nSource: \"a.txt\"; DestDir: \"{app}\"; Check: Spaced\n"
               "[Code]\nfunction Spaced : Boolean;\nbegin\n  Result := True;\nend;\n"
            << QStringList{};
        QTest::newRow("undefined scripted constant") << "[Files]\nSource: \"a.txt\"; DestDir: \"{code:Dir}\"\n"
                                                     << QStringList{"W 6:34-37 Function or procedure 'Dir' is neither"};
        // problems() creates a.txt only, so this source is missing; the span 10-25 excludes the
        // quotes.
        QTest::newRow("missing source") << "[Files]\nSource: \"sub\\nothere.txt\"; DestDir: \"{app}\"\n"
                                        << QStringList{"E 6:10-25 Source file \"sub\\nothere.txt\" does not exist"};
        // A.TXT matches a.txt regardless of letter case; a wildcard that matches nothing,
        // skipifsourcedoesntexist and external each keep a source from being reported.
        QTest::newRow("sources: letter case, wildcards, skip flag, external")
            << "[Files]\nSource: \"A.TXT\"; DestDir: \"{app}\"\nSource: \"*.none\"; DestDir: \"{app}\"\n"
               "Source: \"gone.txt\"; DestDir: \"{app}\"; Flags: skipifsourcedoesntexist\n"
               "Source: \"{src}\\gone.txt\"; DestDir: \"{app}\"; Flags: external\n"
            << QStringList{};
        QTest::newRow("source flags in other letter cases")
            << "[Files]\nSource: \"gone.txt\"; DestDir: \"{app}\"; Flags: IgnoreVersion SkipIfSourceDoesntExist\n"
               "Source: \"{src}\\gone.txt\"; DestDir: \"{app}\"; Flags: EXTERNAL\n"
            << QStringList{};
        // Description is valid in [Tasks] but not in [Dirs], so parameters are judged by the
        // current section.
        QTest::newRow("a parameter of the section before, at the same place")
            << "[Tasks]\nName: t; Description: d\n[Dirs]\nName: \"{app}\\x\"; Description: d\n"
            << QStringList{"E 8:18-29 Unrecognized parameter name \"Description\""};
        QTest::newRow("a flag of the section before")
            << "[Dirs]\nName: \"{app}\\d\"; Flags: deleteafterinstall\n"
               "[Icons]\nName: \"{group}\\x\"; Filename: \"{app}\\a.txt\"; Flags: deleteafterinstall\n"
            << QStringList{"E 8:52-70 Parameter \"Flags\" includes an unknown flag \"deleteafterinstall\""};
        QTest::newRow("a continued line") << "[Files]\nSource: \"a.txt\"; \\\n  DestDir: \"{app}\"; Flags: foo\n"
                                          << QStringList{"E 7:28-31 Parameter \"Flags\" includes an unknown flag \"foo\""};
        // Without a [Types] section, full and compact are accepted.
        QTest::newRow("default types without [Types]") << "[Components]\nName: a; Description: A; Types: full compact\n" << QStringList{};
        // {olddata} is accepted in [Registry].
        QTest::newRow("[Registry] constants of its own") << "[Registry]\nRoot: HKA; Subkey: \"S\"; ValueType: expandsz; ValueName: \"Path\"; ValueData: \"{olddata};{app}\"\n"
                                                         << QStringList{};
        QTest::newRow("// comments") << "//Fooo=1\n" << QStringList{};
        // en.SetupAppTitle is recognized through its language prefix; only the unknown name is
        // reported.
        QTest::newRow("unknown message name") << "[Messages]\nNoSuchMessage=x\nen.SetupAppTitle=S\n"
                                              << QStringList{"W 6:1-14 Message name \"NoSuchMessage\" is not recognized"};
        // What the preprocessor decides is not judged.
        QTest::newRow("inside #if") << "#if 0\nFooo=1\n[Files]\nSource: \"gone\"; DestDir: \"{foo}\"\n#endif\n" << QStringList{};
        QTest::newRow("a section opened inside #if") << "#ifdef X\n[Foo]\n#endif\nx=1\n[Files]\nSource: \"a.txt\"; DestDir: \"{x}\"\n"
                                                     << QStringList{"E 10:28-31 Unknown constant \"x\""};
        // A line containing {#...} is not judged, so neither {foo} nor the flags are reported.
        QTest::newRow("inline preprocessor code") << "[Files]\nSource: \"{#Src}\"; DestDir: \"{foo}\"; Flags: {#F}\n" << QStringList{};
        QTest::newRow("a #sub body") << "#sub Emit\n[Files]\nSource: \"gone\"; DestDir: \"{foo}\"\n#endsub\n" << QStringList{};
        // After an #include that cannot be read, neither the unknown directive Fooo nor the
        // undefined task t is reported.
        QTest::newRow("an #include that cannot be read") << "#include \"nothere.iss\"\nFooo=1\n[Files]\nSource: \"a.txt\"; DestDir: \"{app}\"; Tasks: t\n"
                                                         << QStringList{};
        QTest::newRow("an #include that is read") << "#include \"inc.iss\"\n[Files]\nSource: \"a.txt\"; DestDir: \"{app}\"; Tasks: fromInclude; Flags: foo\n"
                                                  << QStringList{"E 7:63-66 Parameter \"Flags\" includes an unknown flag \"foo\"",
                                                                 "E 2:20-23 inc.iss Unrecognized parameter name \"Bad\""};
        // The angle form is looked for in CompilerDir() only, so the inc.iss beside the script is
        // not read. Its Bad error is absent, and the task fromInclude is not reported either.
        QTest::newRow("<name> is looked for in the compiler folder only")
            << "#include <inc.iss>\n[Files]\nSource: \"a.txt\"; DestDir: \"{app}\"; Tasks: fromInclude; Flags: foo\n"
            << QStringList{"E 7:63-66 Parameter \"Flags\" includes an unknown flag \"foo\""};
        // Text produced by #emit is unknown to the checker, so the task made is not reported.
        QTest::newRow("#emit may define anything") << "#emit \"[Tasks]\"\n[Files]\nSource: \"a.txt\"; DestDir: \"{app}\"; Tasks: made\n"
                                                   << QStringList{};
    }

    // Runs each problems row against a script in a fresh temporary folder that holds an empty
    // a.txt and the inc.iss that the #include rows read.
    void problems()
    {
        if (!Ready())
            CORVANE_MISSING_PREREQUISITE("Inno Setup's help file is missing; run scripts/setup");
        QFETCH(QString, script);
        QFETCH(QStringList, expected);
        QTemporaryDir dir;
        {
            QFile a(dir.filePath(QStringLiteral("a.txt")));
            QVERIFY(a.open(QIODevice::WriteOnly));
            QFile inc(dir.filePath(QStringLiteral("inc.iss")));
            QVERIFY(inc.open(QIODevice::WriteOnly));
            inc.write("[Tasks]\nName: fromInclude; Bad: 1; Description: x\n");
        }
        const QString file = dir.filePath(QStringLiteral("setup.iss"));
        const TProblemList problems =
            TScriptChecker(FCatalogue, CompilerDir()).Check(TScriptLines::splitText(kHead + script), file);
        QStringList shown;
        for (const TProblem& p : problems) {
            QString text = Shown(p);
            // Inserts the file name after the position field. The search from index 2 finds the
            // blank after "2:20-23", so "E 2:20-23 Unrecognized…" becomes "E 2:20-23 inc.iss
            // Unrecognized…".
            if (p.file != file)
                text.insert(text.indexOf(QLatin1Char(' '), 2) + 1, QFileInfo(p.file).fileName() + QLatin1Char(' '));
            shown.append(text);
        }
        // The counts must match, so an unexpected extra problem fails the row even though the
        // expected rows are matched by prefix and in any order.
        QCOMPARE(shown.size(), expected.size());
        for (const QString& want : expected) {
            const bool found = std::any_of(shown.cbegin(), shown.cend(), [&](const QString& s) { return s.startsWith(want); });
            QVERIFY2(found, qPrintable(QStringLiteral("missing: %1\ngot: %2").arg(want, shown.join(QLatin1String("\n")))));
        }
    }

    // A whole check reads each folder once and looks its sources up in what it read; a source typed
    // afterwards is looked for on disk alone. Both find what the compiler under Wine finds.
    void sourceLookups_data()
    {
        QTest::addColumn<QString>("source"); // <dir> stands for the script's folder
        QTest::addColumn<bool>("exists");
        QTest::newRow("as written") << "bin\\file.dll" << true;
        QTest::newRow("letter case of the name") << "bin\\FILE.Dll" << true;
        QTest::newRow("letter case of the folders") << "BIN\\Sub\\deep.txt" << true;
        QTest::newRow("forward slashes") << "bin/sub/deep.txt" << true;
        QTest::newRow("a step back") << "bin\\sub\\..\\file.dll" << true;
        QTest::newRow("a folder") << "bin\\SUB" << true;
        QTest::newRow("the script's folder") << "Top.txt" << true;
        // Capital B in Bin while the folder is bin: an absolute path is matched regardless of
        // letter case as well.
        QTest::newRow("an absolute path") << "<dir>/Bin/file.dll" << true;
        // The compiler: prefix resolves against CompilerDir(); the name is matched regardless of
        // letter case.
        QTest::newRow("the compiler's folder") << "compiler:default.ISL" << true;
        QTest::newRow("a missing name") << "bin\\nothere.dll" << false;
        QTest::newRow("a missing folder") << "nobin\\file.dll" << false;
        // file.dll exists, but it is a file, so a path that goes through it is missing.
        QTest::newRow("a file taken for a folder") << "bin\\file.dll\\x" << false;
        // file.dll exists in bin, not in bin\sub.
        QTest::newRow("the name of a folder's neighbour") << "bin\\sub\\file.dll" << false;
    }

    void sourceLookups()
    {
        if (!Ready())
            CORVANE_MISSING_PREREQUISITE("Inno Setup's help file is missing; run scripts/setup");
        QFETCH(QString, source);
        QFETCH(bool, exists);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("bin/sub")));
        for (const QString& name : {QStringLiteral("bin/file.dll"), QStringLiteral("bin/sub/deep.txt"), QStringLiteral("top.txt")}) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // Only the "an absolute path" row uses <dir>; the replacement turns it into the temporary
        // folder's real path.
        source.replace(QLatin1String("<dir>"), dir.path());
        const QString file = dir.filePath(QStringLiteral("setup.iss"));
        // The [Files] section ends with a ; comment line that marks the place where the row's
        // source goes.
        QStringList lines = TScriptLines::splitText(kHead + "[Files]\n; the source\n");
        const int at = int(lines.indexOf(QStringLiteral("; the source")));
        // Its neighbours send the whole check to the folders' listings.
        lines.insert(at, QStringLiteral("Source: \"bin\\file.dll\"; DestDir: \"{app}\""));
        // Inserted after the file.dll line at the same index, so deep.txt comes first, file.dll
        // second, and the placeholder moves to at + 2.
        lines.insert(at, QStringLiteral("Source: \"bin\\sub\\deep.txt\"; DestDir: \"{app}\""));
        const QString entry = QStringLiteral("Source: \"%1\"; DestDir: \"{app}\"").arg(source);
        const qsizetype missing = exists ? 0 : 1;

        TIncrementalChecker checker(FCatalogue, file, CompilerDir());
        checker.SetLines(lines);
        // Both neighbours exist, so the first full check reports nothing.
        QCOMPARE(checker.Problems().size(), 0);
        lines[at + 2] = entry;
        // Marks the replaced line as changed; Update then reads the lines back through the
        // callback.
        checker.LinesChanged(at + 2, 1, 1);
        checker.Update([&lines](int i) { return lines[i]; });
        // The incremental check and a fresh whole check must agree: one missing source or none.
        QCOMPARE(checker.Problems().size(), missing);
        QCOMPARE(TScriptChecker(FCatalogue, CompilerDir()).Check(lines, file).size(), missing);
    }

    // A whole check over sources in many folders, written in both letter cases, finds each folder's
    // listing again among all the others: only the names missing from their folders are told.
    void sourcesInManyFolders()
    {
        if (!Ready())
            CORVANE_MISSING_PREREQUISITE("Inno Setup's help file is missing; run scripts/setup");
        QTemporaryDir dir;
        // Each folder holds a name of its own: a source looked for in another folder is missing.
        constexpr int kFolders = 60;
        // Sixty folders, dirN each holding only fN.txt.
        for (int i = 0; i < kFolders; ++i) {
            QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("dir%1").arg(i)));
            QFile file(dir.filePath(QStringLiteral("dir%1/f%1.txt").arg(i)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // The folders come twice, the second time after all of them are known.
        QString entries;
        QStringList missing;
        for (int round = 0; round < 2; ++round) {
            for (int i = 0; i < kFolders; ++i) {
                // Round 0 writes dirN and round 1 writes DIRN; both must resolve to the same
                // folder.
                const QString folder = round == 0 ? QStringLiteral("dir%1").arg(i) : QStringLiteral("DIR%1").arg(i);
                entries += QStringLiteral("Source: \"%1\\f%2.txt\"; DestDir: \"{app}\"\n").arg(folder).arg(i);
                // Upper-case file names in lower-case folders must be found too.
                entries += QStringLiteral("Source: \"dir%1\\F%1.TXT\"; DestDir: \"{app}\"\n").arg(i);
                // i = 0, 7, …, 56 gives 9 absent names per round, 18 in all, listed in line order
                // as QCOMPARE expects.
                if (i % 7 == 0) {
                    const QString absent = QStringLiteral("%1\\g%2.txt").arg(folder).arg(i);
                    entries += QStringLiteral("Source: \"%1\"; DestDir: \"{app}\"\n").arg(absent);
                    missing.append(QStringLiteral("Source file \"%1\" does not exist").arg(absent));
                }
            }
        }
        QStringList found;
        const QString file = dir.filePath(QStringLiteral("setup.iss"));
        for (const TProblem& problem :
             TScriptChecker(FCatalogue, CompilerDir()).Check(TScriptLines::splitText(kHead + "[Files]\n" + entries), file))
            found.append(problem.message);
        QCOMPARE(found, missing);
    }

    // A long script's problems, listed by two threads at once when they are many, come all and in
    // the order of their lines, each naming the script.
    void manyProblemsInOrder()
    {
        if (!Ready())
            CORVANE_MISSING_PREREQUISITE("Inno Setup's help file is missing; run scripts/setup");
        // Twenty thousand problems, enough to exceed whatever count starts the two-thread listing.
        constexpr int kLines = 20000;
        QStringList lines = TScriptLines::splitText(kHead + "[Files]\n");
        // Drops the empty line left by the trailing "\n", so first counts the 5 real lines, and
        // the first added entry is line first + 1 = 6.
        lines.removeAll(QString());
        const int first = int(lines.size());
        QStringList expected;
        for (int i = 0; i < kLines; ++i) {
            // The *.txt wildcard gives no missing-source problem, so each line yields only its
            // unknown flag.
            lines.append(QStringLiteral("Source: \"*.txt\"; DestDir: \"{app}\"; Flags: foo%1").arg(i));
            // Flags: takes columns 36-41, so foo starts at 43, and the end is 43 + 3 + the digits
            // of i. For i = 123, "foo123" ends before column 49.
            expected.append(QStringLiteral("setup.iss E %1:43-%2 Parameter \"Flags\" includes an unknown flag \"foo%3\"")
                                .arg(first + i + 1)
                                .arg(43 + 3 + QString::number(i).size())
                                .arg(i));
        }
        QStringList found;
        // The path is never read; only its file name is compared.
        for (const TProblem& p : TScriptChecker(FCatalogue, CompilerDir()).Check(lines, QStringLiteral("/nowhere/setup.iss")))
            found.append(QStringLiteral("%1 %2").arg(QFileInfo(p.file).fileName(), Shown(p)));
        QCOMPARE(found.size(), expected.size());
        QCOMPARE(found, expected);
    }

    // What the disk holds is read afresh by each whole check.
    void sourcesFollowTheDisk()
    {
        if (!Ready())
            CORVANE_MISSING_PREREQUISITE("Inno Setup's help file is missing; run scripts/setup");
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("bin")));
        QFile first(dir.filePath(QStringLiteral("bin/a.txt")));
        QVERIFY(first.open(QIODevice::WriteOnly));
        first.close();
        const QString file = dir.filePath(QStringLiteral("setup.iss"));
        const QStringList lines = TScriptLines::splitText(
            kHead + "[Files]\nSource: \"bin\\a.txt\"; DestDir: \"{app}\"\nSource: \"Bin\\B.txt\"; DestDir: \"{app}\"\n");
        // The same checker is reused for all three checks, so the result of one check must not
        // carry over to the next.
        const TScriptChecker checker(FCatalogue, CompilerDir());
        const auto missing = [&] {
            QStringList names;
            for (const TProblem& problem : checker.Check(lines, file))
                names.append(problem.message);
            return names;
        };
        // Only bin\a.txt exists, so Bin\B.txt is missing.
        QCOMPARE(missing(), QStringList{"Source file \"Bin\\B.txt\" does not exist"});
        // b.TXT now matches Bin\B.txt regardless of letter case.
        QFile second(dir.filePath(QStringLiteral("bin/b.TXT")));
        QVERIFY(second.open(QIODevice::WriteOnly));
        second.close();
        QCOMPARE(missing(), QStringList{});
        // QFile::remove deletes the file named by first.
        QVERIFY(first.remove());
        QCOMPARE(missing(), QStringList{"Source file \"bin\\a.txt\" does not exist"});
    }

    // Without a help file only what the core knows is judged: no unknown directive, parameter or
    // constant is claimed.
    void builtinCoreClaimsLittle()
    {
        // No help exists at this path, so the catalogue holds only what is built in.
        TLanguageCatalogue core = TCatalogueCache(FCache.path()).Load(QStringLiteral("/nonexistent"));
        QVERIFY(!core.IsComplete());
        // The checker is built without a compiler folder and given an empty file name.
        const TProblemList problems = TScriptChecker(core).Check(
            TScriptLines::splitText(kHead + "EncryptionKeyDerivation=pbkdf2\nAppName=again\n[Files]\nSource: x; DestDir: \"{foo}\"; Bar: 1\n[Foo]\n"),
            QString());
        QStringList shown;
        for (const TProblem& p : problems)
            shown.append(Shown(p));
        QCOMPARE(shown, (QStringList{"E 6:1-8 [Setup] section directive \"AppName\" already specified (line 2)",
                                     "W 9:2-5 Unknown section [Foo]: the compiler ignores its lines"}));
    }

    // The real scripts: none may give an error, except a [Files] source that is not beside the
    // copy of the script (the corpus holds the scripts only).
    void corpusHasNoErrors()
    {
        if (!Ready())
            CORVANE_MISSING_PREREQUISITE("Inno Setup's help file is missing; run scripts/setup");
        const QDir dir(CorpusFolder());
        if (!dir.exists())
            CORVANE_MISSING_PREREQUISITE("the corpus folder is missing (CORVANE_CORPUS)");
        // Sorted by name, so a failure lists the scripts in a stable order.
        const QFileInfoList files = dir.entryInfoList({QStringLiteral("*.iss")}, QDir::Files, QDir::Name);
        // Guards against a corpus folder that exists but holds almost nothing.
        QVERIFY(files.size() > 10);
        const TScriptChecker checker(FCatalogue, CompilerDir());
        QStringList errors;
        int warnings = 0;
        for (const QFileInfo& info : files) {
            // CheckFile reads the script from disk.
            const TProblemList problems = checker.CheckFile(info.absoluteFilePath());
            for (const TProblem& p : problems) {
                // Warnings are only counted for the log line and never fail the test.
                if (!p.IsError()) {
                    ++warnings;
                    continue;
                }
                // The corpus holds no sources beside its scripts, so missing-source errors are
                // expected and skipped.
                if (p.message.startsWith(QLatin1String("Source file")))
                    continue;
                errors.append(QStringLiteral("%1:%2:%3: %4").arg(info.fileName()).arg(p.line).arg(p.column).arg(p.message));
            }
        }
        qInfo("%d warnings over %d scripts", warnings, int(files.size()));
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
    }
};

// A main that runs the tests without a GUI application. The .moc include below is needed because
// the Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(TestScriptChecker)
#include "test_script_checker.moc"
