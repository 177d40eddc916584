#pragma once

#include <QString>
#include <QStringList>

// Where the preprocessor looks for the file of an #include: the folders of the file that holds
// the #include line and of the files that included it in turn, nearest first and the script's
// last, then the compiler folder (its include path unless a #pragma changes it).
struct TIncludeSearch {
    QStringList folders; // host folders, nearest first
    QString compilerDir;
};

// The argument of an #include line (the text after the directive, trimmed); a null string when
// the line is no #include line.
QString IncludeArgumentOfLine(QStringView line);

// The existing host file an #include argument names, found as the preprocessor finds it, in the
// letter case it has on the disk; empty when there is none. The argument is written as in the
// script: a string literal ("a.iss" or 'a.iss') is looked for in each of the folders, then in the
// compiler folder; a name in angle brackets (<a.iss>) in the compiler folder only; a path that
// starts with ".\" or "..\" beside the file that holds the #include only, and one that starts with
// "compiler:" in the compiler folder only. Windows and so the compiler under Wine ignore letter
// case in file names, so a name whose case differs from the disk's still finds its file.
// Anything else is an expression the preprocessor computes ({#...} inside a literal is one as
// well): it is not evaluated here, and finds nothing.
QString FindIncludeFile(const QString& argument, const TIncludeSearch& search);

// The existing host file a path names as a script writes it (backslashes, a drive, "compiler:"
// for a file of the compiler folder), relative to `folder`, in the letter case it has on the
// disk; empty when there is none.
QString FindScriptFile(const QString& path, const QString& folder, const QString& compilerDir);
