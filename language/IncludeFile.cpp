/*
 * Finds the file an #include argument names, choosing folders the way the preprocessor does
 * without evaluating any expression. FormOf sorts the trimmed argument into a quoted literal, an
 * angle-bracket name or an expression and extracts the path. FindIncludeFile then picks the
 * folders to try from that form and from the path's leading "compiler:" or relative step. FileIn
 * turns each candidate from a script-style path into a host path, matches it on disk ignoring
 * letter case, and keeps it only when it is a regular file.
 */
#include "language/IncludeFile.h"

#include "platform/WindowsPaths.h"

#include <QDir>
#include <QFileInfo>

namespace {

enum class TIncludeForm { Literal, Angle, Expression };

// The path an argument writes and how it is written.
TIncludeForm FormOf(const QString& argument, QString& path)
{
    // Fewer than two characters cannot hold both delimiters, so a lone quote counts as an
    // expression.
    if (argument.size() < 2)
        return TIncludeForm::Expression;
    const QChar open = argument.front();
    const QChar close = argument.back();
    const bool quoted = (open == QLatin1Char('"') || open == QLatin1Char('\'')) && close == open;
    if (!quoted && !(open == QLatin1Char('<') && close == QLatin1Char('>')))
        return TIncludeForm::Expression;
    // "a.iss" gives the path a.iss; for "a" + "b" the inner text a" + "b still holds the quote and
    // is treated as an expression.
    path = argument.mid(1, argument.size() - 2);
    // A second literal joined to the first ("a" + "b"), or a value put in, is computed.
    if (path.contains(close) || path.contains(QLatin1String("{#")))
        return TIncludeForm::Expression;
    return quoted ? TIncludeForm::Literal : TIncludeForm::Angle;
}

bool StartsWithStep(const QString& path)
{
    // Only a step at the very start counts; "sub\..\a.iss" does not.
    for (const QLatin1String step : {QLatin1String(".\\"), QLatin1String("./"), QLatin1String("..\\"), QLatin1String("../")})
        if (path.startsWith(step))
            return true;
    return false;
}

QString FileIn(const QString& path, const QString& folder)
{
    // With no folder, only a path carrying a drive letter or an absolute path can be looked up.
    if (folder.isEmpty() && !platform::HasDriveLetter(path) && !QDir::isAbsolutePath(path))
        return {};
    const QString host = platform::HostPathFromWindows(path, folder);
    if (host.isEmpty())
        return {};
    const QString found = platform::FindPathIgnoringCase(QDir::cleanPath(host));
    // The result is absolute and in the disk's letter case; a folder or a missing match gives an
    // empty string.
    return !found.isEmpty() && QFileInfo(found).isFile() ? QFileInfo(found).absoluteFilePath() : QString();
}

} // namespace

QString IncludeArgumentOfLine(QStringView line)
{
    const QStringView t = line.trimmed();
    // "#include" is 8 characters, so index 8 must be white space: "#includex" and a bare
    // "#include" both give a null string.
    if (!t.startsWith(QLatin1String("#include"), Qt::CaseInsensitive) || t.size() <= 8 || !t.at(8).isSpace())
        return {};
    return t.mid(9).trimmed().toString();
}

QString FindIncludeFile(const QString& argument, const TIncludeSearch& search)
{
    QString path;
    const TIncludeForm form = FormOf(argument.trimmed(), path);
    if (form == TIncludeForm::Expression || path.trimmed().isEmpty())
        return {};
    // "compiler:" overrides the form, so quoted and angle arguments alike go only to the compiler
    // folder.
    if (path.startsWith(QLatin1String("compiler:"), Qt::CaseInsensitive))
        return FindScriptFile(path, QString(), search.compilerDir);
    // value(0) gives the nearest folder, or an empty string when the list is empty.
    if (StartsWithStep(path))
        return FileIn(path, search.folders.value(0));
    if (form == TIncludeForm::Literal) {
        for (const QString& folder : search.folders)
            if (const QString found = FileIn(path, folder); !found.isEmpty())
                return found;
    }
    // Angle names, and literals not found in any folder, end here; with no compiler folder only
    // drive or absolute paths can match.
    return search.compilerDir.isEmpty() ? FileIn(path, QString()) : FileIn(path, search.compilerDir);
}

QString FindScriptFile(const QString& path, const QString& folder, const QString& compilerDir)
{
    if (!path.startsWith(QLatin1String("compiler:"), Qt::CaseInsensitive))
        return FileIn(path, folder);
    // mid(9) drops the nine-character "compiler:" prefix; with no compiler folder nothing is
    // found.
    return compilerDir.isEmpty() ? QString() : FileIn(path.mid(9), compilerDir);
}
