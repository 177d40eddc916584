#include "assist/ScriptAssist.h"

#include "catalogue/LanguageCatalogue.h"
#include "model/ScriptLines.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace {

// How far up the text the assistance looks for a declaration; a keystroke never reads a whole
// script of 100,000 lines.
constexpr int kLookBack = 5000;

bool IsWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// The column where the word that ends at column begins.
int WordStart(const QString& line, int column)
{
    int start = std::min(column, int(line.size()));
    while (start > 0 && IsWordChar(line.at(start - 1)))
        --start;
    return start;
}

// The word around the column.
QString WordAt(const QString& line, int column, int* start = nullptr)
{
    int first = WordStart(line, column);
    int end = std::min(column, int(line.size()));
    while (end < line.size() && IsWordChar(line.at(end)))
        ++end;
    if (start)
        *start = first;
    return line.mid(first, end - first);
}

// Sorted without regard to case, each name once.
QStringList Unique(QStringList items)
{
    QSet<QString> seen;
    QStringList result;
    for (const QString& item : items)
        if (!item.isEmpty() && !seen.contains(item.toLower())) {
            seen.insert(item.toLower());
            result.append(item);
        }
    std::sort(result.begin(), result.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return result;
}

// The section name of a header line ("files" for "[Files]"), empty for other lines.
QString HeaderName(const QString& line)
{
    const QString trimmed = line.trimmed();
    if (!trimmed.startsWith(QLatin1Char('[')) || !trimmed.endsWith(QLatin1Char(']')))
        return {};
    return trimmed.mid(1, trimmed.size() - 2).trimmed().toLower();
}

// The section the line stands in, lower case; "code" for every line of the [Code] editor.
QString SectionOf(const TAssistText& text, int line)
{
    if (text.codeOnly)
        return QStringLiteral("code");
    if (text.document && line < text.document->count()) {
        const std::vector<int>& headers = text.document->headerIndexes();
        const auto after = std::upper_bound(headers.begin(), headers.end(), line - 1);
        return after == headers.begin() ? QString() : HeaderName(text.document->at(*(after - 1)));
    }
    for (int i = line - 1; i >= 0 && i >= line - kLookBack; --i)
        if (const QString name = HeaderName(text.line(i)); !name.isEmpty())
            return name;
    return {};
}

// The value of an entry's parameter (Name: "x" or Name: x), empty when the line has none.
QString ParameterValue(const QString& line, const QString& name)
{
    static const QRegularExpression separator(QStringLiteral(";\\s*"));
    for (const QString& part : line.split(separator)) {
        const int colon = part.indexOf(QLatin1Char(':'));
        if (colon < 0 || part.left(colon).trimmed().compare(name, Qt::CaseInsensitive) != 0)
            continue;
        QString value = part.mid(colon + 1).trimmed();
        if (value.startsWith(QLatin1Char('"')))
            value = value.mid(1, value.indexOf(QLatin1Char('"'), 1) - 1);
        return value;
    }
    return {};
}

// The names the entries of one section define (its "Name" parameter), read from the document.
QStringList EntryNames(const TScriptLines* document, const QString& section)
{
    QStringList names;
    if (!document)
        return names;
    const std::vector<int>& headers = document->headerIndexes();
    for (size_t h = 0; h < headers.size(); ++h) {
        if (HeaderName(document->at(headers[h])) != section)
            continue;
        const int end = h + 1 < headers.size() ? headers[h + 1] : document->count();
        for (int i = headers[h] + 1; i < end; ++i)
            if (const QString name = ParameterValue(document->at(i), QStringLiteral("Name")); !name.isEmpty())
                names.append(name);
    }
    return names;
}

// The names [CustomMessages] defines (without a language prefix).
QStringList CustomMessageNames(const TScriptLines* document)
{
    QStringList names;
    if (!document)
        return names;
    const std::vector<int>& headers = document->headerIndexes();
    for (size_t h = 0; h < headers.size(); ++h) {
        if (HeaderName(document->at(headers[h])) != QLatin1String("custommessages"))
            continue;
        const int end = h + 1 < headers.size() ? headers[h + 1] : document->count();
        for (int i = headers[h] + 1; i < end; ++i) {
            const QString& line = document->at(i);
            const int equals = line.indexOf(QLatin1Char('='));
            if (equals <= 0 || line.startsWith(QLatin1Char(';')))
                continue;
            QString name = line.left(equals).trimmed();
            name = name.mid(name.indexOf(QLatin1Char('.')) + 1);
            names.append(name);
        }
    }
    return names;
}

// The lines of Pascal code in the text: every line of the [Code] editor, else the [Code] sections.
template <typename Visit>
void ForCodeLines(const TAssistText& text, Visit visit)
{
    if (text.codeOnly) {
        for (int i = 0; i < text.lineCount; ++i)
            visit(text.line(i));
        return;
    }
    const TScriptLines* document = text.document;
    if (!document)
        return;
    const std::vector<int>& headers = document->headerIndexes();
    for (size_t h = 0; h < headers.size(); ++h) {
        if (HeaderName(document->at(headers[h])) != QLatin1String("code"))
            continue;
        const int end = h + 1 < headers.size() ? headers[h + 1] : document->count();
        for (int i = headers[h] + 1; i < end; ++i)
            visit(document->at(i));
    }
}

struct TOwnRoutine {
    QString name;
    QString declaration;
    bool function = false;
    bool parameterless = false;
    bool boolean = false;
};

// The functions and procedures the script's [Code] declares.
QList<TOwnRoutine> OwnRoutines(const TAssistText& text)
{
    static const QRegularExpression declaration(
        QStringLiteral("^(function|procedure)\\s+([A-Za-z_][A-Za-z0-9_]*)\\s*(\\(([^)]*)\\))?\\s*(:\\s*([A-Za-z_]+))?"),
        QRegularExpression::CaseInsensitiveOption);
    QList<TOwnRoutine> routines;
    ForCodeLines(text, [&](const QString& line) {
        if (line.isEmpty() || !(line.at(0) == QLatin1Char('f') || line.at(0) == QLatin1Char('p')
                                || line.at(0) == QLatin1Char('F') || line.at(0) == QLatin1Char('P')))
            return;
        const QRegularExpressionMatch match = declaration.match(line);
        if (!match.hasMatch())
            return;
        TOwnRoutine routine;
        routine.function = match.captured(1).compare(QLatin1String("function"), Qt::CaseInsensitive) == 0;
        routine.name = match.captured(2);
        routine.declaration = line.trimmed();
        routine.parameterless = match.captured(4).trimmed().isEmpty();
        routine.boolean = match.captured(6).compare(QLatin1String("Boolean"), Qt::CaseInsensitive) == 0;
        routines.append(routine);
    });
    return routines;
}

// The #define names of the text.
QStringList DefineNames(const TAssistText& text)
{
    static const QRegularExpression define(QStringLiteral("^\\s*#\\s*define\\s+([A-Za-z_][A-Za-z0-9_]*)"));
    QStringList names;
    const int count = std::min(text.lineCount, 100000);
    for (int i = 0; i < count; ++i) {
        const QString line = text.document && i < text.document->count() ? text.document->at(i) : text.line(i);
        if (line.contains(QLatin1Char('#')))
            if (const QRegularExpressionMatch match = define.match(line); match.hasMatch())
                names.append(match.captured(1));
    }
    return names;
}

// The name a member declaration of a support class declares ("Add" of "function Add(...)").
QString MemberName(const QString& declaration)
{
    static const QRegularExpression member(QStringLiteral("^\\s*(?:function|procedure|property|constructor)\\s+([A-Za-z_][A-Za-z0-9_]*)"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = member.match(declaration);
    return match.hasMatch() ? match.captured(1) : QString();
}

// The class a variable of the code was declared with ("S: TStringList"), looking up from the line.
QString VariableClass(const TAssistText& text, int line, const QString& variable)
{
    const QRegularExpression declared(QStringLiteral("\\b%1\\s*(?:,[^:;]*)?:\\s*([A-Za-z_][A-Za-z0-9_]*)").arg(QRegularExpression::escape(variable)),
                                      QRegularExpression::CaseInsensitiveOption);
    for (int i = line; i >= 0 && i >= line - kLookBack; --i) {
        const QString candidate = text.line(i);
        if (!candidate.contains(variable, Qt::CaseInsensitive))
            continue;
        if (const QRegularExpressionMatch match = declared.match(candidate); match.hasMatch())
            return match.captured(1);
    }
    // The support functions that give an object ("WizardForm") are globals of the catalogue.
    return {};
}

// The start of the quote-free part of an entry line that holds the column: after the last ";"
// outside quotes.
int ParameterStart(const QString& line, int column)
{
    bool quoted = false;
    int start = 0;
    for (int i = 0; i < column && i < line.size(); ++i) {
        if (line.at(i) == QLatin1Char('"'))
            quoted = !quoted;
        else if (line.at(i) == QLatin1Char(';') && !quoted)
            start = i + 1;
    }
    return start;
}

} // namespace

TAssistText AssistTextOf(const TScriptLines& document)
{
    const TScriptLines* lines = &document;
    return {[lines](int i) { return lines->at(i); }, lines->count(), false, lines};
}

TCompletion TScriptAssist::Complete(const TAssistText& text, int line, int column) const
{
    if (line < 0 || line >= text.lineCount)
        return {};
    const QString lineText = text.line(line);
    column = std::clamp(column, 0, int(lineText.size()));
    const QString before = lineText.left(column);
    const int wordStart = WordStart(lineText, column);
    const QString trimmed = before.trimmed();
    TCompletion result;
    result.start = wordStart;

    // Preprocessor directives after "#" at the start of a line.
    if (trimmed.startsWith(QLatin1Char('#')) && !trimmed.contains(QLatin1Char(' ')) && wordStart > 0
        && before.at(wordStart - 1) == QLatin1Char('#')) {
        result.items = Unique(FCatalogue.preprocessorDirectives);
        return result;
    }
    // Constants, custom messages, [Code] functions and #define names inside "{...}".
    const int brace = before.lastIndexOf(QLatin1Char('{'));
    if (brace >= 0 && before.indexOf(QLatin1Char('}'), brace) < 0 && !text.codeOnly && SectionOf(text, line) != QLatin1String("code")) {
        const QString inside = before.mid(brace + 1);
        if (inside.startsWith(QLatin1String("cm:"), Qt::CaseInsensitive)) {
            result.start = brace + 4;
            result.items = Unique(CustomMessageNames(text.document) + FCatalogue.customMessages);
        } else if (inside.startsWith(QLatin1String("code:"), Qt::CaseInsensitive)) {
            result.start = brace + 6;
            for (const TOwnRoutine& routine : OwnRoutines(text))
                if (routine.function)
                    result.items.append(routine.name);
            result.items = Unique(result.items);
        } else if (inside.startsWith(QLatin1Char('#'))) {
            result.start = brace + 2;
            result.items = Unique(DefineNames(text));
        } else if (!inside.contains(QLatin1Char(':')) && !inside.contains(QLatin1Char('|'))) {
            result.start = brace + 1;
            for (const TConstantInfo& constant : FCatalogue.constants)
                if (!constant.name.isEmpty() && constant.name.at(0).isLetter())
                    result.items.append(constant.takesArgument ? constant.name + QLatin1Char(':') : constant.name);
            result.items = Unique(result.items);
        }
        return result;
    }
    // Section names after "[" at the start of a line.
    if (trimmed.startsWith(QLatin1Char('[')) && !trimmed.contains(QLatin1Char(']'))) {
        result.start = before.indexOf(QLatin1Char('[')) + 1;
        for (const TSectionInfo& section : FCatalogue.sections)
            result.items.append(section.name);
        result.items = Unique(result.items);
        return result;
    }
    if (trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1String("//")))
        return {};

    const QString section = SectionOf(text, line);
    if (section == QLatin1String("code")) {
        // A member of a variable's class after ".".
        if (wordStart > 0 && before.at(wordStart - 1) == QLatin1Char('.')) {
            const QString variable = WordAt(before, wordStart - 1);
            QString className = VariableClass(text, line, variable);
            if (className.isEmpty() && FCatalogue.Class(QLatin1Char('T') + variable))
                className = QLatin1Char('T') + variable; // WizardForm is a TWizardForm
            for (int depth = 0; depth < 10 && !className.isEmpty(); ++depth) {
                const TClassInfo* info = FCatalogue.Class(className);
                if (!info)
                    break;
                for (const QString& member : info->members)
                    result.items.append(MemberName(member));
                className = info->parent;
            }
            result.items = Unique(result.items);
            return result;
        }
        if (column - wordStart < 1)
            return {};
        for (const TRoutineInfo& function : FCatalogue.functions)
            result.items.append(function.name);
        for (const TRoutineInfo& event : FCatalogue.events)
            result.items.append(event.name);
        for (const TClassInfo& info : FCatalogue.classes)
            result.items.append(info.name);
        for (const TOwnRoutine& routine : OwnRoutines(text))
            result.items.append(routine.name);
        result.items = Unique(result.items);
        return result;
    }

    // [Setup] and [LangOptions]: directive names, then their values after "=".
    if (section == QLatin1String("setup") || section == QLatin1String("langoptions")) {
        const int equals = before.indexOf(QLatin1Char('='));
        if (equals < 0) {
            for (const TDirectiveInfo& directive : FCatalogue.directives)
                if (directive.section.toLower() == section && !directive.obsolete)
                    result.items.append(directive.name);
        } else if (const TDirectiveInfo* directive = FCatalogue.Directive(section, before.left(equals).trimmed())) {
            result.start = equals + 1;
            while (result.start < column && before.at(result.start).isSpace())
                ++result.start;
            result.items = directive->values;
            if (directive->kind == TValueKind::YesNo && result.items.isEmpty())
                result.items = {QStringLiteral("yes"), QStringLiteral("no")};
            return result;
        }
        result.items = Unique(result.items);
        return result;
    }
    if (section == QLatin1String("messages") && !before.contains(QLatin1Char('='))) {
        result.items = Unique(FCatalogue.messages);
        return result;
    }

    // Entry sections: parameter names, and the values a parameter takes after its ":".
    const TSectionInfo* info = FCatalogue.Section(section);
    if (!info || !info->hasParameters)
        return {};
    const int parameterStart = ParameterStart(before, column);
    const QString parameter = before.mid(parameterStart);
    const int colon = parameter.indexOf(QLatin1Char(':'));
    if (colon < 0) {
        for (const TParameterInfo& known : info->parameters)
            result.items.append(known.name);
        result.items = Unique(result.items);
        return result;
    }
    const QString name = parameter.left(colon).trimmed().toLower();
    QStringList items;
    if (name == QLatin1String("components") || name == QLatin1String("tasks") || name == QLatin1String("types")
        || name == QLatin1String("languages")) {
        items = EntryNames(text.document, name);
    } else if (name == QLatin1String("check") || name == QLatin1String("beforeinstall")
               || name == QLatin1String("afterinstall")) {
        const bool check = name == QLatin1String("check");
        for (const TOwnRoutine& routine : OwnRoutines(text))
            if (check ? routine.function && routine.boolean : !routine.function)
                items.append(routine.name);
    } else if (const TParameterInfo* known = FCatalogue.Parameter(section, name)) {
        items = known->values;
    }
    result.items = Unique(items);
    return result;
}

TCallTip TScriptAssist::CallTip(const TAssistText& text, int line, int column) const
{
    if (line < 0 || line >= text.lineCount)
        return {};
    const QString lineText = text.line(line);
    column = std::clamp(column, 0, int(lineText.size()));
    // The unmatched "(" before the caret, and the argument the caret is in.
    int depth = 0;
    int argument = 0;
    int open = -1;
    bool quoted = false;
    for (int i = column - 1; i >= 0; --i) {
        const QChar c = lineText.at(i);
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (quoted)
            continue;
        if (c == QLatin1Char(')')) {
            ++depth;
        } else if (c == QLatin1Char('(')) {
            if (depth == 0) {
                open = i;
                break;
            }
            --depth;
        } else if (c == QLatin1Char(',') && depth == 0) {
            ++argument;
        }
    }
    if (open <= 0)
        return {};
    int end = open;
    while (end > 0 && lineText.at(end - 1).isSpace())
        --end;
    const QString name = WordAt(lineText, end);
    if (name.isEmpty())
        return {};
    QString prototype;
    if (const TRoutineInfo* function = FCatalogue.Function(name))
        prototype = function->prototype;
    else if (const TRoutineInfo* event = FCatalogue.Event(name))
        prototype = event->prototype;
    for (const TRoutineInfo& function : FCatalogue.preprocessorFunctions)
        if (prototype.isEmpty() && function.name.compare(name, Qt::CaseInsensitive) == 0)
            prototype = function.prototype;
    if (prototype.isEmpty())
        for (const TOwnRoutine& routine : OwnRoutines(text))
            if (routine.name.compare(name, Qt::CaseInsensitive) == 0)
                prototype = routine.declaration;
    if (prototype.isEmpty())
        return {};
    TCallTip tip;
    tip.text = prototype;
    // The argument's declaration: parameters are separated by ";" (and "," inside a group of one
    // type, which counts each name).
    const int first = prototype.indexOf(QLatin1Char('('));
    const int last = prototype.lastIndexOf(QLatin1Char(')'));
    if (first < 0 || last < first)
        return tip;
    int start = first + 1;
    for (int i = first + 1; i <= last; ++i) {
        const QChar c = prototype.at(i);
        if (c == QLatin1Char(';') || c == QLatin1Char(',') || i == last) {
            while (start < i && prototype.at(start).isSpace())
                ++start;
            tip.parameters.append({start, i});
            start = i + 1;
        }
    }
    if (argument >= 0 && argument < tip.parameters.size()) {
        tip.highlightStart = tip.parameters[argument].first;
        tip.highlightEnd = tip.parameters[argument].second;
    }
    return tip;
}

QString TScriptAssist::Hover(const TAssistText& text, int line, int column) const
{
    if (line < 0 || line >= text.lineCount)
        return {};
    const QString lineText = text.line(line);
    int start = 0;
    const QString word = WordAt(lineText, std::clamp(column, 0, int(lineText.size())), &start);
    if (word.isEmpty())
        return {};
    const auto described = [](const QString& head, const QString& description) {
        return description.isEmpty() ? head : head + QLatin1Char('\n') + description;
    };
    const QString section = SectionOf(text, line);
    // A constant: the word right after "{".
    if (start > 0 && lineText.at(start - 1) == QLatin1Char('{') && section != QLatin1String("code"))
        if (const TConstantInfo* constant = FCatalogue.Constant(word))
            return described(QLatin1Char('{') + constant->name + QLatin1Char('}'), constant->description);
    if (section == QLatin1String("setup") || section == QLatin1String("langoptions")) {
        const int equals = lineText.indexOf(QLatin1Char('='));
        if (equals < 0 || start < equals)
            if (const TDirectiveInfo* directive = FCatalogue.Directive(section, word)) {
                QString head = directive->name;
                if (!directive->valuesText.isEmpty())
                    head += QStringLiteral(" = ") + directive->valuesText;
                if (directive->obsolete)
                    head += QStringLiteral(" (obsolete)");
                return described(head, directive->description);
            }
    }
    if (section != QLatin1String("code") && lineText.indexOf(QLatin1Char(':'), start + word.size()) == start + word.size())
        if (const TParameterInfo* parameter = FCatalogue.Parameter(section, word))
            return described(parameter->name + QLatin1Char(':'), parameter->description);
    if (const TRoutineInfo* function = FCatalogue.Function(word))
        return described(function->prototype, function->description);
    if (const TRoutineInfo* event = FCatalogue.Event(word))
        return described(event->prototype, event->description);
    if (const TClassInfo* info = FCatalogue.Class(word))
        return info->parent.isEmpty() ? info->name : info->name + QStringLiteral(" = class(") + info->parent + QLatin1Char(')');
    for (const TRoutineInfo& function : FCatalogue.preprocessorFunctions)
        if (function.name.compare(word, Qt::CaseInsensitive) == 0)
            return described(function.prototype, function.description);
    if (section == QLatin1String("code") || text.codeOnly)
        for (const TOwnRoutine& routine : OwnRoutines(text))
            if (routine.name.compare(word, Qt::CaseInsensitive) == 0)
                return routine.declaration;
    return {};
}
