#pragma once

#include <QString>

class TInnoScript;

// The setup program a compile of the script writes, as a host path: [Setup]'s OutputDir (default
// "Output") and OutputBaseFilename (default "mysetup") + ".exe", a relative folder taken from
// SourceDir or else the script's own folder. Empty when the preprocessor or a constant decides a
// part of it, or the script has no file yet: then it cannot be known before the compiler says.
QString SetupOutputFile(const TInnoScript& script);
