#pragma once

#include "model/ScriptText.h"

#include <QString>
#include <functional>

class TScriptLines;

// Appends the body lines of every occurrence of the section (header with brackets, matched by
// prefix without regard to case) to target. Returns the 0-based index of its first header, or -1.
int CollectSection(const QString& section, const TScriptLines& lines, TCollectedLines& target);
// The same walk without copying: calls visit(index, line) for each body line, 0-based index.
int ForEachSectionLine(const QString& section, const TScriptLines& lines,
                       const std::function<void(int, const QString&)>& visit);
