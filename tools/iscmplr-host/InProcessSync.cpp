#include "InProcessSync.h"

#include <cstring>
#include <unordered_set>

namespace {

// An event or a semaphore that lives in this process only. Under Wine every wait on or signal of
// a kernel object is a round trip to the Wine server; these wait on a condition variable, which
// Wine serves without it, and cost nothing when the object is already signalled.
struct SyncObject {
    SRWLOCK lock = SRWLOCK_INIT;
    CONDITION_VARIABLE changed = CONDITION_VARIABLE_INIT;
    bool isEvent = false;
    bool manualReset = false;
    LONG count = 0; // an event: 1 when set
    LONG maximum = 1;
};

SRWLOCK gObjectsLock = SRWLOCK_INIT;
std::unordered_set<HANDLE>* gObjects = new std::unordered_set<HANDLE>; // never freed: threads may outlive main

SyncObject* Find(HANDLE handle)
{
    AcquireSRWLockShared(&gObjectsLock);
    const bool ours = gObjects->count(handle) != 0;
    ReleaseSRWLockShared(&gObjectsLock);
    return ours ? static_cast<SyncObject*>(handle) : nullptr;
}

HANDLE Register(SyncObject* object)
{
    AcquireSRWLockExclusive(&gObjectsLock);
    gObjects->insert(object);
    ReleaseSRWLockExclusive(&gObjectsLock);
    return object;
}

// A named or inheritable object may be meant for another process: those stay the kernel's.
bool KernelOnly(LPSECURITY_ATTRIBUTES attributes, const void* name)
{
    return name || (attributes && attributes->bInheritHandle);
}

HANDLE NewEvent(BOOL manualReset, BOOL initialState)
{
    auto* object = new SyncObject;
    object->isEvent = true;
    object->manualReset = manualReset != FALSE;
    object->count = initialState ? 1 : 0;
    return Register(object);
}

HANDLE NewSemaphore(LONG initial, LONG maximum)
{
    auto* object = new SyncObject;
    object->count = initial;
    object->maximum = maximum;
    return Register(object);
}

HANDLE WINAPI CreateEventAHook(LPSECURITY_ATTRIBUTES attributes, BOOL manualReset, BOOL initialState, LPCSTR name)
{
    if (KernelOnly(attributes, name))
        return CreateEventA(attributes, manualReset, initialState, name);
    return NewEvent(manualReset, initialState);
}

HANDLE WINAPI CreateEventWHook(LPSECURITY_ATTRIBUTES attributes, BOOL manualReset, BOOL initialState, LPCWSTR name)
{
    if (KernelOnly(attributes, name))
        return CreateEventW(attributes, manualReset, initialState, name);
    return NewEvent(manualReset, initialState);
}

// The kernel reports bad counts; so do these, through it.
bool BadCounts(LONG initial, LONG maximum)
{
    return maximum <= 0 || initial < 0 || initial > maximum;
}

HANDLE WINAPI CreateSemaphoreAHook(LPSECURITY_ATTRIBUTES attributes, LONG initial, LONG maximum, LPCSTR name)
{
    if (KernelOnly(attributes, name) || BadCounts(initial, maximum))
        return CreateSemaphoreA(attributes, initial, maximum, name);
    return NewSemaphore(initial, maximum);
}

HANDLE WINAPI CreateSemaphoreWHook(LPSECURITY_ATTRIBUTES attributes, LONG initial, LONG maximum, LPCWSTR name)
{
    if (KernelOnly(attributes, name) || BadCounts(initial, maximum))
        return CreateSemaphoreW(attributes, initial, maximum, name);
    return NewSemaphore(initial, maximum);
}

BOOL WINAPI SetEventHook(HANDLE handle)
{
    SyncObject* object = Find(handle);
    if (!object)
        return SetEvent(handle);
    AcquireSRWLockExclusive(&object->lock);
    object->count = 1;
    ReleaseSRWLockExclusive(&object->lock);
    if (object->manualReset)
        WakeAllConditionVariable(&object->changed);
    else
        WakeConditionVariable(&object->changed);
    return TRUE;
}

BOOL WINAPI ResetEventHook(HANDLE handle)
{
    SyncObject* object = Find(handle);
    if (!object)
        return ResetEvent(handle);
    AcquireSRWLockExclusive(&object->lock);
    object->count = 0;
    ReleaseSRWLockExclusive(&object->lock);
    return TRUE;
}

BOOL WINAPI ReleaseSemaphoreHook(HANDLE handle, LONG release, LPLONG previous)
{
    SyncObject* object = Find(handle);
    if (!object)
        return ReleaseSemaphore(handle, release, previous);
    AcquireSRWLockExclusive(&object->lock);
    if (release <= 0 || object->count > object->maximum - release) {
        ReleaseSRWLockExclusive(&object->lock);
        SetLastError(release <= 0 ? ERROR_INVALID_PARAMETER : ERROR_TOO_MANY_POSTS);
        return FALSE;
    }
    if (previous)
        *previous = object->count;
    object->count += release;
    ReleaseSRWLockExclusive(&object->lock);
    if (release == 1)
        WakeConditionVariable(&object->changed);
    else
        WakeAllConditionVariable(&object->changed);
    return TRUE;
}

DWORD WINAPI WaitForSingleObjectHook(HANDLE handle, DWORD milliseconds)
{
    SyncObject* object = Find(handle);
    if (!object)
        return WaitForSingleObject(handle, milliseconds);
    const ULONGLONG start = milliseconds == INFINITE ? 0 : GetTickCount64();
    AcquireSRWLockExclusive(&object->lock);
    while (object->count == 0) {
        DWORD wait = INFINITE;
        if (milliseconds != INFINITE) {
            const ULONGLONG waited = GetTickCount64() - start;
            if (waited >= milliseconds) {
                ReleaseSRWLockExclusive(&object->lock);
                return WAIT_TIMEOUT;
            }
            wait = DWORD(milliseconds - waited);
        }
        SleepConditionVariableSRW(&object->changed, &object->lock, wait, 0);
    }
    if (!object->isEvent || !object->manualReset)
        --object->count;
    ReleaseSRWLockExclusive(&object->lock);
    return WAIT_OBJECT_0;
}

BOOL WINAPI CloseHandleHook(HANDLE handle)
{
    AcquireSRWLockExclusive(&gObjectsLock);
    const bool ours = gObjects->erase(handle) != 0;
    ReleaseSRWLockExclusive(&gObjectsLock);
    if (!ours)
        return CloseHandle(handle);
    delete static_cast<SyncObject*>(handle);
    return TRUE;
}

struct Hook {
    const char* name;
    void* function;
};

const Hook kHooks[] = {
    {"CreateEventA", reinterpret_cast<void*>(&CreateEventAHook)},
    {"CreateEventW", reinterpret_cast<void*>(&CreateEventWHook)},
    {"CreateSemaphoreA", reinterpret_cast<void*>(&CreateSemaphoreAHook)},
    {"CreateSemaphoreW", reinterpret_cast<void*>(&CreateSemaphoreWHook)},
    {"SetEvent", reinterpret_cast<void*>(&SetEventHook)},
    {"ResetEvent", reinterpret_cast<void*>(&ResetEventHook)},
    {"ReleaseSemaphore", reinterpret_cast<void*>(&ReleaseSemaphoreHook)},
    {"WaitForSingleObject", reinterpret_cast<void*>(&WaitForSingleObjectHook)},
    {"CloseHandle", reinterpret_cast<void*>(&CloseHandleHook)},
};

template <typename T>
T* At(HMODULE module, DWORD offset)
{
    return reinterpret_cast<T*>(reinterpret_cast<BYTE*>(module) + offset);
}

// Functions that could be handed one of our handles and are not served here: a module that
// imports any of them keeps the kernel's objects throughout.
bool TakesForeignHandles(const char* name)
{
    if (strstr(name, "Wait") && lstrcmpA(name, "WaitForSingleObject") != 0)
        return true;
    for (const char* other : {"DuplicateHandle", "PulseEvent", "SetHandleInformation", "GetHandleInformation",
                              "CompareObjectHandles", "OpenEventA", "OpenEventW", "OpenSemaphoreA", "OpenSemaphoreW"})
        if (lstrcmpA(name, other) == 0)
            return true;
    return strncmp(name, "Nt", 2) == 0 || strncmp(name, "Zw", 2) == 0;
}

// Calls visit(name, slot) for each import by name of the module; false when some import is by
// ordinal (its name, and so what it does, is unknown) or the module has no readable headers.
template <typename Visit>
bool ForEachImport(HMODULE module, Visit visit)
{
    const auto* dos = At<IMAGE_DOS_HEADER>(module, 0);
    if (dos->e_magic != IMAGE_DOS_SIGNATURE)
        return false;
    const auto* nt = At<IMAGE_NT_HEADERS>(module, DWORD(dos->e_lfanew));
    if (nt->Signature != IMAGE_NT_SIGNATURE)
        return false;
    const IMAGE_DATA_DIRECTORY& directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (directory.VirtualAddress == 0)
        return true;
    for (auto* import = At<IMAGE_IMPORT_DESCRIPTOR>(module, directory.VirtualAddress); import->Name; ++import) {
        if (!import->OriginalFirstThunk)
            return false; // no names to go by
        auto* names = At<IMAGE_THUNK_DATA>(module, import->OriginalFirstThunk);
        auto* slots = At<IMAGE_THUNK_DATA>(module, import->FirstThunk);
        for (; names->u1.AddressOfData; ++names, ++slots) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
                return false;
            const auto* byName = At<IMAGE_IMPORT_BY_NAME>(module, DWORD(names->u1.AddressOfData));
            visit(At<char>(module, import->Name), reinterpret_cast<const char*>(byName->Name), slots);
        }
    }
    return true;
}

} // namespace

int UseInProcessSync(HMODULE module)
{
    bool foreign = false;
    if (!ForEachImport(module, [&](const char*, const char* name, IMAGE_THUNK_DATA*) { foreign |= TakesForeignHandles(name); })
        || foreign)
        return 0;
    int replaced = 0;
    ForEachImport(module, [&](const char* dll, const char* name, IMAGE_THUNK_DATA* slot) {
        if (lstrcmpiA(dll, "kernel32.dll") != 0)
            return;
        for (const Hook& hook : kHooks) {
            if (lstrcmpA(name, hook.name) != 0)
                continue;
            DWORD protection = 0;
            if (VirtualProtect(&slot->u1.Function, sizeof slot->u1.Function, PAGE_READWRITE, &protection)) {
                slot->u1.Function = reinterpret_cast<ULONG_PTR>(hook.function);
                VirtualProtect(&slot->u1.Function, sizeof slot->u1.Function, protection, &protection);
                ++replaced;
            }
        }
    });
    return replaced;
}
