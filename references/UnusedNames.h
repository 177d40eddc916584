#pragma once

#include "checks/Problem.h"
#include "references/ReferenceIndex.h"

// A hint for each name the index knows a definition of and no use: tasks, components (a child
// "main\help" uses its parent "main"), custom messages, [Code] routines, global variables and
// constants, #defines. Types and languages are offered to the user by Setup itself, and the event
// routines Setup calls by their names, so they count as used. Each hint names its file as the
// index does (empty for the script).
TProblemList UnusedNameHints(const TReferenceIndex& index);
