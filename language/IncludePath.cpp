#include "language/IncludePath.h"

#include <QFileInfo>

QString ResolveIncludePath(const QString& argument, const TIncludeContext& context, QStringList* diagnostics)
{
    Q_UNUSED(context);
    Q_UNUSED(diagnostics);
    if (QFileInfo(argument).isFile())
        return argument;
    // A single string literal.
    if (argument.size() >= 2 && argument.startsWith(QLatin1Char('"')) && argument.endsWith(QLatin1Char('"')))
        return argument.mid(1, argument.size() - 2);
    return argument;
}
