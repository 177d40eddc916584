#include "language/IncludePath.h"

#include "language/IncludeProgram.h"
#include "platform/WindowsPaths.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString sourcePath(const TIncludeContext& context)
{
    const QString folder = context.ScriptFileName.isEmpty() ? QDir::currentPath()
                                                            : QFileInfo(context.ScriptFileName).absolutePath();
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

QString withoutTrailingSeparator(QString path)
{
    if (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\')))
        path.chop(1);
    return path;
}

} // namespace

QString EvaluateIncludesPath(const QString& path, const TIncludeContext& context, QStringList* diagnostics)
{
    QStringList log;
    const QString source = sourcePath(context);
    // A preprocessor string literal becomes a Pascal one; the two path references are text.
    QString a = path;
    a.replace(QLatin1Char('"'), QLatin1Char('\''));
    a.replace(QLatin1String("{#compilerpath}"), withoutTrailingSeparator(context.CompilerDir), Qt::CaseInsensitive);
    a.replace(QLatin1String("{#sourcepath}"), withoutTrailingSeparator(source), Qt::CaseInsensitive);
    const QString program = QLatin1String("program Evaluate; \nbegin \nEvaluateIncludes(") + a
        + QLatin1String("); \nend. ");

    TIncludeProgram engine(source, context.CompilerDir);
    QStringList messages;
    const bool compiled = engine.Compile(program, messages);
    for (const QString& m : messages)
        log.append(QLatin1String("Compiler: ") + m);
    QString result;
    if (compiled) {
        log.append(QStringLiteral("Compiled succesfully"));
        result = engine.Run();
        log.append(QStringLiteral("Succesfully executed"));
    } else {
        log.append(QStringLiteral("Compiling failed"));
    }
    if (diagnostics)
        diagnostics->append(log);
    return result;
}

QString ResolveIncludePath(const QString& argument, const TIncludeContext& context, QStringList* diagnostics)
{
    if (QFileInfo(argument).isFile())
        return argument;
    const QString result = EvaluateIncludesPath(argument, context, diagnostics);
    if (result.isEmpty())
        return argument;
    // Scripts write Windows paths ("C:\inc\", "inc\a.iss"); the editor opens host paths.
    const QString host = platform::HostPathFromWindows(result, sourcePath(context));
    return host.isEmpty() ? result : host;
}
