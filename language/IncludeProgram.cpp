/*
 * Interprets the tiny Pascal program built for an #include argument. Lexer turns the text into
 * tokens carrying row and column; Parser checks the program frame and its semicolon-separated
 * statements and evaluates each call as soon as it is read, collecting the arguments passed to
 * EvaluateIncludes. Any lexical or syntax problem is thrown as CompileError and caught in
 * TIncludeProgram::Compile, which turns it into one message. Run only returns what the last
 * Compile kept, so Compile has to come first on the same object.
 */
#include "language/IncludeProgram.h"

#include <optional>

namespace {

struct Token {
    // A default Token is End at 1:1; Next returns that shape once the text is used up.
    enum Kind { Identifier, String, Symbol, End } kind = End;
    // Identifiers are lower-cased so that keyword and routine matching ignores letter case.
    QString text; // identifier (lower case), string value or symbol
    int row = 1;
    int col = 1;
};

struct CompileError {
    QString message;
    int row;
    int col;
};

// Splits the program into tokens, skipping white space and comments ({ }, (* *), //).
class Lexer {
public:
    explicit Lexer(const QString& text) : FText(text) {}

    Token Next()
    {
        SkipBlanksAndComments();
        Token t;
        t.row = FRow;
        t.col = FCol;
        if (FPos >= FText.size())
            return t;
        const QChar c = FText[FPos];
        // An identifier starts with a letter or underscore and continues through letters, digits
        // and underscores; "AddBackslash" becomes "addbackslash".
        if (c.isLetter() || c == QLatin1Char('_')) {
            t.kind = Token::Identifier;
            while (FPos < FText.size() && (FText[FPos].isLetterOrNumber() || FText[FPos] == QLatin1Char('_')))
                t.text += Take();
            t.text = t.text.toLower();
        } else if (c == QLatin1Char('\'')) {
            t.kind = Token::String;
            t.text = ReadString(t);
        } else if (QStringLiteral("();,+.").contains(c)) {
            t.kind = Token::Symbol;
            t.text = Take();
        } else {
            throw CompileError{QStringLiteral("Syntax error"), t.row, t.col};
        }
        return t;
    }

private:
    QChar Take()
    {
        // Row and column advance with each character taken, so positions in messages start at 1:1
        // and a newline resets the column to 1.
        const QChar c = FText[FPos++];
        if (c == QLatin1Char('\n')) {
            ++FRow;
            FCol = 1;
        } else {
            ++FCol;
        }
        return c;
    }

    bool At(QLatin1String s) const { return QStringView(FText).mid(FPos).startsWith(s); }

    void SkipUntil(QLatin1String end, int row, int col)
    {
        // An unclosed comment is reported at the row and column where it began, which the callers
        // pass in.
        while (FPos < FText.size() && !At(end))
            Take();
        if (FPos >= FText.size())
            throw CompileError{QStringLiteral("Unexpected end of file"), row, col};
        for (qsizetype i = 0; i < end.size(); ++i)
            Take();
    }

    void SkipBlanksAndComments()
    {
        while (FPos < FText.size()) {
            const int row = FRow, col = FCol;
            // Any character with a code of 32 or below, control characters included, is skipped as
            // blank.
            if (FText[FPos].unicode() <= 32) {
                Take();
            } else if (At(QLatin1String("{"))) {
                // Braces do not nest: "{ a { b }" ends at its only closing brace.
                SkipUntil(QLatin1String("}"), row, col);
            } else if (At(QLatin1String("(*"))) {
                Take();
                SkipUntil(QLatin1String("*)"), row, col);
            } else if (At(QLatin1String("//"))) {
                // The newline itself is left for the next pass, which skips it as blank.
                while (FPos < FText.size() && FText[FPos] != QLatin1Char('\n'))
                    Take();
            } else {
                return;
            }
        }
    }

    // A literal ends at its line; inside it a doubled quote stands for one quote.
    QString ReadString(const Token& t)
    {
        QString value;
        // Takes the opening quote; the loop below reads up to the closing one.
        Take();
        for (;;) {
            // A CR also ends the line, so a literal cannot span a CR LF line end either.
            if (FPos >= FText.size() || FText[FPos] == QLatin1Char('\n') || FText[FPos] == QLatin1Char('\r'))
                throw CompileError{QStringLiteral("Unterminated string"), t.row, t.col};
            const QChar c = Take();
            if (c != QLatin1Char('\''))
                value += c;
            else if (FPos < FText.size() && FText[FPos] == QLatin1Char('\''))
                value += Take();
            else
                return value;
        }
    }

    // A reference: the text passed in must outlive the Lexer. In Compile that text is programText,
    // which lives through the whole call.
    const QString& FText;
    qsizetype FPos = 0;
    int FRow = 1;
    int FCol = 1;
};

// Scripts write Windows paths, so a trailing backslash counts as a separator as well.
QString withTrailingSeparator(const QString& path)
{
    // "C:\inc\" and "/src/" are returned unchanged; "/src" becomes "/src/".
    return path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\')) ? path : path + QLatin1Char('/');
}

// Reads the program with one token of look-ahead, evaluating each call as it is read: the
// functions have no side effects, so only the EvaluateIncludes arguments need keeping.
class Parser {
public:
    Parser(const QString& text, const QString& sourcePath, const QString& compilerPath)
        : FLexer(text), FSourcePath(sourcePath), FCompilerPath(compilerPath)
    {
        // Priming the look-ahead here means FToken always holds the current token; a lexical error
        // is thrown from the constructor, still inside Compile's try.
        Advance();
    }

    QStringList Program()
    {
        ExpectWord(QStringLiteral("program"));
        ExpectIdentifier();
        ExpectSymbol(QStringLiteral(";"));
        ExpectWord(QStringLiteral("begin"));
        // Empty statements are allowed ("begin ; ; end"), and the last statement needs no
        // semicolon before end.
        while (!IsWord(QStringLiteral("end"))) {
            if (!IsSymbol(QStringLiteral(";")))
                Statement();
            if (IsWord(QStringLiteral("end")))
                break;
            ExpectSymbol(QStringLiteral(";"));
        }
        // Steps past "end" and then requires "."; nothing after the period is read.
        Advance();
        ExpectSymbol(QStringLiteral("."));
        return FEvaluated;
    }

private:
    // More than 200 nested Expression calls, through parentheses or call arguments, fail with a
    // message instead of recursing further.
    static constexpr int kMaxDepth = 200;

    void Advance() { FToken = FLexer.Next(); }
    [[noreturn]] void Fail(const QString& message) const { throw CompileError{message, FToken.row, FToken.col}; }
    bool IsWord(const QString& w) const { return FToken.kind == Token::Identifier && FToken.text == w; }
    bool IsSymbol(const QString& s) const { return FToken.kind == Token::Symbol && FToken.text == s; }

    void ExpectWord(const QString& w)
    {
        if (!IsWord(w))
            Fail(QStringLiteral("'%1' expected").arg(w.toUpper()));
        Advance();
    }
    void ExpectIdentifier()
    {
        if (FToken.kind != Token::Identifier)
            Fail(QStringLiteral("Identifier expected"));
        Advance();
    }
    void ExpectSymbol(const QString& s)
    {
        if (!IsSymbol(s))
            Fail(QStringLiteral("'%1' expected").arg(s));
        Advance();
    }

    void Statement()
    {
        if (FToken.kind != Token::Identifier)
            Fail(QStringLiteral("Identifier expected"));
        Call(false);
    }

    // A call of one of the offered routines; returns the function result.
    std::optional<QString> Call(bool needResult)
    {
        // A copy is kept because Advance replaces FToken, and the parameter-count error reports
        // the name's position.
        const Token name = FToken;
        struct Routine {
            const char* name;
            int params;
        };
        static const Routine routines[] = {{"evaluateincludes", 1}, {"addbackslash", 1}, {"setupsetting", 1},
                                           {"sourcepath", 0}, {"compilerpath", 0}};
        const Routine* routine = nullptr;
        for (const Routine& r : routines)
            if (name.text == QLatin1String(r.name))
                routine = &r;
        if (!routine)
            Fail(QStringLiteral("Unknown identifier '%1'").arg(name.text));
        const bool isProcedure = name.text == QLatin1String("evaluateincludes");
        // EvaluateIncludes gives no value, so using it inside an expression fails.
        if (needResult && isProcedure)
            Fail(QStringLiteral("Type mismatch"));
        Advance();
        QStringList args;
        // Parentheses are optional: "SourcePath" alone is a call with no arguments, while
        // "AddBackslash" alone fails the count check.
        if (IsSymbol(QStringLiteral("("))) {
            Advance();
            if (!IsSymbol(QStringLiteral(")"))) {
                args.append(Expression());
                while (IsSymbol(QStringLiteral(","))) {
                    Advance();
                    args.append(Expression());
                }
            }
            ExpectSymbol(QStringLiteral(")"));
        }
        if (args.size() != routine->params)
            throw CompileError{QStringLiteral("Invalid number of parameters"), name.row, name.col};
        if (isProcedure) {
            FEvaluated.append(args[0]);
            return std::nullopt;
        }
        if (name.text == QLatin1String("sourcepath"))
            return FSourcePath;
        if (name.text == QLatin1String("compilerpath"))
            return FCompilerPath;
        // The count check guarantees args[0] exists here; AddBackslash('C:\inc') returns
        // "C:\inc/".
        return withTrailingSeparator(args[0]); // AddBackslash; SetupSetting is the same routine
    }

    QString Expression()
    {
        if (++FDepth > kMaxDepth)
            Fail(QStringLiteral("Expression nested too deeply"));
        QString value = Term();
        // "+" only joins strings: 'a' + SourcePath reads as "a" followed by the source path.
        while (IsSymbol(QStringLiteral("+"))) {
            Advance();
            value += Term();
        }
        // Only a normal return decrements; after a throw the Parser is discarded.
        --FDepth;
        return value;
    }

    QString Term()
    {
        if (FToken.kind == Token::String) {
            const QString value = FToken.text;
            Advance();
            return value;
        }
        if (IsSymbol(QStringLiteral("("))) {
            Advance();
            const QString value = Expression();
            ExpectSymbol(QStringLiteral(")"));
            return value;
        }
        if (FToken.kind == Token::Identifier)
            return *Call(true);
        Fail(QStringLiteral("Syntax error"));
    }

    Lexer FLexer;
    Token FToken;
    QString FSourcePath;
    QString FCompilerPath;
    QStringList FEvaluated;
    int FDepth = 0;
};

} // namespace

TIncludeProgram::TIncludeProgram(const QString& sourcePath, const QString& compilerPath)
    : FSourcePath(sourcePath), FCompilerPath(compilerPath)
{
}

bool TIncludeProgram::Compile(const QString& programText, QStringList& messages)
{
    // Cleared first so that after a failed compile Run returns a null string.
    FEvaluated.clear();
    try {
        // The Parser is a temporary, and its Lexer refers to programText, which outlives it.
        FEvaluated = Parser(programText, FSourcePath, FCompilerPath).Program();
        return true;
    } catch (const CompileError& e) {
        // For example "[Error] (1:5): Syntax error".
        messages.append(QStringLiteral("[Error] (%1:%2): %3").arg(e.row).arg(e.col).arg(e.message));
        return false;
    }
}

QString TIncludeProgram::Run() const
{
    // Earlier EvaluateIncludes arguments are ignored; with none, the result is a null string.
    return FEvaluated.isEmpty() ? QString() : FEvaluated.last();
}
