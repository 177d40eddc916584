#pragma once

#include <windows.h>

// Points the module's imports of the kernel's events and semaphores (creating, setting, releasing,
// waiting, closing) at objects served inside this process. Named or inheritable objects, and
// handles that are not ours, go to the kernel as before. A module that can share handles
// (DuplicateHandle, SetHandleInformation, CreateProcess) gets objects backed by a kernel object,
// which takes over the moment a handle is shared; a module that imports any other function that
// could be handed such a handle (another kind of wait, OpenEvent ...) is left alone. Returns how
// many imports were replaced.
int UseInProcessSync(HMODULE module);
