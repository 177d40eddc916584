#pragma once

#include <QString>

class TInnoScript;

// Adds the clipboard lines that are entries of the page's section (key such as "[files]"), each
// section's entries in one insertion.
void PasteFromClipboard(TInnoScript& script, const QString& section, const QString& clipboardText);
