#include "model/ScriptValueWatch.h"

#include "model/InnoScript.h"

TScriptValueWatch::TScriptValueWatch(TInnoScript& script, QString name, QObject* parent)
    : QObject(parent)
    , FScript(script)
    , FName(std::move(name))
{
    connect(&script, &TInnoScript::OnContentsChange, this, &TScriptValueWatch::ContentsChanged);
}

QString TScriptValueWatch::Value()
{
    if (FStale) {
        FLine = FScript.IndexOfScriptValue(FName);
        FValue = FScript.GetScriptValue(FName);
        FStale = false;
    }
    return FValue;
}

void TScriptValueWatch::ContentsChanged(int first, int removed, int added)
{
    if (FStale)
        return;
    if (FLine >= first && FLine < first + removed) {
        FStale = true;
        return;
    }
    if (FLine >= first + removed)
        FLine += added - removed;
    for (int i = first; i < first + added; ++i) {
        if (IsNameValueLine(FScript.Script().at(i), FName)) {
            FStale = true;
            return;
        }
    }
}
