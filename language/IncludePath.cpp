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

// Preprocessor string literals ("...") become Pascal ones ('...'); an apostrophe inside one is
// doubled so that a path such as /home/o'neil/x.iss stays one literal.
QString toPascalLiterals(const QString& text)
{
    QString result;
    result.reserve(text.size());
    bool inLiteral = false;
    for (QChar c : text) {
        if (c == QLatin1Char('"')) {
            inLiteral = !inLiteral;
            result += QLatin1Char('\'');
        } else if (c == QLatin1Char('\'') && inLiteral) {
            result += QLatin1String("''");
        } else {
            result += c;
        }
    }
    return result;
}

} // namespace

QString EvaluateIncludesPath(const QString& path, const TIncludeContext& context, QStringList* diagnostics)
{
    QStringList log;
    const QString source = sourcePath(context);
    // The two path references are text; they are put in before the literals are converted so
    // that an apostrophe in a folder name is doubled like any other.
    QString a = path;
    a.replace(QLatin1String("{#compilerpath}"), withoutTrailingSeparator(context.CompilerDir), Qt::CaseInsensitive);
    a.replace(QLatin1String("{#sourcepath}"), withoutTrailingSeparator(source), Qt::CaseInsensitive);
    a = toPascalLiterals(a);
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
