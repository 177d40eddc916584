#pragma once

#include "catalogue/LanguageCatalogue.h"
#include "checks/Problem.h"

#include <QString>
#include <QStringList>

// The checks a script gets without the compiler, from the catalogue and the script itself: unknown
// sections, directives, parameters, flags and constants; a directive set twice; obsolete
// directives and renamed constants; references to components, tasks, types, languages, custom
// messages and [Code] functions that are not defined; [Files] sources missing on disk.
// It never reports what it cannot be sure of: lines inside or made by preprocessor code it does
// not evaluate ("#if" blocks, "{#...}", "#sub" bodies, what follows an #include it cannot read)
// are left alone, and a reference is checked only when every definition could be read. #include
// files that can be read are checked too, their problems naming their own file.
class TScriptChecker {
public:
    // compilerDir: the compiler folder, for "compiler:" paths (language files, sources).
    explicit TScriptChecker(const TLanguageCatalogue& catalogue, QString compilerDir = {});

    // The script's lines as the document holds them; fileName names the script in the problems
    // and is where relative paths start (an unnamed script gets no file checks).
    TProblemList Check(const QStringList& lines, const QString& fileName) const;
    // Reads the script file itself; an unreadable file gives one error.
    TProblemList CheckFile(const QString& fileName) const;

private:
    const TLanguageCatalogue& FCatalogue;
    QString FCompilerDir;
};
