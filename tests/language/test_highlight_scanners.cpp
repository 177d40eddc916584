// The line scanners of the highlighters: the script outside [Code], Pascal with and without the
// script's additions, and the whole-script tokenizer that switches between them. Every row names
// the rule it guards; every scan is also checked to cover its line byte by byte.
#include "TokenText.h"

#include "language/InnoScanner.h"
#include "language/PascalScanner.h"
#include "language/ScriptTokenizer.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

// The enum's integer value indexes the array, so the names must follow TInnoTokenKind's
// declaration order. A new kind needs its name inserted at the matching place, or lookups read the
// wrong entry or past the end.
const char* innoKindName(TInnoTokenKind kind)
{
    static const char* const names[] = {"comment", "constant", "ident", "key", "keyOrParam", "null", "number", "param",
                                        "section", "space", "string", "symbol", "unknown", "ispp", "directive"};
    return names[int(kind)];
}

// This table is indexed by TPascalTokenKind's integer value, so it must follow that enum's
// declaration order.
const char* pascalKindName(TPascalTokenKind kind)
{
    static const char* const names[] = {"space",   "comment", "directive", "ident",    "reserved", "number",
                                        "string",  "symbol",  "unknown",   "constant", "preproc",  "event"};
    return names[int(kind)];
}

// Checks that the tokens follow each other without gap or overlap and end at the line's end.
template <typename Token>
bool coversLine(const std::vector<Token>& tokens, qsizetype length)
{
    // at is the offset where the next token must begin. Example on a five-byte line: tokens
    // (0,2),(2,3) pass; (0,2),(3,2) fail at the gap; (0,2),(2,2) fail because they end at 4.
    int at = 0;
    for (const Token& t : tokens) {
        // A zero-length token is rejected too, since a scanner that stops advancing could repeat
        // it forever.
        if (t.start != at || t.length <= 0)
            return false;
        at += t.length;
    }
    return at == length;
}

std::vector<TInnoToken> scanInno(QByteArrayView line)
{
    std::vector<TInnoToken> tokens;
    // The Inno scanner takes only the line and carries no state from one line to the next.
    TInnoScanner scanner(line);
    TInnoToken t;
    // Next fills t and returns false once the line is used up.
    while (scanner.Next(t))
        tokens.push_back(t);
    return tokens;
}

std::vector<TPascalToken> scanPascal(QByteArrayView line, TPascalState& state, bool additions)
{
    std::vector<TPascalToken> tokens;
    TPascalScanner scanner(line, state, additions);
    TPascalToken t;
    while (scanner.Next(t))
        tokens.push_back(t);
    // State() is read after the last Next, so it describes the line's end. Writing it back lets
    // the caller feed it to the next line.
    state = scanner.State();
    return tokens;
}

QString innoText(QByteArrayView line)
{
    const std::vector<TInnoToken> tokens = scanInno(line);
    // On a gap, a fixed message replaces the token list, so QCOMPARE shows the coverage fault
    // rather than a confusing token string.
    if (!coversLine(tokens, line.size()))
        return QStringLiteral("tokens do not cover the line");
    QString out;
    for (const TInnoToken& t : tokens)
        AppendToken(out, innoKindName(t.kind), line.sliced(t.start, t.length));
    return out;
}

QString pascalText(QByteArrayView line, TPascalState& state, bool additions)
{
    const std::vector<TPascalToken> tokens = scanPascal(line, state, additions);
    if (!coversLine(tokens, line.size()))
        return QStringLiteral("tokens do not cover the line");
    QString out;
    for (const TPascalToken& t : tokens)
        AppendToken(out, pascalKindName(t.kind), line.sliced(t.start, t.length));
    return out;
}

QString scriptText(QByteArrayView line, int& state)
{
    std::vector<TScriptToken> tokens;
    // TokenizeLine returns the state for the next line. Storing it in state lets wholeScript feed
    // lines in order.
    state = ScriptTokenizer::TokenizeLine(line, state, tokens);
    if (!coversLine(tokens, line.size()))
        return QStringLiteral("tokens do not cover the line");
    QString out;
    for (const TScriptToken& t : tokens) {
        QByteArray kind;
        // A token's scheme picks its name table: Marker for headers that open or close the code
        // scheme, Code for Pascal tokens named with a "pas." prefix, and Inno for everything else.
        if (t.scheme == TScriptScheme::Marker)
            kind = "marker";
        else if (t.scheme == TScriptScheme::Code)
            kind = QByteArray("pas.") + pascalKindName(TPascalTokenKind(t.kind));
        else
            kind = innoKindName(TInnoTokenKind(t.kind));
        AppendToken(out, kind.constData(), line.sliced(t.start, t.length));
    }
    return out;
}

} // namespace

// Registering the enum lets it serve as a QTest data column in pascalLine_data.
Q_DECLARE_METATYPE(TPascalState)

class TestHighlightScanners : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void scriptLine_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("tokens");
        auto row = [](const char* name, QByteArray line, const char* tokens) {
            QTest::newRow(name) << line << QString::fromUtf8(tokens);
        };
        // An empty line yields an empty token list, and coversLine accepts that because 0 == 0.
        row("empty line has no token", "", "");
        row("header at the line start is one section", "[Setup]", "section:[Setup]");
        // Blanks and letter case inside the brackets stay part of the section token.
        row("header keeps blanks and odd case", "[  fILES ] x", "section:[  fILES ]|space: |ident:x");
        row("unclosed header runs to the line end", "[Files\r\n", "section:[Files|space:\\r\\n");
        // A header counts only at column zero; once indented, its brackets are unknown characters.
        row("indented header is no section", " [Setup]", "space: |unknown:[|ident:Setup|unknown:]");
        row("entry line: keys, symbols, separators, constant, flag, file name",
            "Source: readme.txt; DestDir: {app}; Flags: ignoreversion",
            "key:Source|symbol::|space: |ident:readme|unknown:.|ident:txt|unknown:;|space: |key:DestDir|symbol::|"
            "space: |constant:{app}|unknown:;|space: |key:Flags|symbol::|space: |param:ignoreversion");
        row("keywords ignore letter case", "ROOT: hklm", "key:ROOT|symbol::|space: |param:hklm");
        row("string before a colon is a key", "String\t : x", "key:String|space:\t |symbol::|space: |ident:x");
        row("string as a value is a parameter", "ValueType: string; x",
            "key:ValueType|symbol::|space: |param:string|unknown:;|space: |ident:x");
        row("string at the line end is a parameter", "string", "param:string");
        row("a name only beginning with a keyword is an identifier", "Sourcex", "ident:Sourcex");
        row("semicolon as first text opens a comment", "  ; note: x", "space:  |comment:; note: x");
        row("semicolon after text separates", "a ; b", "ident:a|space: |unknown:;|space: |ident:b");
        row("semicolon on a preprocessor line opens a comment", "#define Max 10 ; note",
            "ispp:#define|space: |ident:Max|space: |number:10|space: |comment:; note");
        row("indented preprocessor line: semicolon separates", " #define A ; c",
            "space: |ispp:#define|space: |ident:A|space: |unknown:;|space: |ident:c");
        // The script scanner reads no hex, so "0x05" splits into number 0 and identifier x05, and
        // "||" gives two unknown characters.
        row("#if line", "#if Ver > 0x05 || Defined(A)",
            "ispp:#if|space: |ident:Ver|space: |unknown:>|space: |number:0|ident:x05|space: |unknown:||unknown:||space: |"
            "ident:Defined|symbol:(|ident:A|symbol:)");
        row("#include with a quoted file", "#include \"service_funcs.txt\"",
            "ispp:#include|space: |string:\"service_funcs.txt\"");
        row("preprocessor word stops at an underscore", "#my_name", "ispp:#my|ident:_name");
        // After a key, "=" starts a string that runs through the semicolon, not stopping before
        // it.
        row("value: string from the equals sign through the semicolon", "AppName=My Program; x",
            "key:AppName|string:=My Program;|space: |ident:x");
        // The value string stops where a constant begins, and the rest of the line scans as
        // ordinary tokens.
        row("value stops before a constant", "DefaultDirName={pf}\\My Program",
            "key:DefaultDirName|string:=|constant:{pf}|unknown:\\|ident:My|space: |ident:Program");
        row("doubled quotes stay in the string", "Name: \"a\"\"b\"; c",
            "key:Name|symbol::|space: |string:\"a\"\"b\"|unknown:;|space: |ident:c");
        row("unterminated string stops at the line break", "\"abc\r\n", "string:\"abc|space:\\r\\n");
        row("string ending in a doubled quote", "\"\"\"\"", "string:\"\"\"\"");
        row("slash-star comment closed on the line", "/* c */ x", "comment:/* c */|space: |ident:x");
        row("the opening star closes slash-star-slash", "/*/ x", "comment:/*/|space: |ident:x");
        row("unclosed slash-star comment runs to the line end", "/* open\n", "comment:/* open|space:\\n");
        row("lone slash is a symbol", "a/b", "ident:a|symbol:/|ident:b");
        row("digits then a word: 32bit", "Flags: 32bit", "key:Flags|symbol::|space: |number:32|ident:bit");
        // Nested braces stay in one constant until the brace count returns to zero.
        row("nested constant is one token", "{code:GetDir|{app}}\\x", "constant:{code:GetDir|{app}}|unknown:\\|ident:x");
        row("doubled brace inside a constant is escaped", "{code:F|{{}x", "constant:{code:F|{{}|ident:x");
        // At the start, "{{" is an escaped brace, not a constant. The lone closing brace that
        // follows then scans as a constant.
        row("doubled brace is an escaped brace", "{{app}", "unknown:{{|ident:app|constant:}");
        row("unclosed constant runs to the line end", "{app\r\n", "constant:{app|space:\\r\\n");
        row("inline preprocessor reference", "Name: {#MyAppName}",
            "key:Name|symbol::|space: |constant:{|ispp:#MyAppName|constant:}");
        // A hash inside a constant ends the constant text and starts a preprocessor token.
        row("a hash ends a constant", "{code:F|#1}", "constant:{code:F||ispp:#1|constant:}");
        row("compiler directive in braces", "{$IFDEF X} y", "directive:{$IFDEF X}|space: |ident:y");
        row("symbols", "(a,b)", "symbol:(|ident:a|symbol:,|ident:b|symbol:)");
        row("carriage return alone and with a line feed", "a\r", "ident:a|space:\\r");
        row("NUL is a token of its own", QByteArray("a\0b", 3), "ident:a|null:\\0|ident:b");
        // Control characters below the space join a blank run.
        row("blanks run over control characters", " \t\x01x", "space: \t\x01|ident:x");
        row("letters beyond ASCII are one character each", "Caf\xc3\xa9 \xe2\x82\xac",
            "ident:Caf|unknown:\\xc3\\xa9|space: |unknown:\\xe2\\x82\\xac");
        row("damaged UTF-8 stands alone byte by byte", "\xff\xe2\x82" "a",
            "unknown:\\xff|unknown:\\xe2|unknown:\\x82|ident:a");
    }

    void scriptLine()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, tokens);
        QCOMPARE(innoText(line), tokens);
    }

    // Keyword lookup ignores letter case and needs the whole word: both a prefix and a longer word
    // come back as identifiers.
    void keywordTable()
    {
        QCOMPARE(TInnoScanner::KeywordKind("ArchitecturesInstallIn64BitMode"), TInnoTokenKind::tkKey);
        QCOMPARE(TInnoScanner::KeywordKind("uninsnosharedfileprompt"), TInnoTokenKind::tkParameter);
        QCOMPARE(TInnoScanner::KeywordKind("STRING"), TInnoTokenKind::tkKeyOrParameter);
        QCOMPARE(TInnoScanner::KeywordKind("appnam"), TInnoTokenKind::tkIdentifier);
        QCOMPARE(TInnoScanner::KeywordKind("appnamex"), TInnoTokenKind::tkIdentifier);
    }

    void pascalLine_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<TPascalState>("before");
        QTest::addColumn<bool>("additions");
        QTest::addColumn<QString>("tokens");
        QTest::addColumn<TPascalState>("after");
        using S = TPascalState;
        // before is the state the line starts in. after is the state expected at its end.
        auto row = [](const char* name, QByteArray line, S before, bool additions, const char* tokens, S after) {
            QTest::newRow(name) << line << before << additions << QString::fromUtf8(tokens) << after;
        };
        row("event function between reserved words", "function InitializeSetup(): Boolean;", S::Normal, true,
            "reserved:function|space: |event:InitializeSetup|symbol:(|symbol:)|symbol::|space: |ident:Boolean|"
            "symbol:;",
            S::Normal);
        row("event function in lower case", "initializesetup", S::Normal, true, "event:initializesetup", S::Normal);
        row("a longer name is an identifier", "InitializeSetupEx", S::Normal, true, "ident:InitializeSetupEx", S::Normal);
        row("plain Pascal knows no event functions", "InitializeSetup", S::Normal, false, "ident:InitializeSetup",
            S::Normal);
        row("reserved words ignore case", "BEGIN End", S::Normal, false, "reserved:BEGIN|space: |reserved:End", S::Normal);
        row("preprocessor line", "#include \"x.iss\"", S::Normal, true,
            "preproc:#include|space: |symbol:\"|ident:x|symbol:.|ident:iss|symbol:\"", S::Normal);
        row("inline reference between tokens", "s := {#AppName}+'a{#b}';", S::Normal, true,
            "ident:s|space: |symbol::|symbol:=|space: |constant:{#AppName}|symbol:+|string:'a{#b}'|symbol:;", S::Normal);
        row("unclosed inline reference ends with the line", "{#a\r\n", S::Normal, true, "constant:{#a|space:\\r\\n",
            S::Normal);
        row("character codes are preprocessor tokens with the additions", "s := #13#10;", S::Normal, true,
            "ident:s|space: |symbol::|symbol:=|space: |preproc:#13|preproc:#10|symbol:;", S::Normal);
        row("character codes are strings in plain Pascal", "#13#$0a#", S::Normal, false,
            "string:#13|string:#$0a|symbol:#", S::Normal);
        row("brace comment that is no reference", "{ note } x", S::Normal, true, "comment:{ note }|space: |ident:x",
            S::Normal);
        // A brace comment left open carries BraceComment into the next line.
        row("brace comment left open", "x { open\r\n", S::Normal, true, "ident:x|space: |comment:{ open|space:\\r\\n",
            S::BraceComment);
        row("open brace comment goes on", "still open", S::BraceComment, true, "comment:still open", S::BraceComment);
        row("open brace comment closes", "end } x", S::BraceComment, true, "comment:end }|space: |ident:x", S::Normal);
        // Inside an open comment the additions do not apply. The brace that closes "{#x}" ends the
        // comment, so the line ends Normal.
        row("no additions inside an open comment", "#13 InitializeSetup {#x}", S::BraceComment, true,
            "comment:#13 InitializeSetup {#x}", S::Normal);
        // A line holding only a line break keeps the open comment's state.
        row("blank line keeps the comment open", "\r\n", S::ParenComment, true, "space:\\r\\n", S::ParenComment);
        row("paren comment", "(* a *)b", S::Normal, false, "comment:(* a *)|ident:b", S::Normal);
        row("the opening star does not close a paren comment", "(*)", S::Normal, false, "comment:(*)", S::ParenComment);
        row("paren comment closes on a later line", "*) x", S::ParenComment, false, "comment:*)|space: |ident:x",
            S::Normal);
        // A brace cannot close a paren comment; only "*)" can.
        row("brace does not close a paren comment", "} x", S::ParenComment, false, "comment:} x", S::ParenComment);
        row("line comment", "x // y { z", S::Normal, false, "ident:x|space: |comment:// y { z", S::Normal);
        row("compiler directive", "{$IFDEF X}y", S::Normal, false, "directive:{$IFDEF X}|ident:y", S::Normal);
        row("paren compiler directive left open", "(*$R+", S::Normal, false, "directive:(*$R+", S::ParenDirective);
        row("open directive closes", "x}", S::BraceDirective, false, "directive:x}", S::Normal);
        row("doubled quote inside a string", "'it''s' x", S::Normal, false, "string:'it''s'|space: |ident:x", S::Normal);
        row("unterminated string ends with the line", "'abc\n", S::Normal, false, "string:'abc|space:\\n", S::Normal);
        // "1..2" is a range: the number stops before two dots, giving 1, two symbols and 2.
        row("numbers: float, exponent, hex, range", "1.5e3 $FF 1..2 2E-1", S::Normal, false,
            "number:1.5e3|space: |number:$FF|space: |number:1|symbol:.|symbol:.|number:2|space: |number:2E-1",
            S::Normal);
        row("letters beyond ASCII", "\xc3\xa9\xff", S::Normal, false, "unknown:\\xc3\\xa9|unknown:\\xff", S::Normal);
    }

    void pascalLine()
    {
        QFETCH(QByteArray, line);
        QFETCH(TPascalState, before);
        QFETCH(bool, additions);
        QFETCH(QString, tokens);
        QFETCH(TPascalState, after);
        TPascalState state = before;
        QCOMPARE(pascalText(line, state, additions), tokens);
        QCOMPARE(state, after);
        // EndState must agree with the state a full scan ends in, so any shortcut that only
        // computes the end state cannot drift from the scanner.
        QCOMPARE(TPascalScanner::EndState(line, before, additions), after);
    }

    void wholeScript_data()
    {
        QTest::addColumn<QList<QByteArray>>("lines");
        QTest::addColumn<QStringList>("tokens");
        // The comment crosses three lines, and "#13" inside it stays comment text even with the
        // additions.
        QTest::newRow("a comment opened in [Code] and closed three lines later")
            << QList<QByteArray>{"[Code]\r\n", "x := 1; { open\r\n", "#13 still\r\n", "\r\n", "} y;\r\n", "z"}
            << QStringList{"marker:[Code]|pas.space:\\r\\n",
                           "pas.ident:x|pas.space: |pas.symbol::|pas.symbol:=|pas.space: |pas.number:1|pas.symbol:;|"
                           "pas.space: |pas.comment:{ open|pas.space:\\r\\n",
                           "pas.comment:#13 still|pas.space:\\r\\n", "pas.space:\\r\\n",
                           "pas.comment:}|pas.space: |pas.ident:y|pas.symbol:;|pas.space:\\r\\n", "pas.ident:z"};
        QTest::newRow("the next header ends the scheme, also inside a comment")
            << QList<QByteArray>{"[code]", "{ open", "  [Files] ; note", "Source: a"}
            << QStringList{"marker:[code]", "pas.comment:{ open", "marker:  [Files]|space: |comment:; note",
                           "key:Source|symbol::|space: |ident:a"};
        // The [Code] header ignores case and leading blanks, and text after it scans as Pascal.
        QTest::newRow("a [Code] header in capitals and blanks, text after it is Pascal")
            << QList<QByteArray>{"\t [CODE] // c", "[Setup]"}
            << QStringList{"marker:\t [CODE]|pas.space: |pas.comment:// c", "marker:[Setup]"};
        QTest::newRow("a second [Code] header inside [Code] is Pascal")
            << QList<QByteArray>{"[Code]", "[Code]"}
            << QStringList{"marker:[Code]", "pas.symbol:[|pas.ident:Code|pas.symbol:]"};
        // "[]", "[Co]x]" and "[Codex] a ]" end the scheme. The unclosed "[C" does not, so it scans
        // as Pascal.
        QTest::newRow("headers that end the scheme")
            << QList<QByteArray>{"[Code]", "[]", "[Code]", "[Co]x]", "[Code]", "[Codex] a ] b", "[Code]", "[C"}
            << QStringList{"marker:[Code]", "marker:[]", "marker:[Code]", "marker:[Co]|ident:x|unknown:]",
                           "marker:[Code]", "marker:[Codex] a ]|space: |ident:b", "marker:[Code]",
                           "pas.symbol:[|pas.ident:C"};
        // "[Code]]", a header after text, and an unclosed header all stay Pascal.
        QTest::newRow("headers that do not end the scheme")
            << QList<QByteArray>{"[Code]", "[Code]]", "x [Files]", "[Files"}
            << QStringList{"marker:[Code]", "pas.symbol:[|pas.ident:Code|pas.symbol:]|pas.symbol:]",
                           "pas.ident:x|pas.space: |pas.symbol:[|pas.ident:Files|pas.symbol:]",
                           "pas.symbol:[|pas.ident:Files"};
        // "[Codes]" is an ordinary section, so the next line scans as script, where "=" starts a
        // value string.
        QTest::newRow("a header that only looks like [Code] does not start the scheme")
            << QList<QByteArray>{"[Codes]", "x := 1"}
            << QStringList{"section:[Codes]", "ident:x|space: |symbol::|string:= 1"};
        // After an unclosed brace comment, "[Code]" is comment text, because a second [Code] would
        // not end the scheme anyway.
        QTest::newRow("a [Code] header that is never closed keeps the scheme to the end")
            << QList<QByteArray>{"[Code]", "{", "[Code]"}
            << QStringList{"marker:[Code]", "pas.comment:{", "pas.comment:[Code]"};
    }

    void wholeScript()
    {
        QFETCH(QList<QByteArray>, lines);
        QFETCH(QStringList, tokens);
        // Every script starts in kStartState, and each line's end state feeds the next line.
        int state = ScriptTokenizer::kStartState;
        QStringList actual;
        for (const QByteArray& line : lines)
            actual << scriptText(line, state);
        QCOMPARE(actual, tokens);
    }

    // Lines of random bytes from the characters the rules care about: every scanner covers every
    // byte exactly once, in every state it can start in.
    void randomLinesAreCovered()
    {
        static const char kAlphabet[] = "[]{}{#$*()/;:=\"'#_aZ09 \t\r\n\x00\xc3\xa9\xff\xe2\x82";
        // A fixed seed makes every run draw the same lines, so a failure can be repeated. The
        // failing line is printed escaped.
        QRandomGenerator random(20240610);
        for (int i = 0; i < 20000; ++i) {
            // Line lengths range from 0 to 39 bytes.
            QByteArray line(int(random.bounded(40)), Qt::Uninitialized);
            for (char& c : line)
                c = kAlphabet[random.bounded(int(sizeof kAlphabet) - 1)];
            QVERIFY2(coversLine(scanInno(line), line.size()), qPrintable(EscapedBytes(line)));
            // Each Pascal state from 0 up to kPascalStateCount - 1 is tried, with and without the
            // additions.
            for (int s = 0; s < kPascalStateCount; ++s) {
                for (bool additions : {false, true}) {
                    TPascalState state = TPascalState(s);
                    QVERIFY2(coversLine(scanPascal(line, state, additions), line.size()), qPrintable(EscapedBytes(line)));
                }
            }
            // The whole-script tokenizer is started from each of the listed states.
            for (int state : {0, 8, 9, 10, 11, 12}) {
                std::vector<TScriptToken> tokens;
                const int after = ScriptTokenizer::TokenizeLine(line, state, tokens);
                QVERIFY2(coversLine(tokens, line.size()), qPrintable(EscapedBytes(line)));
                // The end state must decode to a Pascal state inside the enum's range.
                QVERIFY(int(ScriptTokenizer::PascalState(after)) < kPascalStateCount);
            }
        }
    }

    // Eight megabytes on one line, in shapes that would be quadratic for a careless rule.
    void hugeLines_data()
    {
        QTest::addColumn<QByteArray>("pattern");
        QTest::newRow("separators after text") << QByteArray("a;");
        QTest::newRow("opening braces") << QByteArray("{a");
        QTest::newRow("escaped braces") << QByteArray("{{");
        QTest::newRow("an unterminated string") << QByteArray("\"x");
        QTest::newRow("an unclosed comment") << QByteArray("(*{");
        QTest::newRow("a header that never closes") << QByteArray("[C");
        QTest::newRow("one long word") << QByteArray("ab");
        QTest::newRow("NUL bytes") << QByteArray("\0 ", 2);
    }

    void hugeLines()
    {
        QFETCH(QByteArray, pattern);
        // The pattern is repeated to fill about 8 MiB. "{a" gives 4194304 copies. "(*{" gives
        // 2796202 copies, 8388606 bytes.
        const QByteArray line = pattern.repeated(8 * 1024 * 1024 / pattern.size());
        // No time limit is set here, so a quadratic rule shows up only as a very slow run.
        QVERIFY(coversLine(scanInno(line), line.size()));
        TPascalState state = TPascalState::Normal;
        QVERIFY(coversLine(scanPascal(line, state, true), line.size()));
        for (int before : {ScriptTokenizer::kStartState, 8}) {
            std::vector<TScriptToken> tokens;
            ScriptTokenizer::TokenizeLine(line, before, tokens);
            QVERIFY(coversLine(tokens, line.size()));
        }
    }
};

QTEST_APPLESS_MAIN(TestHighlightScanners)
#include "test_highlight_scanners.moc"
