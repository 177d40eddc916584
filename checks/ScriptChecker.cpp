#include "checks/ScriptChecker.h"

#include "checks/IncrementalChecker.h"
#include "model/ScriptLines.h"
#include "platform/CorvaneError.h"
#include "platform/TextFileCodec.h"

TScriptChecker::TScriptChecker(const TLanguageCatalogue& catalogue, QString compilerDir)
    : FCatalogue(catalogue), FCompilerDir(std::move(compilerDir))
{
}

TProblemList TScriptChecker::Check(const QStringList& lines, const QString& fileName) const
{
    TIncrementalChecker checker(FCatalogue, fileName, FCompilerDir);
    checker.SetLines(lines);
    return checker.Problems();
}

TProblemList TScriptChecker::CheckFile(const QString& fileName) const
{
    QString text;
    try {
        text = platform::ReadTextFile(fileName);
    } catch (const ECorvaneError& e) {
        TProblem problem;
        problem.file = fileName;
        problem.message = e.message();
        return {problem};
    }
    return Check(TScriptLines::splitText(text), fileName);
}
