/*
 * Moves a script's log settings from its "[_Corvane]" section into "[Corvane_Settings]", reading
 * the whole text as an INI document.
 */
#include "model/LegacySettings.h"

#include "model/InnoScript.h"
#include "model/ScriptText.h"
#include "platform/IniDocument.h"

bool ImportLegacySettings(TInnoScript& script)
{
    // A second call returns false, since the new section then exists.
    if (!script.SectionExists(QStringLiteral("[_Corvane]")) || script.SectionExists(QStringLiteral("[Corvane_Settings]")))
        return false;
    const TIniDocument ini = TIniDocument::FromText(script.Text());
    const QString logFile = ini.Value(QStringLiteral("_Corvane"), QStringLiteral("LogFile"));
    const bool append = ini.ReadBool(QStringLiteral("_Corvane"), QStringLiteral("LogFileAppend"), true);
    QStringList lines;
    SetNameValue(lines, QStringLiteral("LogFile"), logFile);
    // The new switch is the inverse of the old one: a missing LogFileAppend counts as true and
    // gives LogFileOverwrite=false.
    lines.append(QLatin1String("LogFileOverwrite=") + (append ? QLatin1String("false") : QLatin1String("true")));
    script.ReplaceSection(QStringLiteral("[Corvane_Settings]"), lines);
    return true;
}
