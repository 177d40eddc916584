#pragma once

#include <QString>

// Writes a synthetic script of about the given number of lines: half of them [Files] entries,
// the rest spread over the other entry sections, [Setup] and a [Code] section.
QString GenerateScriptFile(const QString& folder, int lines);
