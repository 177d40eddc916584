#include "references/UnusedNames.h"

#include "language/OutlineIndex.h"

#include <algorithm>

TProblemList UnusedNameHints(const TReferenceIndex& index)
{
    TProblemList hints;
    for (const TNameKind kind : {TNameKind::Component, TNameKind::Task, TNameKind::CustomMessage, TNameKind::Routine,
                                 TNameKind::Variable, TNameKind::Constant, TNameKind::Define}) {
        const QStringList names = index.Names(kind);
        // Sorted, the names a prefix starts stand together from the first one not below it: a
        // parent is found in a script with thousands of components without comparing each pair.
        const bool nested = kind == TNameKind::Component || kind == TNameKind::Task;
        QStringList sorted = nested ? names : QStringList();
        sorted.sort();
        const auto hasChild = [&sorted](const QString& prefix) {
            const auto it = std::lower_bound(sorted.cbegin(), sorted.cend(), prefix);
            return it != sorted.cend() && it->startsWith(prefix);
        };
        for (const QString& name : names) {
            if (kind == TNameKind::Routine && IsEventRoutine(name))
                continue;
            const QList<TReference> definitions = index.Definitions(kind, name);
            if (definitions.isEmpty() || !index.Uses(kind, name).isEmpty())
                continue;
            if (nested && hasChild(name + QLatin1Char('\\')))
                continue;
            for (const TReference& definition : definitions) {
                TProblem hint;
                hint.severity = TProblem::TSeverity::Hint;
                hint.file = definition.file;
                hint.line = definition.line + 1;
                hint.column = definition.column + 1;
                hint.endColumn = definition.column + 1 + definition.length;
                hint.message = QStringLiteral("The %1 \"%2\" is defined but never used").arg(NameKindWord(kind), definition.name);
                hints.append(hint);
            }
        }
    }
    return hints;
}
