#pragma once

#include <QString>
#include <functional>

// Opens a file as the desktop would, without waiting: a Windows program starts (under Wine on
// Linux), any other file opens in the program the desktop associates with it. False when
// nothing could be started.
bool ShellOpen(const QString& file);

// Tests install a recorder in place of the real opening; an empty function puts it back.
using TShellOpener = std::function<bool(const QString& file)>;
void SetShellOpener(TShellOpener opener);
