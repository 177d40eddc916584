#pragma once

#include <windows.h>

// Points the module's imports of the kernel's events and semaphores (creating, setting, releasing,
// waiting, closing) at objects served inside this process. Named or inheritable objects, and
// handles that are not ours, go to the kernel as before. A module that can share handles
// (DuplicateHandle, SetHandleInformation, CreateProcess) gets objects backed by a kernel object,
// which takes over the moment a handle is shared; a module that imports any other function that
// could be handed such a handle (another kind of wait, OpenEvent ...) is left alone, and so is one
// whose imports cannot all be read (by ordinal, without names) or that takes any of these
// functions from another library (kernelbase.dll, an API set), where no hook would reach it; the
// delay-loaded imports count too. A module that looks functions up (GetProcAddress) is answered
// with the served ones for these, by whatever name, ordinal or library it finds them, and gets
// objects backed by kernel objects: should it look up a function that could be handed our handles,
// every such object is the kernel's from then on (said on standard error). Returns how many imports
// were replaced.
int UseInProcessSync(HMODULE module);

// Whether the in-process objects are worth using here: only under Wine, where each kernel wait
// is a round trip to the Wine server (on Windows they save nothing), and not when the environment
// variable CORVANE_IN_PROCESS_SYNC is "0", "off", "no" or "false" (Corvane sets it from its
// preference). why: what decided, for the host's diagnostics.
bool InProcessSyncWanted(const char** why);
