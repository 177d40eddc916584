#include "model/NameRename.h"

#include "model/InnoScript.h"
#include "model/ParameterName.h"
#include "model/ScriptText.h"
#include "model/SectionLines.h"

#include <QHash>
#include <algorithm>

using compiler_rules::TNameKind;

namespace {

bool isBlank(QChar c)
{
    return c.unicode() <= ' ';
}

bool sameName(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// One replacement in an entry's joined text.
struct TReplacement {
    qsizetype at = 0;
    qsizetype length = 0;
    QString text;
};

// Calls visit(name, valueBegin, valueEnd) for each "name: value" piece of an entry's text, the
// value's bounds as offsets into the text; pieces end at a ";" outside double quotes.
template <typename Visit>
void forEachParameter(QStringView text, Visit visit)
{
    const auto piece = [&](qsizetype begin, qsizetype end) {
        const QStringView body = text.sliced(begin, end - begin);
        const qsizetype colon = body.indexOf(QLatin1Char(':'));
        if (colon >= 0)
            visit(TrimView(body.first(colon)), begin + colon + 1, end);
    };
    bool inQuotes = false;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('"')) {
            inQuotes = !inQuotes;
        } else if (text[i] == QLatin1Char(';') && !inQuotes) {
            piece(start, i);
            start = i + 1;
        }
    }
    piece(start, text.size());
}

// The parameters whose values name entries of each kind.
QString referenceParameter(TNameKind kind)
{
    switch (kind) {
    case TNameKind::Type:
        return Parameter(TParameterName::Types);
    case TNameKind::Component:
        return Parameter(TParameterName::Components);
    case TNameKind::Task:
        return Parameter(TParameterName::Tasks);
    case TNameKind::Language:
    case TNameKind::CustomMessage:
        break;
    }
    return Parameter(TParameterName::Languages);
}

TInnoSectionList& ownList(TInnoScript& script, TNameKind kind)
{
    switch (kind) {
    case TNameKind::Type:
        return script.Types();
    case TNameKind::Component:
        return script.Components();
    case TNameKind::Task:
        return script.Tasks();
    case TNameKind::Language:
    case TNameKind::CustomMessage:
        break;
    }
    return script.Languages();
}

// The sections whose entries take parameters that name types, components, tasks or languages.
QList<TInnoSectionList*> parameterLists(TInnoScript& script)
{
    return {&script.Types(), &script.Components(), &script.Tasks(), &script.ScriptFiles(), &script.ScriptDirs(),
            &script.Icons(), &script.IniEntries(), &script.RegistryEntries(), &script.InstallRunActions(),
            &script.UninstallRunActions(), &script.InstallDeleteActions(), &script.UninstallDeleteActions()};
}

// A text for the user that shows where a line is.
QString place(int line, QStringView text)
{
    QString shown = TrimView(text).toString();
    if (shown.size() > 100)
        shown = shown.left(97) + QStringLiteral("...");
    return QStringLiteral("line %1: %2").arg(line + 1).arg(shown);
}

class TPlanner {
public:
    TPlanner(TInnoScript& script, TNameKind kind, const QString& from, const QString& to, int ownLine)
        : FScript(script)
        , FKind(kind)
        , FFrom(from)
        , FTo(to)
        , FOwnLine(ownLine)
        , FChildren(kind == TNameKind::Component || kind == TNameKind::Task)
    {
    }

    TNameRename Plan()
    {
        PlanEntries();
        if (FKind == TNameKind::Language)
            PlanMessagePrefixes();
        if (FOtherOwner >= 0 && !FPlan.runs.isEmpty()) {
            // Another entry of the kind keeps the old name: what names it may mean that one.
            FPlan.leftAlone.append(QStringLiteral("the %1 %2 \"%3\" (another %4 has that name too, line %5)")
                                       .arg(FPlan.runs.size())
                                       .arg(FPlan.runs.size() == 1 ? QStringLiteral("entry that names")
                                                                   : QStringLiteral("entries that name"))
                                       .arg(FFrom, NameKindWord(FKind))
                                       .arg(FOtherOwner + 1));
            FPlan.runs.clear();
        }
        LookInCode();
        LookInPreprocessorLines();
        return std::move(FPlan);
    }

private:
    // The name a word stands for after the rename; a null text when it names something else.
    QString Renamed(QStringView word, bool exact = true) const
    {
        if (exact && sameName(word, FFrom))
            return FTo;
        if (FChildren && word.size() > FFrom.size() && word.startsWith(FFrom, Qt::CaseInsensitive)
            && (word[FFrom.size()] == QLatin1Char('\\') || word[FFrom.size()] == QLatin1Char('/')))
            return FTo + word.sliced(FFrom.size()).toString();
        return {};
    }

    // The names in text [begin, end): a boolean expression of names (Components, Tasks,
    // Languages), a plain list of them (Types), or one name (a child's own Name).
    enum class TValue { Expression, List, OwnName };
    void RenameWords(QStringView text, qsizetype begin, qsizetype end, TValue form, QList<TReplacement>& out) const
    {
        const bool expression = form == TValue::Expression;
        const auto separates = [expression](QChar c) {
            return isBlank(c) || c == QLatin1Char('"') || (expression && (c == QLatin1Char('(') || c == QLatin1Char(')')));
        };
        for (qsizetype i = begin; i < end;) {
            if (separates(text[i])) {
                ++i;
                continue;
            }
            qsizetype j = i;
            while (j < end && !separates(text[j]))
                ++j;
            const QStringView word = text.sliced(i, j - i);
            const bool isOperator = expression && (sameName(word, u"and") || sameName(word, u"or") || sameName(word, u"not"));
            if (!isOperator) {
                // An entry's own name is the renamed one or another of the same name, never a reference.
                const QString renamed = Renamed(word, form != TValue::OwnName);
                if (!renamed.isNull())
                    out.append({i, j - i, renamed});
            }
            i = j;
        }
    }

    // Whether text holds a word that may name the entry in a form that is not rewritten: words are
    // runs of characters other than blanks and punctuation, a leading "!" or "*" (the forms of
    // [Code]'s selection functions) not counted.
    bool MayName(QStringView text) const
    {
        static const QString punctuation = QStringLiteral("'\"(),;=!*{}[]<>:+&|");
        const auto separates = [](QChar c) { return isBlank(c) || punctuation.contains(c); };
        for (qsizetype i = 0; i < text.size();) {
            if (separates(text[i])) {
                ++i;
                continue;
            }
            qsizetype j = i;
            while (j < text.size() && !separates(text[j]))
                ++j;
            if (!Renamed(text.sliced(i, j - i)).isNull())
                return true;
            i = j;
        }
        return false;
    }

    // The same for the single-quoted strings of a [Code] line or a Check value.
    bool StringMayName(QStringView text) const
    {
        for (qsizetype open = text.indexOf(QLatin1Char('\'')); open >= 0;) {
            const qsizetype close = text.indexOf(QLatin1Char('\''), open + 1);
            if (close < 0)
                return false;
            if (MayName(text.sliced(open + 1, close - open - 1)))
                return true;
            open = text.indexOf(QLatin1Char('\''), close + 1);
        }
        return false;
    }

    void PlanEntries()
    {
        const QString reference = referenceParameter(FKind);
        const QString nameParameter = Parameter(TParameterName::Name);
        TInnoSectionList& own = ownList(FScript, FKind);
        QList<TInnoSectionList*> lists = parameterLists(FScript);
        if (FKind == TNameKind::Language)
            lists.append(&own); // [Languages] names no entries, but its own entries are looked at
        for (TInnoSectionList* list : lists) {
            const bool isOwn = list == &own;
            const TValue form = FKind == TNameKind::Type ? TValue::List : TValue::Expression;
            list->ForEachEntryRun([&](int first, int count, const QString& joined) {
                if (isOwn && first == FOwnLine)
                    return;
                QList<TReplacement> replacements;
                bool unsure = false;
                forEachParameter(joined, [&](QStringView name, qsizetype begin, qsizetype end) {
                    const QStringView value = QStringView(joined).sliced(begin, end - begin);
                    if (sameName(name, reference)) {
                        // What the preprocessor puts in is not known here.
                        if (value.contains(u"{#"))
                            unsure = true;
                        else
                            RenameWords(joined, begin, end, form, replacements);
                    } else if (isOwn && sameName(name, nameParameter)) {
                        if (sameName(TrimView(UnquoteValue(TrimView(value).toString())), FFrom))
                            FOtherOwner = first;
                        else if (FChildren)
                            RenameWords(joined, begin, end, TValue::OwnName, replacements);
                    } else if (sameName(name, Parameter(TParameterName::Check))
                               || sameName(name, Parameter(TParameterName::BeforeInstall))
                               || sameName(name, Parameter(TParameterName::AfterInstall))) {
                        unsure = unsure || StringMayName(value);
                    }
                });
                if (unsure)
                    FPlan.leftAlone.append(place(first, joined));
                if (!replacements.isEmpty())
                    AddRun(first, count, replacements);
            });
        }
    }

    // "en.WelcomeLabel1=..." in the sections of messages and language options.
    void PlanMessagePrefixes()
    {
        const TScriptLines& lines = FScript.Script();
        for (const char* section : {"[Messages]", "[CustomMessages]", "[LangOptions]"}) {
            ForEachSectionLine(QString::fromLatin1(section), lines, [&](int index, const QString& line) {
                if (IsCommentLine(line) || TrimView(line).startsWith(QLatin1Char('#')))
                    return;
                const qsizetype equals = line.indexOf(QLatin1Char('='));
                const qsizetype dot = line.indexOf(QLatin1Char('.'));
                if (equals < 0 || dot < 0 || dot > equals)
                    return;
                qsizetype start = 0;
                while (start < dot && isBlank(line[start]))
                    ++start;
                if (!sameName(QStringView(line).sliced(start, dot - start), FFrom))
                    return;
                AddRun(index, 1, {{start, dot - start, FTo}});
            });
        }
    }

    void LookInCode()
    {
        ForEachSectionLine(QStringLiteral("[Code]"), FScript.Script(), [this](int index, const QString& line) {
            if (StringMayName(line))
                FPlan.leftAlone.append(place(index, line));
        });
    }

    void LookInPreprocessorLines()
    {
        const TScriptLines& lines = FScript.Script();
        for (int i = 0; i < lines.count(); ++i)
            if (TrimView(lines.at(i)).startsWith(QLatin1Char('#')) && MayName(lines.at(i)))
                FPlan.leftAlone.append(place(i, lines.at(i)));
    }

    // The replacements, made in the joined text, written into the run's own lines: a name never
    // spans two lines, since a line is continued only after a blank.
    void AddRun(int first, int count, QList<TReplacement> replacements)
    {
        const TScriptLines& lines = FScript.Script();
        TNameRename::Run run{first, {}};
        QList<qsizetype> starts;
        qsizetype start = 0;
        for (int i = 0; i < count; ++i) {
            run.lines.append(lines.at(first + i));
            starts.append(start);
            start += lines.at(first + i).size() - 1; // the spanning mark is not in the joined text
        }
        std::sort(replacements.begin(), replacements.end(),
                  [](const TReplacement& a, const TReplacement& b) { return a.at > b.at; });
        for (const TReplacement& r : replacements) {
            int k = count - 1;
            while (k > 0 && starts[k] > r.at)
                --k;
            run.lines[k].replace(r.at - starts[k], r.length, r.text);
        }
        FPlan.runs.append(run);
    }

private:
    TInnoScript& FScript;
    TNameKind FKind;
    QString FFrom;
    QString FTo;
    int FOwnLine;
    bool FChildren;
    int FOtherOwner = -1; // the first line of another entry that has the old name
    TNameRename FPlan;
};

} // namespace

QString NameKindWord(TNameKind kind)
{
    switch (kind) {
    case TNameKind::Type:
        return QStringLiteral("type");
    case TNameKind::Component:
        return QStringLiteral("component");
    case TNameKind::Task:
        return QStringLiteral("task");
    case TNameKind::Language:
    case TNameKind::CustomMessage:
        break;
    }
    return QStringLiteral("language");
}

QList<TNamedEntry> NamedEntries(TInnoScript& script, TNameKind kind)
{
    QList<TNamedEntry> entries;
    const QString nameParameter = Parameter(TParameterName::Name);
    ownList(script, kind).ForEachEntryRun([&](int first, int, const QString& joined) {
        entries.append({ParameterInLine(joined, nameParameter).trimmed(), first});
    });
    return entries;
}

TNameRename PlanNameRename(TInnoScript& script, TNameKind kind, const QString& from, const QString& to, int ownLine)
{
    return TPlanner(script, kind, from, to, ownLine).Plan();
}

void ApplyNameRename(TInnoScript& script, const TNameRename& plan)
{
    TScriptLines& lines = script.Script();
    QHash<TScriptLines::Binding, QString> reread;
    script.BeginEdit();
    for (const TNameRename::Run& run : plan.runs) {
        const int count = int(run.lines.size());
        const TScriptLines::Binding binding = lines.bindingAt(run.first);
        bool oneEntry = binding != 0;
        TScriptLineList replaced;
        for (int i = 0; i < count; ++i) {
            replaced.append({run.lines[i], lines.lineBreakAt(run.first + i)});
            oneEntry = oneEntry && lines.bindingAt(run.first + i) == binding;
        }
        lines.replaceLines(run.first, count, replaced);
        if (!oneEntry)
            continue;
        lines.bindRun(run.first, count, binding);
        QString joined;
        for (int i = 0; i < count; ++i)
            joined += i + 1 < count ? run.lines[i].chopped(1) : run.lines[i];
        reread.insert(binding, joined);
    }
    script.EndEdit();
    // The entries that stand for the lines read their new text.
    for (TInnoSectionList* list : script.SectionLists())
        for (TInnoSectionListItem* entry : *list)
            if (const auto found = reread.constFind(entry->Id()); found != reread.constEnd())
                entry->SetAsText(*found);
}
