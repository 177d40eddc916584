#include "model/SetupEntries.h"

bool TInnoScriptType::IsEntryLine(const QString& line)
{
    return HasParameterKeys(line, {"name:"});
}

bool TInnoScriptComponent::IsEntryLine(const QString& line)
{
    return HasParameterKeys(line, {"name:"});
}

bool TInnoScriptTask::IsEntryLine(const QString& line)
{
    return HasParameterKeys(line, {"name:"});
}

bool TInnoScriptLanguage::IsEntryLine(const QString& line)
{
    return HasParameterKeys(line, {"messagesfile:"});
}

void TInnoScriptLanguages::PopulateNames(QStringList& strings)
{
    Refresh();
    strings.clear();
    for (int i = 0; i < Count(); ++i)
        strings.append(Items(i)->Name());
}
