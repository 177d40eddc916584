#pragma once

#include <QString>

// Writes a synthetic script of about the given number of lines: half of them [Files] entries,
// the rest spread over the other entry sections, [Setup] and a [Code] section.
QString GenerateScriptFile(const QString& folder, int lines);
// The synthetic script of that many lines, written once per process into a temporary folder.
const QString& SyntheticScript(int lines);
// That temporary folder, for other files a benchmark writes.
QString SyntheticScriptFolder();
