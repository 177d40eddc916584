/* A library that uses the kernel's events and semaphores the way the compiler and its LZMA
   compressor do, for the compiler host's test of its in-process objects. Built with NO_RUNTIME it
   has no C runtime, whose start-up imports GetProcAddress, so it imports nothing but the kernel's
   objects; built with SHARED it can also share its handles (DuplicateHandle), and built with LOOKUP
   it looks functions up at run time, either of which gives it objects backed by kernel objects;
   built with FOREIGN it also imports a wait that the host does not serve, which must leave it
   alone; linked with an import library that names kernelbase.dll for WaitForSingleObject, its wait
   comes from where no hook reaches, which must leave it alone too. */
#include <windows.h>

#define PROBE __declspec(dllexport)

PROBE HANDLE probe_event(BOOL manualReset, BOOL initialState) { return CreateEventA(NULL, manualReset, initialState, NULL); }
PROBE HANDLE probe_named_event(const char* name) { return CreateEventA(NULL, TRUE, FALSE, name); }
PROBE HANDLE probe_semaphore(LONG initial, LONG maximum) { return CreateSemaphoreA(NULL, initial, maximum, NULL); }
PROBE BOOL probe_set(HANDLE event) { return SetEvent(event); }
PROBE BOOL probe_reset(HANDLE event) { return ResetEvent(event); }
PROBE BOOL probe_release(HANDLE semaphore, LONG count, LONG* previous) { return ReleaseSemaphore(semaphore, count, previous); }
PROBE DWORD probe_wait(HANDLE object, DWORD milliseconds) { return WaitForSingleObject(object, milliseconds); }
PROBE BOOL probe_close(HANDLE object) { return CloseHandle(object); }
PROBE DWORD probe_wait_any(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds)
{
    return WaitForMultipleObjects(count, handles, waitAll, milliseconds);
}
#ifdef SHARED
PROBE HANDLE probe_duplicate(HANDLE object)
{
    HANDLE copy = NULL;
    return DuplicateHandle(GetCurrentProcess(), object, GetCurrentProcess(), &copy, 0, FALSE, DUPLICATE_SAME_ACCESS) ? copy : NULL;
}
#endif
#ifdef FOREIGN
PROBE DWORD probe_wait_alertable(HANDLE object) { return WaitForSingleObjectEx(object, 0, TRUE); }
#endif
#ifdef LOOKUP
/* name: a function's name, or its ordinal as MAKEINTRESOURCEA gives it. */
PROBE FARPROC probe_lookup(const char* dll, const char* name) { return GetProcAddress(GetModuleHandleA(dll), name); }
#endif
#ifdef NO_RUNTIME
BOOL WINAPI DllMainCRTStartup(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    (void)instance;
    (void)reason;
    (void)reserved;
    return TRUE;
}
#endif
