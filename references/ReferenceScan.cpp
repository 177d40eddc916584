#include "references/ReferenceScan.h"

#include "checks/ConstantScan.h"
#include "checks/EntryParameters.h"
#include "language/PascalScanner.h"

#include <QByteArray>

namespace {

using TRole = TNameOccurrence::TRole;
using TSection = TScanState::TSection;
using TCode = TScanState::TCode;

bool IsIdentStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool IsIdentChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

TSection SectionOf(const QString& caption)
{
    static const QList<QPair<QLatin1String, TSection>> kSections{
        {QLatin1String("setup"), TSection::Setup},
        {QLatin1String("langoptions"), TSection::LangOptions},
        {QLatin1String("messages"), TSection::Messages},
        {QLatin1String("custommessages"), TSection::CustomMessages},
        {QLatin1String("components"), TSection::Components},
        {QLatin1String("tasks"), TSection::Tasks},
        {QLatin1String("types"), TSection::Types},
        {QLatin1String("languages"), TSection::Languages},
        {QLatin1String("code"), TSection::Code},
    };
    for (const auto& [name, section] : kSections)
        if (caption.compare(name, Qt::CaseInsensitive) == 0)
            return section;
    return TSection::Entries;
}

class TLineScan {
public:
    TLineScan(const QString& line, TScanState& state, const void* self, std::vector<TNameOccurrence>& found)
        : FLine(line), FState(state), FSelf(self), FFound(found)
    {
    }

    void Run();

private:
    void Add(TNameKind kind, TRole role, int column, const QString& name, const void* scope = nullptr,
             const QString& language = {})
    {
        if (name.isEmpty())
            return;
        TNameOccurrence occurrence;
        occurrence.kind = kind;
        occurrence.role = role;
        occurrence.column = column;
        occurrence.length = int(name.size());
        occurrence.name = name;
        occurrence.language = language;
        occurrence.scope = scope;
        FFound.push_back(std::move(occurrence));
    }

    void Directive(int hash);
    void PreprocessorNames(int from, int to);
    void InlineDefines(int from, int to);
    void KeyValue(bool customMessages, bool constants);
    void Entry();
    void ValueConstants(const QString& value, int start);
    void Code();
    void CodeWord(const QString& word, int column, bool reserved, bool member);
    void CodeSymbol(QChar c);

    const QString& FLine;
    TScanState& FState;
    const void* FSelf;
    std::vector<TNameOccurrence>& FFound;
    bool FCustomMessageCall = false; // "CustomMessage(" was read: its string names one
};

void TLineScan::Run()
{
    int first = 0;
    while (first < FLine.size() && FLine[first].unicode() <= ' ')
        ++first;
    const bool inComment = FState.section == TSection::Code && FState.pascal != quint8(TPascalState::Normal);
    if (!inComment && first < FLine.size() && FLine[first] == QLatin1Char('[')) {
        const qsizetype close = FLine.indexOf(QLatin1Char(']'), first);
        if (close > first + 1) {
            FState.section = SectionOf(FLine.mid(first + 1, close - first - 1).trimmed());
            return;
        }
    }
    if (!inComment && first + 1 < FLine.size() && FLine[first] == QLatin1Char('#')) {
        int word = first + 1;
        while (word < FLine.size() && FLine[word] == QLatin1Char(' '))
            ++word;
        if (word < FLine.size() && FLine[word].isLetter()) {
            Directive(word);
            return;
        }
    }
    // The preprocessor reads "{#...}" wherever it stands, in Pascal strings and comments too.
    if (FState.section == TSection::Code) {
        InlineDefines(0, int(FLine.size()));
        Code();
        return;
    }
    if (FLine.mid(first, 1) == QLatin1String(";") || FLine.mid(first, 2) == QLatin1String("//"))
        return;
    InlineDefines(0, int(FLine.size()));
    if (FState.section == TSection::None)
        return;
    switch (FState.section) {
    case TSection::Setup:
        KeyValue(false, true);
        break;
    case TSection::LangOptions:
    case TSection::Messages:
        KeyValue(false, false);
        break;
    case TSection::CustomMessages:
        KeyValue(true, false);
        break;
    default:
        Entry();
        break;
    }
}

// "#define Name value", "#ifdef Name", "#include "file"", ...; the names of the rest are uses.
void TLineScan::Directive(int at)
{
    int end = at;
    while (end < FLine.size() && IsIdentChar(FLine[end]))
        ++end;
    const QString word = FLine.mid(at, end - at).toLower();
    if (word == QLatin1String("pragma") || word == QLatin1String("error") || word.startsWith(QLatin1String("end"))
        || word == QLatin1String("else"))
        return;
    if (word == QLatin1String("include")) {
        int start = end;
        while (start < FLine.size() && FLine[start].unicode() <= ' ')
            ++start;
        const QChar open = start < FLine.size() ? FLine[start] : QChar();
        const QChar close = open == QLatin1Char('<') ? QLatin1Char('>') : open;
        const qsizetype closing = FLine.indexOf(close, start + 1);
        if ((open == QLatin1Char('"') || open == QLatin1Char('<')) && closing > start) {
            Add(TNameKind::Include, TRole::Use, start + 1, FLine.mid(start + 1, closing - start - 1));
            return;
        }
        // An expression: an include all the same, whose file is not known here.
        if (start < FLine.size())
            Add(TNameKind::Include, TRole::Use, start, FLine.mid(start).trimmed());
        PreprocessorNames(end, int(FLine.size()));
        return;
    }
    if (word == QLatin1String("define") || word == QLatin1String("xdefine")) {
        int name = end;
        const auto skipBlanks = [&] {
            while (name < FLine.size() && FLine[name].unicode() <= ' ')
                ++name;
        };
        skipBlanks();
        for (const QLatin1String visibility :
             {QLatin1String("private"), QLatin1String("protected"), QLatin1String("public")}) {
            if (FLine.mid(name, visibility.size()).compare(visibility, Qt::CaseInsensitive) == 0
                && !(name + visibility.size() < FLine.size() && IsIdentChar(FLine[name + visibility.size()]))) {
                name += int(visibility.size());
                skipBlanks();
                break;
            }
        }
        int nameEnd = name;
        while (nameEnd < FLine.size() && IsIdentChar(FLine[nameEnd]))
            ++nameEnd;
        if (nameEnd > name && IsIdentStart(FLine[name]))
            Add(TNameKind::Define, TRole::Definition, name, FLine.mid(name, nameEnd - name));
        PreprocessorNames(nameEnd, int(FLine.size()));
        return;
    }
    PreprocessorNames(end, int(FLine.size()));
}

// The names of a preprocessor expression: every identifier outside strings. Which of them are
// functions of the preprocessor itself is not known here; a use without a definition is never
// judged for them.
void TLineScan::PreprocessorNames(int from, int to)
{
    for (int i = from; i < to;) {
        const QChar c = FLine[i];
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const qsizetype close = FLine.indexOf(c, i + 1);
            i = close < 0 || close >= to ? to : int(close) + 1;
        } else if (IsIdentStart(c)) {
            int end = i;
            while (end < to && IsIdentChar(FLine[end]))
                ++end;
            Add(TNameKind::Define, TRole::Use, i, FLine.mid(i, end - i));
            i = end;
        } else if (c.isDigit()) {
            while (i < to && IsIdentChar(FLine[i]))
                ++i;
        } else {
            ++i;
        }
    }
}

// "{#Name}" and "{#Expression}" in any text.
void TLineScan::InlineDefines(int from, int to)
{
    // Found by its brace: a search for the pair costs more than the whole of most lines.
    for (qsizetype open = FLine.indexOf(QLatin1Char('{'), from); open >= 0 && open < to;
         open = FLine.indexOf(QLatin1Char('{'), open + 1)) {
        if (open + 1 >= FLine.size() || FLine[open + 1] != QLatin1Char('#'))
            continue;
        qsizetype close = FLine.indexOf(QLatin1Char('}'), open + 2);
        if (close < 0 || close > to)
            close = to;
        PreprocessorNames(int(open + 2), int(close));
    }
}

// "[en.]Name=value" lines.
void TLineScan::KeyValue(bool customMessages, bool constants)
{
    const qsizetype equals = FLine.indexOf(QLatin1Char('='));
    if (equals <= 0)
        return;
    const QString key = FLine.left(equals).trimmed();
    if (key.isEmpty() || key.contains(QLatin1String("{#")))
        return;
    const int keyStart = int(FLine.indexOf(key));
    const qsizetype dot = key.indexOf(QLatin1Char('.'));
    QString language;
    if (dot > 0) {
        language = key.left(dot);
        Add(TNameKind::Language, TRole::Use, keyStart, language);
    }
    if (customMessages)
        Add(TNameKind::CustomMessage, TRole::Definition, keyStart + int(dot + 1), key.mid(dot + 1), nullptr, language);
    if (constants)
        ValueConstants(FLine.mid(equals + 1), int(equals + 1));
}

// The custom messages and [Code] functions a value's constants name.
void TLineScan::ValueConstants(const QString& value, int start)
{
    // Most values hold no constant, or only folders ("{app}").
    bool named = false;
    for (qsizetype open = value.indexOf(QLatin1Char('{')); open >= 0 && !named; open = value.indexOf(QLatin1Char('{'), open + 1)) {
        const QStringView after = QStringView(value).sliced(open + 1);
        named = after.startsWith(u"cm:", Qt::CaseInsensitive) || after.startsWith(u"code:", Qt::CaseInsensitive);
    }
    if (!named)
        return;
    for (const TConstantUse& use : ScanConstants(value)) {
        const QString kind = use.name.toLower();
        const QChar stop = kind == QLatin1String("cm") ? QLatin1Char(',') : QLatin1Char('|');
        if (kind != QLatin1String("cm") && kind != QLatin1String("code"))
            continue;
        const QString written = use.argument.section(stop, 0, 0);
        const QString name = written.trimmed();
        if (name.isEmpty() || name.contains(QLatin1Char('{')))
            continue;
        const int column = start + use.argumentStart + int(written.indexOf(name));
        Add(kind == QLatin1String("cm") ? TNameKind::CustomMessage : TNameKind::Routine, TRole::Use, column, name);
    }
}

void TLineScan::Entry()
{
    // A line continued with " \" goes on with the next line's parameters.
    QString text = FLine;
    if (text.endsWith(QLatin1Char('\\')) && text.size() > 1 && text[text.size() - 2].unicode() <= ' ')
        text.chop(1);
    const TEntryLine entry = ParseEntryLine(text);
    const TSection section = FState.section;
    for (const TEntryParameter& parameter : entry.parameters) {
        // A quoted value with "" in it is not where its text stands: its names are not placed.
        if (parameter.quoted && parameter.value.contains(QLatin1Char('"')))
            continue;
        const auto is = [&parameter](QLatin1String name) {
            return parameter.name.size() == name.size() && parameter.name.compare(name, Qt::CaseInsensitive) == 0;
        };
        const int at = parameter.valueStart;
        const auto names = [&](TNameKind kind, const QList<QPair<QString, int>>& list) {
            for (const auto& [word, offset] : list)
                if (!word.contains(QLatin1Char('{')))
                    Add(kind, TRole::Use, at + offset, word);
        };
        if (is(QLatin1String("name"))) {
            const TNameKind kind = section == TSection::Components ? TNameKind::Component
                                   : section == TSection::Tasks    ? TNameKind::Task
                                   : section == TSection::Types    ? TNameKind::Type
                                                                   : TNameKind::Language;
            if (section == TSection::Components || section == TSection::Tasks || section == TSection::Types
                || section == TSection::Languages) {
                if (!parameter.value.contains(QLatin1Char('{')))
                    Add(kind, TRole::Definition, at, parameter.value);
                continue;
            }
        }
        if (is(QLatin1String("components")))
            names(TNameKind::Component, ExpressionNames(parameter.value));
        else if (is(QLatin1String("tasks")))
            names(TNameKind::Task, ExpressionNames(parameter.value));
        else if (is(QLatin1String("languages")))
            names(TNameKind::Language, ExpressionNames(parameter.value));
        else if (is(QLatin1String("types")) && section == TSection::Components)
            names(TNameKind::Type, ExpressionNames(parameter.value));
        else if (is(QLatin1String("check")) || is(QLatin1String("beforeinstall")) || is(QLatin1String("afterinstall")))
            names(TNameKind::Routine, CalledRoutines(parameter.value));
        else
            ValueConstants(parameter.value, at);
    }
}

void TLineScan::Code()
{
    const QByteArray bytes = FLine.toUtf8();
    // Byte offsets of the scanner to columns of the line.
    std::vector<int> columns;
    if (bytes.size() != FLine.size()) {
        columns.reserve(size_t(bytes.size()) + 1);
        for (int i = 0; i < FLine.size(); ++i) {
            const int width = FLine[i].isHighSurrogate() ? 4 : QString(FLine[i]).toUtf8().size();
            for (int k = 0; k < width; ++k)
                columns.push_back(i);
            if (width == 4)
                ++i;
        }
        columns.push_back(int(FLine.size()));
    }
    const auto column = [&](int offset) { return columns.empty() ? offset : columns[size_t(offset)]; };

    TPascalScanner scanner(bytes, TPascalState(FState.pascal), true);
    TPascalToken token;
    bool member = false; // the last token was a "."
    while (scanner.Next(token)) {
        const int start = column(token.start);
        const int end = column(token.start + token.length);
        switch (token.kind) {
        case TPascalTokenKind::Space:
        case TPascalTokenKind::Comment:
        case TPascalTokenKind::Directive:
            continue;
        case TPascalTokenKind::Constant:
            break;
        case TPascalTokenKind::String:
            if (FLine[start] == QLatin1Char('\'') && end - start >= 2) {
                const QString text = FLine.mid(start + 1, end - start - 2);
                if (!text.contains(QLatin1Char('\''))) {
                    if (FCustomMessageCall)
                        Add(TNameKind::CustomMessage, TRole::Use, start + 1, text.trimmed() == text ? text : QString());
                    else
                        ValueConstants(text, start + 1);
                }
            }
            break;
        case TPascalTokenKind::ReservedWord:
        case TPascalTokenKind::Identifier:
        case TPascalTokenKind::EventFunction:
            FCustomMessageCall = false;
            CodeWord(FLine.mid(start, end - start), start, token.kind == TPascalTokenKind::ReservedWord, member);
            member = false;
            continue;
        case TPascalTokenKind::Symbol:
            CodeSymbol(FLine[start]);
            member = FLine[start] == QLatin1Char('.');
            if (FLine[start] != QLatin1Char('('))
                FCustomMessageCall = false;
            continue;
        default:
            break;
        }
        FCustomMessageCall = false;
        member = false;
    }
    FState.pascal = quint8(scanner.State());
}

void TLineScan::CodeWord(const QString& word, int column, bool reserved, bool member)
{
    TScanState& s = FState;
    if (reserved) {
        const QString w = word.toLower();
        const bool declarations = s.code == TCode::Top || s.code == TCode::VarBlock || s.code == TCode::ConstBlock
                                  || s.code == TCode::TypeBlock;
        const bool locals = s.code == TCode::BeforeBody || s.code == TCode::LocalVar || s.code == TCode::LocalConst;
        if (w == QLatin1String("function") || w == QLatin1String("procedure")) {
            // In a type or a variable's type it is a procedural type, not a routine.
            if ((declarations || locals) && !s.afterColon && s.depth == 0) {
                s.code = TCode::Header;
                s.named = false;
                s.parens = 0;
                s.scope = nullptr;
            }
        } else if (w == QLatin1String("var") || w == QLatin1String("const") || w == QLatin1String("type")) {
            if (declarations) {
                s.code = w == QLatin1String("var") ? TCode::VarBlock : w == QLatin1String("const") ? TCode::ConstBlock
                                                                                                  : TCode::TypeBlock;
                s.afterColon = false;
                s.scope = nullptr;
            } else if (locals) {
                s.code = w == QLatin1String("var") ? TCode::LocalVar : TCode::LocalConst;
                s.afterColon = false;
            }
        } else if (w == QLatin1String("forward") || w == QLatin1String("external")) {
            if (s.code == TCode::BeforeBody) {
                s.code = TCode::Top;
                s.scope = nullptr;
            }
        } else if (w == QLatin1String("begin")) {
            if (locals || s.code == TCode::Top) {
                s.code = TCode::Body;
                s.depth = 1;
            } else if (s.code == TCode::Body) {
                ++s.depth;
            }
        } else if (w == QLatin1String("case") || w == QLatin1String("try") || w == QLatin1String("asm")
                   || w == QLatin1String("record")) {
            if (s.code == TCode::Body || w == QLatin1String("record"))
                ++s.depth;
        } else if (w == QLatin1String("end")) {
            if (s.depth > 0)
                --s.depth;
            if (s.code == TCode::Body && s.depth == 0) {
                s.code = TCode::Top;
                s.scope = nullptr;
            }
        }
        return;
    }
    if (member)
        return;
    if (word.compare(QLatin1String("CustomMessage"), Qt::CaseInsensitive) == 0)
        FCustomMessageCall = true;
    switch (s.code) {
    case TCode::Header:
        if (!s.named) {
            s.named = true;
            s.scope = FSelf;
            s.afterColon = false;
            Add(TNameKind::Routine, TRole::Definition, column, word);
        } else if (s.parens > 0 && !s.afterColon) {
            Add(TNameKind::Routine, TRole::Local, column, word, s.scope);
        } else {
            Add(TNameKind::Routine, TRole::CodeName, column, word, s.scope);
        }
        return;
    case TCode::VarBlock:
    case TCode::ConstBlock:
        if (s.afterColon || s.depth > 0)
            Add(TNameKind::Routine, TRole::CodeName, column, word);
        else
            Add(s.code == TCode::VarBlock ? TNameKind::Variable : TNameKind::Constant, TRole::Definition, column, word);
        return;
    case TCode::LocalVar:
    case TCode::LocalConst:
        Add(TNameKind::Routine, s.afterColon || s.depth > 0 ? TRole::CodeName : TRole::Local, column, word, s.scope);
        return;
    case TCode::Body:
        Add(TNameKind::Routine, TRole::CodeName, column, word, s.scope);
        return;
    case TCode::Top:
    case TCode::TypeBlock:
    case TCode::BeforeBody:
        return;
    }
}

void TLineScan::CodeSymbol(QChar c)
{
    TScanState& s = FState;
    if (c == QLatin1Char('(')) {
        ++s.parens;
    } else if (c == QLatin1Char(')')) {
        s.parens = qint16(qMax(0, s.parens - 1));
    } else if (c == QLatin1Char(':') || c == QLatin1Char('=')) {
        if (s.code != TCode::Body && s.code != TCode::Top && s.code != TCode::BeforeBody)
            s.afterColon = true;
    } else if (c == QLatin1Char(';')) {
        if (s.code == TCode::Header) {
            s.afterColon = false;
            if (s.parens == 0 && s.named)
                s.code = TCode::BeforeBody;
        } else if (s.parens == 0 && s.depth == 0) {
            s.afterColon = false;
        }
    }
}

} // namespace

QString NameKindWord(TNameKind kind)
{
    switch (kind) {
    case TNameKind::Component: return QStringLiteral("component");
    case TNameKind::Task: return QStringLiteral("task");
    case TNameKind::Type: return QStringLiteral("type");
    case TNameKind::Language: return QStringLiteral("language");
    case TNameKind::CustomMessage: return QStringLiteral("custom message");
    case TNameKind::Routine: return QStringLiteral("function or procedure");
    case TNameKind::Variable: return QStringLiteral("variable");
    case TNameKind::Constant: return QStringLiteral("constant");
    case TNameKind::Define: return QStringLiteral("define");
    case TNameKind::Include: return QStringLiteral("include");
    }
    return {};
}

void ScanReferenceLine(const QString& line, TScanState& state, const void* self, std::vector<TNameOccurrence>& found)
{
    TLineScan(line, state, self, found).Run();
}
