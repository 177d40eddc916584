#pragma once

class TInnoScript;

// Older versions of the program kept a script's log settings in an "[_Corvane]" section. When a
// script has that section and no "[Corvane_Settings]" section, this writes the log file and its
// append switch into a new "[Corvane_Settings]" section at the end of the text ("[_Corvane]"
// stays). Returns whether it did, so that the window can say so.
bool ImportLegacySettings(TInnoScript& script);
