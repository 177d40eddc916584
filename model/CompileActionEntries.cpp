/*
 * Recognises a compile-action line by its holding a "name:" parameter.
 */
#include "model/CompileActionEntries.h"

bool TInnoScriptBaseCompileAction::IsEntryLine(const QString& line)
{
    return HasParameterKeys(line, {"name:"});
}
