#include "model/ActionEntries.h"

bool TInnoScriptBaseDeleteAction::IsEntryLine(const QString& line)
{
    return HasParameterKeys(line, {"name:", "type:"});
}

bool TInnoScriptBaseRunAction::IsEntryLine(const QString& line)
{
    return HasParameterKeys(line, {"filename:"});
}
