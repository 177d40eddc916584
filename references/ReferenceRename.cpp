#include "references/ReferenceRename.h"

#include "language/OutlineIndex.h"
#include "language/PascalScanner.h"
#include "model/CompilerRules.h"
#include "model/InnoScript.h"
#include "model/NameRename.h"

#include <QRegularExpression>

namespace {

bool IsCodeKind(TNameKind kind)
{
    return kind == TNameKind::Routine || kind == TNameKind::Variable || kind == TNameKind::Constant;
}


// Why the new name cannot be written where the kind's names stand; empty when it can.
QString NameProblem(TNameKind kind, const QString& name)
{
    using compiler_rules::NameProblem;
    switch (kind) {
    case TNameKind::Component: return NameProblem(compiler_rules::TNameKind::Component, name);
    case TNameKind::Task: return NameProblem(compiler_rules::TNameKind::Task, name);
    case TNameKind::Type: return NameProblem(compiler_rules::TNameKind::Type, name);
    case TNameKind::Language: return NameProblem(compiler_rules::TNameKind::Language, name);
    case TNameKind::CustomMessage: return NameProblem(compiler_rules::TNameKind::CustomMessage, name);
    default: break;
    }
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!identifier.match(name).hasMatch())
        return QStringLiteral("\"%1\" is not a name: a name is made of letters, digits and \"_\" and does not start "
                              "with a digit.")
            .arg(name);
    if (IsCodeKind(kind)) {
        const QByteArray bytes = name.toUtf8();
        TPascalScanner scanner(bytes, TPascalState::Normal, false);
        TPascalToken token;
        if (scanner.Next(token) && token.kind == TPascalTokenKind::ReservedWord)
            return QStringLiteral("\"%1\" is a reserved word of Pascal.").arg(name);
    }
    return {};
}

} // namespace

TRenamePlan PlanRename(const TReferenceIndex& index, TNameKind kind, const QString& from, const QString& to)
{
    TRenamePlan plan;
    const QString what = NameKindWord(kind);
    if (kind == TNameKind::Include) {
        plan.problem = QStringLiteral("An #include names a file; rename the file instead.");
        return plan;
    }
    const QList<TReference> definitions = index.Definitions(kind, from);
    if (definitions.isEmpty()) {
        plan.problem = QStringLiteral("The %1 \"%2\" is not defined in the script or its include files, so it "
                                      "cannot be renamed here.")
                           .arg(what, from);
        return plan;
    }
    if (kind == TNameKind::Routine && IsEventRoutine(from)) {
        plan.problem = QStringLiteral("\"%1\" is an event function Setup calls by its name; renamed, it would no "
                                      "longer be called.")
                           .arg(from);
        return plan;
    }
    plan.problem = NameProblem(kind, to);
    if (!plan.problem.isEmpty())
        return plan;
    if (to.compare(from, Qt::CaseInsensitive) != 0) {
        const QList<TNameKind> clashing = IsCodeKind(kind)
                                              ? QList<TNameKind>{TNameKind::Routine, TNameKind::Variable, TNameKind::Constant}
                                              : QList<TNameKind>{kind};
        for (const TNameKind other : clashing) {
            if (!index.Definitions(other, to).isEmpty()) {
                plan.problem = QStringLiteral("A %1 named \"%2\" is already defined.").arg(NameKindWord(other), to);
                return plan;
            }
        }
    }
    plan.places = definitions + index.Uses(kind, from);
    // The levels below a component or task are named with their parent's name in front.
    if (kind == TNameKind::Component || kind == TNameKind::Task) {
        const QString prefix = from.toLower() + QLatin1Char('\\');
        for (const QString& name : index.Names(kind)) {
            if (!name.startsWith(prefix))
                continue;
            for (TReference place : index.Definitions(kind, name) + index.Uses(kind, name)) {
                place.length = int(from.size());
                plan.places.append(place);
            }
        }
    }
    return plan;
}

QMap<int, QString> RenamedLines(const QList<TReference>& places, const QString& file, const QString& to,
                                const TReferenceIndex::LineSource& line)
{
    QMap<int, QList<TReference>> byLine;
    for (const TReference& place : places)
        if (place.file == file)
            byLine[place.line].append(place);
    QMap<int, QString> lines;
    for (auto it = byLine.begin(); it != byLine.end(); ++it) {
        QList<TReference>& here = it.value();
        // From the right, so that each column still stands where it stood.
        std::sort(here.begin(), here.end(), [](const TReference& a, const TReference& b) { return a.column > b.column; });
        QString text = line(it.key());
        int last = -1;
        for (const TReference& place : std::as_const(here)) {
            if (place.column == last)
                continue;
            last = place.column;
            text.replace(place.column, place.length, to);
        }
        lines.insert(it.key(), text);
    }
    return lines;
}

void WriteRenamedLines(TInnoScript& document, const QMap<int, QString>& lines)
{
    // Each changed line with the rest of its entry's run, so that the entry reads its whole text.
    const TScriptLines& script = document.Script();
    TNameRename plan;
    int covered = -1; // the last line of the runs planned so far
    for (auto it = lines.begin(); it != lines.end(); ++it) {
        if (it.key() <= covered)
            continue;
        int first = it.key();
        const TScriptLines::Binding binding = script.bindingAt(first);
        while (binding != 0 && first > covered + 1 && script.bindingAt(first - 1) == binding)
            --first;
        const int count = binding != 0 ? script.runLength(first) : 1;
        TNameRename::Run run;
        run.first = first;
        for (int i = first; i < first + count; ++i)
            run.lines.append(lines.value(i, script.at(i)));
        plan.runs.append(run);
        covered = first + count - 1;
    }
    ApplyNameRename(document, plan);
}
