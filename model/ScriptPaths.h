#pragma once

#include <QString>

class TInnoScript;

// A file picked on this machine (browsed, dropped, inserted) as the script names it: relative to
// the script's folder when it lies under that folder, unless the script turns relative paths off
// ("UseRelativePaths=false"); otherwise the Windows path the compiler under Wine sees, which is
// also the form for an unsaved script.
QString PathForScript(const TInnoScript& script, const QString& hostPath);
