#include "references/UnusedNames.h"

#include "language/OutlineIndex.h"


TProblemList UnusedNameHints(const TReferenceIndex& index)
{
    TProblemList hints;
    for (const TNameKind kind : {TNameKind::Component, TNameKind::Task, TNameKind::CustomMessage, TNameKind::Routine,
                                 TNameKind::Variable, TNameKind::Constant, TNameKind::Define}) {
        const QStringList names = index.Names(kind);
        for (const QString& name : names) {
            if (kind == TNameKind::Routine && IsEventRoutine(name))
                continue;
            const QList<TReference> definitions = index.Definitions(kind, name);
            if (definitions.isEmpty() || !index.Uses(kind, name).isEmpty())
                continue;
            if (kind == TNameKind::Component || kind == TNameKind::Task) {
                const QString prefix = name + QLatin1Char('\\');
                if (std::any_of(names.begin(), names.end(), [&](const QString& other) { return other.startsWith(prefix); }))
                    continue;
            }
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
