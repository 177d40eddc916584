#include "outline/ScriptOutline.h"

#include "checks/EntryParameters.h"
#include "language/LineFacts.h"
#include "language/ScriptTokenizer.h"

#include <QRegularExpression>

#include <algorithm>
#include <initializer_list>

namespace {

// The sections whose entries the outline names, each by its own key parameters.
enum TSectionKind : quint8 {
    OtherSection,   // entries named by their Name parameter, else their first one
    SettingSection, // name=value lines: [Setup], [Messages], [CustomMessages], [LangOptions]
    CodeSection,
    FilesSection,
    RegistrySection,
    IniSection,
    RunSection,
};

// Where the Pascal of [Code] stands.
enum TPascalPlace : quint8 {
    Outside,        // between routines
    VarBlock,       // a global var block
    ConstBlock,     // a global const block
    TypeBlock,
    RoutineHead,    // from "function" to the ";" ending its header
    AfterHead,      // "forward", "external" or the routine's locals may follow
    RoutineLocals,  // the routine's own var, const and type blocks
    RoutineBody,    // inside its begin ... end
};

TSectionKind SectionKindOf(const QString& header)
{
    QString name = header.trimmed();
    const qsizetype close = name.indexOf(QLatin1Char(']'));
    name = name.mid(1, close < 0 ? -1 : close - 1).trimmed().toLower();
    if (name == QLatin1String("code"))
        return CodeSection;
    for (const char* setting : {"setup", "messages", "custommessages", "langoptions"}) {
        if (name == QLatin1String(setting))
            return SettingSection;
    }
    if (name == QLatin1String("files"))
        return FilesSection;
    if (name == QLatin1String("registry"))
        return RegistrySection;
    if (name == QLatin1String("ini"))
        return IniSection;
    if (name == QLatin1String("run") || name == QLatin1String("uninstallrun"))
        return RunSection;
    return OtherSection;
}

bool SameWord(QByteArrayView word, const char* lower)
{
    const qsizetype n = qsizetype(qstrlen(lower));
    if (word.size() != n)
        return false;
    for (qsizetype i = 0; i < n; ++i) {
        if ((word[i] | 0x20) != lower[i])
            return false;
    }
    return true;
}

bool OneOf(QByteArrayView word, std::initializer_list<const char*> words)
{
    return std::any_of(words.begin(), words.end(), [word](const char* w) { return SameWord(word, w); });
}

// The UTF-16 column of a byte offset into the line's UTF-8 form.
int Utf16Column(QByteArrayView bytes, int offset)
{
    return int(QString::fromUtf8(bytes.first(offset)).size());
}

// A parameter's value as written: its column and length in the line (doubled quotes counted).
TScriptOutline::TFound ValueSymbol(TOutlineKind kind, const TEntryParameter& parameter, QString name = {})
{
    const int length = int(parameter.value.size() + (parameter.quoted ? parameter.value.count(QLatin1Char('"')) : 0));
    return {kind, name.isEmpty() ? parameter.value : name, parameter.valueStart, length};
}

const TEntryParameter* FindParameter(const TEntryLine& entry, const char* name)
{
    for (const TEntryParameter& parameter : entry.parameters) {
        if (parameter.name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0 && !parameter.value.isEmpty())
            return &parameter;
    }
    return nullptr;
}

// An entry line named by the first of its key parameters it has ([Registry] by Subkey and
// ValueName, [INI] by Section and Key); nothing for a line that is no entry.
void ReadEntry(const QString& line, TSectionKind section, QList<TScriptOutline::TFound>& found)
{
    const TEntryLine entry = ParseEntryLine(line);
    if (entry.parameters.isEmpty())
        return;
    const auto joined = [&](const char* first, const char* second) -> const TEntryParameter* {
        const TEntryParameter* a = FindParameter(entry, first);
        const TEntryParameter* b = FindParameter(entry, second);
        if (a && b)
            found.append(ValueSymbol(TOutlineKind::Entry, *a, a->value + QLatin1Char('\\') + b->value));
        return a && b ? a : (a ? a : b);
    };
    const TEntryParameter* key = nullptr;
    switch (section) {
    case FilesSection:
        key = FindParameter(entry, "source");
        if (!key)
            key = FindParameter(entry, "destname");
        break;
    case RunSection:
        key = FindParameter(entry, "filename");
        break;
    case RegistrySection:
        key = joined("subkey", "valuename");
        break;
    case IniSection:
        key = joined("section", "key");
        break;
    default:
        key = FindParameter(entry, "name");
        break;
    }
    if (!found.isEmpty())
        return;
    if (!key)
        key = &entry.parameters.front();
    found.append(ValueSymbol(TOutlineKind::Entry, *key));
}

// "Name=Value": the name.
void ReadSetting(const QString& line, QList<TScriptOutline::TFound>& found)
{
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (equals <= 0)
        return;
    qsizetype start = 0;
    while (line[start].unicode() <= ' ')
        ++start;
    const QString name = line.sliced(start, equals - start).trimmed();
    if (!name.isEmpty())
        found.append({TOutlineKind::Setting, name, int(start), int(name.size())});
}

// "#define [private|protected|public] Name ..." and "#include <file>" or "#include "file"".
void ReadPreprocessor(const QString& line, QList<TScriptOutline::TFound>& found)
{
    static const QRegularExpression define(QStringLiteral(
        "^\\s*#\\s*define\\s+(?:(?:private|protected|public)\\s+)?([A-Za-z_][A-Za-z0-9_]*)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s+(\"([^\"]*)\"|<([^>]*)>|(.*\\S))"),
                                            QRegularExpression::CaseInsensitiveOption);
    QRegularExpressionMatch match = define.match(line);
    if (match.hasMatch()) {
        found.append({TOutlineKind::Define, match.captured(1), int(match.capturedStart(1)), int(match.capturedLength(1))});
        return;
    }
    match = include.match(line);
    if (match.hasMatch()) {
        for (int group : {2, 3, 4}) {
            if (match.capturedStart(group) >= 0) {
                found.append({TOutlineKind::Include, match.captured(group), int(match.capturedStart(group)),
                              int(match.capturedLength(group))});
                break;
            }
        }
    }
}

// Follows the [Code] text one token at a time: routines and the names of global var and const
// blocks are found, and the line where a routine ends is marked.
class TPascalReader {
public:
    TPascalReader(TScriptOutline::TState& state, QByteArrayView bytes, QList<TScriptOutline::TFound>& found)
        : s(state)
        , FBytes(bytes)
        , FFound(found)
    {
    }

    void Token(const TScriptToken& token)
    {
        const QByteArrayView text = FBytes.sliced(token.start, token.length);
        switch (TPascalTokenKind(token.kind)) {
        case TPascalTokenKind::ReservedWord:
            Word(text, token.start, false);
            break;
        case TPascalTokenKind::Identifier:
        case TPascalTokenKind::EventFunction:
            Word(text, token.start, true);
            break;
        case TPascalTokenKind::Symbol:
            for (char c : text)
                Symbol(c);
            break;
        default:
            break;
        }
    }
    bool closesRoutine = false;

private:
    bool InDeclarationBlock() const { return s.pascal == VarBlock || s.pascal == ConstBlock || s.pascal == TypeBlock; }

    void StartBlock(TPascalPlace place)
    {
        s.pascal = place;
        s.depth = 0;
        s.expectName = s.namesOpen = true;
    }

    void Word(QByteArrayView word, int start, bool identifier)
    {
        // A procedural type ("TCallback = procedure(...)") is no routine; a routine header ends
        // whatever is still open, as the folding does.
        const bool typeWord = InDeclarationBlock() && (!s.expectName || s.depth > 0);
        if (OneOf(word, {"function", "procedure"}) && !typeWord && s.pascal != RoutineHead) {
            FRoutineKind = SameWord(word, "function") ? TOutlineKind::Function : TOutlineKind::Procedure;
            s.pascal = RoutineHead;
            s.depth = s.parens = 0;
            s.expectName = true;
            return;
        }
        switch (TPascalPlace(s.pascal)) {
        case RoutineHead:
            if (s.expectName && identifier) {
                Declare(FRoutineKind, word, start);
                s.expectName = false;
            }
            return;
        case AfterHead:
            if (OneOf(word, {"forward", "external"})) {
                closesRoutine = true;
                s.pascal = Outside;
                return;
            }
            s.pascal = RoutineLocals;
            [[fallthrough]];
        case RoutineLocals:
            if (SameWord(word, "record"))
                ++s.depth;
            else if (SameWord(word, "end") && s.depth > 0)
                --s.depth;
            else if (SameWord(word, "begin") && s.depth == 0) {
                s.pascal = RoutineBody;
                s.depth = 1;
            }
            return;
        case RoutineBody:
            if (OneOf(word, {"begin", "case", "try", "repeat", "record"})) {
                ++s.depth;
            } else if (OneOf(word, {"end", "until"}) && s.depth > 0 && --s.depth == 0) {
                closesRoutine = true;
                s.pascal = Outside;
            }
            return;
        default:
            break;
        }
        // Between routines and in the global blocks.
        if (s.depth == 0 && SameWord(word, "var"))
            StartBlock(VarBlock);
        else if (s.depth == 0 && SameWord(word, "const"))
            StartBlock(ConstBlock);
        else if (s.depth == 0 && SameWord(word, "type"))
            StartBlock(TypeBlock);
        else if (SameWord(word, "record") || (s.pascal == Outside && SameWord(word, "begin")))
            ++s.depth;
        else if (SameWord(word, "end") && s.depth > 0)
            --s.depth;
        else if (identifier && s.expectName && s.depth == 0 && (s.pascal == VarBlock || s.pascal == ConstBlock)) {
            Declare(s.pascal == VarBlock ? TOutlineKind::Variable : TOutlineKind::Constant, word, start);
            s.expectName = false;
        }
    }

    void Symbol(char c)
    {
        switch (TPascalPlace(s.pascal)) {
        case RoutineHead:
            if (c == '(')
                ++s.parens;
            else if (c == ')' && s.parens > 0)
                --s.parens;
            else if (c == ';' && s.parens == 0)
                s.pascal = AfterHead;
            return;
        case VarBlock:
        case ConstBlock:
            // "A, B: Integer;" declares two names; what follows ":" or "=" declares none.
            if (c == ';' && s.depth == 0)
                s.expectName = s.namesOpen = true;
            else if (c == ',' && s.pascal == VarBlock && s.depth == 0 && s.namesOpen)
                s.expectName = true;
            else if (c == ':' || c == '=')
                s.namesOpen = s.expectName = false;
            return;
        case TypeBlock:
            if (c == ';' && s.depth == 0)
                s.expectName = true;
            else if (c == '=')
                s.expectName = false;
            return;
        default:
            return;
        }
    }

    void Declare(TOutlineKind kind, QByteArrayView word, int start)
    {
        FFound.append({kind, QString::fromUtf8(word), Utf16Column(FBytes, start), int(QString::fromUtf8(word).size())});
    }

    TScriptOutline::TState& s;
    QByteArrayView FBytes;
    QList<TScriptOutline::TFound>& FFound;
    TOutlineKind FRoutineKind = TOutlineKind::Procedure;
};

bool IsHeaderText(const QString& line)
{
    for (QChar c : line) {
        if (c.unicode() > ' ')
            return c == QLatin1Char('[');
    }
    return false;
}

bool IsCommentText(const QString& line)
{
    const QString trimmed = line.trimmed();
    return trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1String("//"));
}

} // namespace

TScriptOutline::TScriptOutline() = default;
TScriptOutline::~TScriptOutline() = default;

void TScriptOutline::Reset(int count)
{
    FLines.assign(size_t(std::max(0, count)), TLineFacts{});
    FDirtyFirst = count > 0 ? 0 : -1;
    FDirtyLast = count - 1;
}

void TScriptOutline::LinesChanged(int first, int removed, int added)
{
    ReplaceLineFacts(FLines, first, removed, added, FDirtyFirst, FDirtyLast);
}

void TScriptOutline::Update(const LineSource& source)
{
    if (FDirtyFirst < 0)
        return;
    const int count = Count();
    TState state = FDirtyFirst > 0 ? FLines[size_t(FDirtyFirst - 1)].end : TState{};
    std::vector<TScriptToken> tokens;
    for (int i = FDirtyFirst; i < count; ++i) {
        TLineFacts& facts = FLines[size_t(i)];
        // Past the changed lines, a line that starts as it did before ends as it did before, and
        // so do all after it.
        if (i > FDirtyLast && facts.read && facts.start == state)
            break;
        facts.start = state;
        facts.read = true;
        facts.closesRoutine = false;
        facts.found.clear();

        const QString text = source(i);
        const QByteArray bytes = text.toUtf8();
        const bool inCode = ScriptTokenizer::InCode(state.tokenizer);
        const bool header = inCode ? ScriptTokenizer::CodeEndMarker(bytes) >= 0 || ScriptTokenizer::CodeStartMarker(bytes) >= 0
                                   : IsHeaderText(text);
        const bool continuation = state.continued;
        state.continued = text.endsWith(QLatin1String(" \\"));
        tokens.clear();
        if (inCode || ScriptTokenizer::CodeStartMarker(bytes) >= 0)
            state.tokenizer = ScriptTokenizer::TokenizeLine(bytes, state.tokenizer, tokens);

        if (header) {
            const qsizetype start = text.indexOf(QLatin1Char('['));
            const qsizetype close = text.indexOf(QLatin1Char(']'), start);
            const QString name = text.sliced(start, (close < 0 ? text.size() : close + 1) - start);
            state.section = SectionKindOf(name);
            state.pascal = Outside;
            state.depth = state.parens = 0;
            state.expectName = false;
            facts.found.append({TOutlineKind::Section, name, int(start), int(name.size())});
        } else if (text.trimmed().startsWith(QLatin1Char('#'))) {
            ReadPreprocessor(text, facts.found);
        } else if (inCode && state.section == CodeSection) {
            TPascalReader reader(state, bytes, facts.found);
            for (const TScriptToken& token : tokens) {
                if (token.scheme == TScriptScheme::Code)
                    reader.Token(token);
            }
            facts.closesRoutine = reader.closesRoutine;
        } else if (!continuation && state.section != CodeSection && !IsCommentText(text) && !text.trimmed().isEmpty()) {
            if (state.section == SettingSection)
                ReadSetting(text, facts.found);
            else
                ReadEntry(text, TSectionKind(state.section), facts.found);
        }
        facts.end = state;
    }
    FDirtyFirst = FDirtyLast = -1;
}

QList<TOutlineSymbol> TScriptOutline::Symbols() const
{
    QList<TOutlineSymbol> roots;
    const int count = Count();
    qsizetype section = -1; // index in roots
    qsizetype routine = -1; // index in the section's children (or roots), open until its end
    const auto siblings = [&]() -> QList<TOutlineSymbol>& { return section >= 0 ? roots[section].children : roots; };
    const auto closeRoutine = [&](int lastLine) {
        if (routine >= 0)
            siblings()[routine].endLine = std::max(siblings()[routine].line, lastLine);
        routine = -1;
    };
    for (int i = 0; i < count; ++i) {
        const TLineFacts& facts = FLines[size_t(i)];
        // A continued entry takes in the lines that continue it.
        if (facts.start.continued && !siblings().isEmpty() && siblings().back().kind != TOutlineKind::Section
            && siblings().back().endLine == i - 1 && facts.found.isEmpty())
            siblings().back().endLine = i;
        for (const TFound& found : facts.found) {
            TOutlineSymbol symbol{found.kind, found.name, i, i, found.column, found.length, {}};
            if (found.kind == TOutlineKind::Section) {
                closeRoutine(i - 1);
                if (section >= 0)
                    roots[section].endLine = std::max(roots[section].line, i - 1);
                roots.append(symbol);
                section = roots.size() - 1;
                continue;
            }
            const bool isRoutine = found.kind == TOutlineKind::Function || found.kind == TOutlineKind::Procedure;
            if (isRoutine)
                closeRoutine(i - 1);
            siblings().append(symbol);
            if (isRoutine)
                routine = siblings().size() - 1;
        }
        if (facts.closesRoutine && routine >= 0 && siblings()[routine].line <= i)
            closeRoutine(i);
    }
    closeRoutine(count - 1);
    if (section >= 0)
        roots[section].endLine = std::max(roots[section].line, count - 1);
    return roots;
}
