#include "compile/CompileAction.h"

#include "model/InnoScript.h"

TCompileAction TCompileAction::From(const TInnoScriptBaseCompileAction& entry, TInnoScript& script)
{
    TCompileAction action;
    action.name = entry.Name();
    action.program = script.ParseStrConstants(entry.Name());
    action.parameters = RewriteActionParameters(script.ParseStrConstants(entry.Parameters()));
    action.runMinimized = entry.Flags().toLower().contains(QLatin1String("runminimized"));
    action.abortOnError = entry.HasDelimitedProperty(QStringLiteral("Flags"), QStringLiteral("AbortOnError"));
    action.cmdPrompt = entry.HasDelimitedProperty(QStringLiteral("Flags"), QStringLiteral("CmdPrompt"));
    return action;
}

QString RewriteActionParameters(QString parameters)
{
    parameters.replace(QLatin1String("\"\""), QLatin1String("'"));
    parameters.remove(QLatin1Char('"'));
    parameters.replace(QLatin1Char('\''), QLatin1Char('"'));
    return parameters;
}
