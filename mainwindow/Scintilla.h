#pragma once

// The editor widget's header lives in widgets/; the [Code] editor link and the editor line helpers
// still include it by this name.
#include "widgets/Scintilla.h"
