#pragma once

#include <windows.h>

// Points the module's imports of the kernel's events and semaphores (CreateEventA,
// CreateSemaphoreA, SetEvent, ResetEvent, ReleaseSemaphore, WaitForSingleObject, CloseHandle) at
// objects that live in this process. Named or inheritable objects, and handles that are not ours,
// go to the kernel as before. A module that imports any other function that could be handed such a
// handle (another wait, DuplicateHandle ...) is left alone. Returns how many imports were replaced.
int UseInProcessSync(HMODULE module);
