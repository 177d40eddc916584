#include "compile/SetupOutputFile.h"

#include "model/InnoScript.h"
#include "platform/WindowsPaths.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The value of the section's last line setting name ("Name = value", quotes around it taken off);
// the default when there is none.
QString directive(const QStringList& lines, const QString& name, const QString& defaultValue)
{
    QString value = defaultValue;
    for (const QString& line : lines) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq > 0 && QStringView(line).left(eq).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            value = line.mid(eq + 1).trimmed();
    }
    if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
        value = value.mid(1, value.size() - 2);
    return value;
}

// A value only the compiler can work out: preprocessor output, constants, "userdocs:" folders.
bool decidedByCompiler(const QString& value)
{
    return value.contains(QLatin1Char('{')) || value.contains(QLatin1Char('#'))
           || (value.contains(QLatin1Char(':')) && !platform::HasDriveLetter(value));
}

} // namespace

QString SetupOutputFile(const TInnoScript& script)
{
    if (script.Filename().isEmpty())
        return {};
    QStringList setup;
    script.SectionStrings(QStringLiteral("[Setup]"), setup);
    const QString sourceDir = directive(setup, QStringLiteral("SourceDir"), QString());
    const QString outputDir = directive(setup, QStringLiteral("OutputDir"), QStringLiteral("Output"));
    const QString baseName = directive(setup, QStringLiteral("OutputBaseFilename"), QStringLiteral("mysetup"));
    for (const QString& value : {sourceDir, outputDir, baseName})
        if (decidedByCompiler(value))
            return {};
    if (baseName.isEmpty() || baseName.contains(QLatin1Char('\\')) || baseName.contains(QLatin1Char('/')))
        return {};
    const QString scriptDir = QFileInfo(script.Filename()).absolutePath();
    const QString base = sourceDir.isEmpty() ? scriptDir : platform::HostPathFromWindows(sourceDir, scriptDir);
    const QString folder = base.isEmpty() ? QString() : platform::HostPathFromWindows(outputDir, base);
    if (folder.isEmpty())
        return {};
    return QDir::cleanPath(folder + QLatin1Char('/') + baseName + QStringLiteral(".exe"));
}
