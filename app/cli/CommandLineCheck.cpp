#include "app/cli/CommandLineCheck.h"

#include "catalogue/CatalogueCache.h"
#include "checks/ScriptChecker.h"
#include "compile/CompileResult.h"
#include "compile/CompilerCheck.h"
#include "model/InnoScript.h"
#include "platform/CorvaneError.h"
#include "platform/InnoSetupLocations.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>

namespace {

void Print(FILE* stream, const QString& text)
{
    std::fputs(text.toUtf8().constData(), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

QString SeverityWord(const TProblem& problem)
{
    return problem.IsError() ? QStringLiteral("error") : QStringLiteral("warning");
}

QString Count(qsizetype n, const char* one, const char* many)
{
    return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
}

} // namespace

bool TCommandLineCheck::ParseFormat(const QString& name, TFormat& format)
{
    if (name == QLatin1String("text"))
        format = TFormat::Text;
    else if (name == QLatin1String("gcc"))
        format = TFormat::Gcc;
    else if (name == QLatin1String("json"))
        format = TFormat::Json;
    else
        return false;
    return true;
}

int TCommandLineCheck::Run(const QString& scriptFile)
{
    const QString fileName = QFileInfo(scriptFile).absoluteFilePath();
    TInnoScript script;
    try {
        script.LoadFromFile(fileName);
    } catch (const ECorvaneError& e) {
        Print(stderr, e.message());
        return TCompileResult::BadInput;
    }
    const TLanguageCatalogue catalogue = TCatalogueCache().Load(compilerDir);
    // Without the help file fewer problems can be told; say so, but it is no failure.
    if (!catalogue.IsComplete() && format != TFormat::Json)
        Print(stderr, catalogue.missingReason);
    const QStringList lines = script.Script().toStringList();
    TProblemList problems = TScriptChecker(catalogue, compilerDir).Check(lines, fileName);
    bool compilerFailed = false;
    if (useCompiler && !platform::HoldsCompiler(compilerDir)) {
        Print(stderr, platform::MissingCompilerAdvice());
        compilerFailed = true;
    } else if (useCompiler) {
        TCompilerCheck compiler;
        compiler.compilerDir = compilerDir;
        TProblemList found;
        compilerFailed = !compiler.Run(fileName, lines, found);
        if (compilerFailed)
            Print(stderr, compiler.Failure());
        MergeCompilerProblems(problems, found);
    }
    const qsizetype errors = std::count_if(problems.cbegin(), problems.cend(), [](const TProblem& p) { return p.IsError(); });
    const qsizetype warnings = problems.size() - errors;

    switch (format) {
    case TFormat::Gcc:
        // The compiler's warnings have no line: "file: warning: message".
        for (const TProblem& p : problems)
            Print(stdout, p.line > 0 ? QStringLiteral("%1:%2:%3: %4: %5").arg(p.file).arg(p.line).arg(p.column).arg(SeverityWord(p), p.message)
                                     : QStringLiteral("%1: %2: %3").arg(p.file, SeverityWord(p), p.message));
        break;
    case TFormat::Text:
        for (const TProblem& p : problems) {
            const QString severity = p.IsError() ? QStringLiteral("Error") : QStringLiteral("Warning");
            Print(stdout, p.line > 0 ? QStringLiteral("%1 on line %2, column %3 of %4: %5").arg(severity).arg(p.line).arg(p.column).arg(p.file, p.message)
                                     : QStringLiteral("%1 in %2: %3").arg(severity, p.file, p.message));
        }
        Print(stdout, QStringLiteral("%1: %2, %3.").arg(fileName, Count(errors, "error", "errors"), Count(warnings, "warning", "warnings")));
        break;
    case TFormat::Json: {
        QJsonArray list;
        for (const TProblem& p : problems)
            list.append(QJsonObject{{QStringLiteral("file"), p.file},
                                    {QStringLiteral("line"), p.line},
                                    {QStringLiteral("column"), p.column},
                                    {QStringLiteral("endColumn"), p.endColumn},
                                    {QStringLiteral("severity"), SeverityWord(p)},
                                    {QStringLiteral("message"), p.message}});
        QJsonObject result{{QStringLiteral("file"), fileName},
                           {QStringLiteral("errors"), int(errors)},
                           {QStringLiteral("warnings"), int(warnings)},
                           {QStringLiteral("problems"), list},
                           {QStringLiteral("catalogueComplete"), catalogue.IsComplete()}};
        if (!catalogue.IsComplete())
            result.insert(QStringLiteral("catalogueMissing"), catalogue.missingReason);
        std::fputs(QJsonDocument(result).toJson(QJsonDocument::Indented).constData(), stdout);
        std::fflush(stdout);
        break;
    }
    }
    if (errors > 0)
        return TCompileResult::CompileFailed;
    return compilerFailed ? TCompileResult::CompilerUnavailable : TCompileResult::Succeeded;
}
