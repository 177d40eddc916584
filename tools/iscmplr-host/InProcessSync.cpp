#include "InProcessSync.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>

namespace {

// An event or a semaphore served inside this process. Under Wine every wait on or signal of a
// kernel object is a round trip to the Wine server; these wait on a condition variable, which Wine
// serves without it, and cost nothing when the object is already signalled.
struct SyncObject {
    bool isEvent = false;
    bool manualReset = false;
    LONG count = 0; // an event: 1 when set
    LONG maximum = 1;
    // For a module that may hand its handles to other processes or to the kernel's own functions:
    // the kernel object whose handle stands for this one. From the moment the handle is shared
    // (duplicated, made inheritable) the kernel object holds the state and serves every call.
    HANDLE kernel = nullptr;
    bool promoted = false;
};

// One lock and one condition for every object: few threads wait at once, and a wait on several
// objects needs nothing more.
SRWLOCK gLock = SRWLOCK_INIT;
CONDITION_VARIABLE gChanged = CONDITION_VARIABLE_INIT;
// Never freed: the library's threads may outlive main().
auto* gObjects = new std::unordered_map<HANDLE, SyncObject*>;

// Set once a served module has looked up, at run time, a function that could be handed one of our
// handles: every object that a kernel object stands for is the kernel's from then on. Under gLock.
bool gHandedToTheKernel = false;

// How often a wait that also names kernel objects (a thread, a timer) or messages looks at them.
constexpr DWORD kPollMs = 10;

class Locked {
public:
    Locked() { AcquireSRWLockExclusive(&gLock); }
    ~Locked() { ReleaseSRWLockExclusive(&gLock); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;
};

SyncObject* FindLocked(HANDLE handle)
{
    const auto found = gObjects->find(handle);
    return found == gObjects->end() ? nullptr : found->second;
}

// The object served here, or nullptr when the kernel serves the handle.
SyncObject* ServedLocked(HANDLE handle)
{
    SyncObject* object = FindLocked(handle);
    return object && !object->promoted ? object : nullptr;
}

// What to hand the kernel for a handle.
HANDLE KernelLocked(HANDLE handle)
{
    const SyncObject* object = FindLocked(handle);
    return object && object->kernel ? object->kernel : handle;
}

// Hands the state to the kernel object; false for an object without one.
bool PromoteLocked(SyncObject* object)
{
    if (object->promoted)
        return true;
    if (!object->kernel)
        return false;
    if (object->count > 0) {
        if (object->isEvent)
            SetEvent(object->kernel);
        else
            ReleaseSemaphore(object->kernel, object->count, nullptr);
    }
    object->promoted = true;
    return true;
}

HANDLE NewObject(bool isEvent, bool manualReset, LONG count, LONG maximum, bool shareable)
{
    auto* object = new SyncObject;
    object->isEvent = isEvent;
    object->manualReset = manualReset;
    object->count = count;
    object->maximum = maximum;
    HANDLE handle = object;
    if (shareable) {
        object->kernel = isEvent ? CreateEventW(nullptr, manualReset, FALSE, nullptr)
                                 : CreateSemaphoreW(nullptr, 0, maximum, nullptr);
        if (!object->kernel) {
            delete object;
            return nullptr; // the kernel's error stays
        }
        handle = object->kernel;
    }
    const Locked lock;
    if (gHandedToTheKernel)
        PromoteLocked(object);
    (*gObjects)[handle] = object;
    return handle;
}

// A named or inheritable object may be meant for another process: those stay the kernel's.
bool KernelOnly(LPSECURITY_ATTRIBUTES attributes, const void* name)
{
    return name || (attributes && attributes->bInheritHandle);
}

// Counts the kernel refuses are refused by it, with its error.
bool BadCounts(LONG initial, LONG maximum)
{
    return maximum <= 0 || initial < 0 || initial > maximum;
}

template <bool Shareable>
HANDLE WINAPI CreateEventAHook(LPSECURITY_ATTRIBUTES attributes, BOOL manualReset, BOOL initialState, LPCSTR name)
{
    if (KernelOnly(attributes, name))
        return CreateEventA(attributes, manualReset, initialState, name);
    return NewObject(true, manualReset, initialState ? 1 : 0, 1, Shareable);
}

template <bool Shareable>
HANDLE WINAPI CreateEventWHook(LPSECURITY_ATTRIBUTES attributes, BOOL manualReset, BOOL initialState, LPCWSTR name)
{
    if (KernelOnly(attributes, name))
        return CreateEventW(attributes, manualReset, initialState, name);
    return NewObject(true, manualReset, initialState ? 1 : 0, 1, Shareable);
}

template <bool Shareable>
HANDLE WINAPI CreateSemaphoreAHook(LPSECURITY_ATTRIBUTES attributes, LONG initial, LONG maximum, LPCSTR name)
{
    if (KernelOnly(attributes, name) || BadCounts(initial, maximum))
        return CreateSemaphoreA(attributes, initial, maximum, name);
    return NewObject(false, false, initial, maximum, Shareable);
}

template <bool Shareable>
HANDLE WINAPI CreateSemaphoreWHook(LPSECURITY_ATTRIBUTES attributes, LONG initial, LONG maximum, LPCWSTR name)
{
    if (KernelOnly(attributes, name) || BadCounts(initial, maximum))
        return CreateSemaphoreW(attributes, initial, maximum, name);
    return NewObject(false, false, initial, maximum, Shareable);
}

// Sets (1) or resets (0) an event of ours; the kernel's function serves any other handle.
BOOL ChangeEvent(HANDLE handle, LONG state, BOOL(WINAPI* kernelFunction)(HANDLE))
{
    {
        const Locked lock;
        SyncObject* object = ServedLocked(handle);
        if (!object) {
            handle = KernelLocked(handle);
        } else if (!object->isEvent) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        } else {
            object->count = state;
            handle = nullptr;
        }
    }
    if (handle)
        return kernelFunction(handle);
    if (state)
        WakeAllConditionVariable(&gChanged);
    return TRUE;
}

BOOL WINAPI SetEventHook(HANDLE handle)
{
    return ChangeEvent(handle, 1, &SetEvent);
}

BOOL WINAPI ResetEventHook(HANDLE handle)
{
    return ChangeEvent(handle, 0, &ResetEvent);
}

BOOL WINAPI ReleaseSemaphoreHook(HANDLE handle, LONG release, LPLONG previous)
{
    {
        const Locked lock;
        SyncObject* object = ServedLocked(handle);
        if (!object) {
            handle = KernelLocked(handle);
        } else if (object->isEvent || release <= 0 || object->count > object->maximum - release) {
            SetLastError(object->isEvent ? ERROR_INVALID_HANDLE
                                         : release <= 0 ? ERROR_INVALID_PARAMETER : ERROR_TOO_MANY_POSTS);
            return FALSE;
        } else {
            if (previous)
                *previous = object->count;
            object->count += release;
            handle = nullptr;
        }
    }
    if (handle)
        return ReleaseSemaphore(handle, release, previous);
    WakeAllConditionVariable(&gChanged);
    return TRUE;
}

void ConsumeLocked(SyncObject* object)
{
    if (!object->isEvent || !object->manualReset)
        --object->count;
}

enum class WaitKind { Single, Several, Messages };

// The kernel's wait on kernel handles only.
DWORD KernelWait(WaitKind kind, DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds, DWORD wakeMask)
{
    switch (kind) {
    case WaitKind::Single:
        return WaitForSingleObject(handles[0], milliseconds);
    case WaitKind::Several:
        return WaitForMultipleObjects(count, handles, waitAll, milliseconds);
    case WaitKind::Messages:
        break;
    }
    return MsgWaitForMultipleObjects(count, handles, waitAll, milliseconds, wakeMask);
}

// Every wait: objects served here are waited for on the condition; kernel objects and messages
// among them are looked at every kPollMs, and a wait that names none of ours is the kernel's.
DWORD Wait(WaitKind kind, DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds, DWORD wakeMask)
{
    if (count == 0 || count > MAXIMUM_WAIT_OBJECTS)
        return KernelWait(kind, count, handles, waitAll, milliseconds, wakeMask);
    const ULONGLONG start = GetTickCount64();
    const auto remaining = [&]() -> DWORD {
        if (milliseconds == INFINITE)
            return INFINITE;
        const ULONGLONG waited = GetTickCount64() - start;
        return waited >= milliseconds ? 0 : DWORD(milliseconds - waited);
    };
    HANDLE kernel[MAXIMUM_WAIT_OBJECTS];
    DWORD kernelIndex[MAXIMUM_WAIT_OBJECTS];
    SyncObject* ours[MAXIMUM_WAIT_OBJECTS];
    // Kernel objects are looked at right away only by a wait that does not block; else every kPollMs.
    ULONGLONG lastPoll = start;
    bool polled = false;
    AcquireSRWLockExclusive(&gLock);
    for (;;) {
        DWORD kernelCount = 0;
        DWORD oursCount = 0;
        for (DWORD i = 0; i < count; ++i) {
            ours[i] = ServedLocked(handles[i]);
            if (ours[i]) {
                ++oursCount;
            } else {
                kernelIndex[kernelCount] = i;
                kernel[kernelCount++] = KernelLocked(handles[i]);
            }
        }
        if (oursCount == 0 || (waitAll && kind == WaitKind::Messages)) {
            // Nothing of ours left, or a wait the condition cannot serve: the kernel's own.
            for (DWORD i = 0; i < count; ++i)
                if (ours[i])
                    PromoteLocked(ours[i]);
            for (DWORD i = 0; i < count; ++i)
                kernel[i] = KernelLocked(handles[i]);
            ReleaseSRWLockExclusive(&gLock);
            return KernelWait(kind, count, kernel, waitAll, remaining(), wakeMask);
        }
        const bool polls = kernelCount > 0 || kind == WaitKind::Messages;
        const ULONGLONG now = GetTickCount64();
        const bool pollDue = polls && (milliseconds == 0 ? !polled : now - lastPoll >= kPollMs);
        if (pollDue) {
            lastPoll = now;
            polled = true;
        }
        if (!waitAll) {
            for (DWORD i = 0; i < count; ++i) {
                if (ours[i] && ours[i]->count > 0) {
                    ConsumeLocked(ours[i]);
                    ReleaseSRWLockExclusive(&gLock);
                    return WAIT_OBJECT_0 + i;
                }
            }
            if (polls && pollDue) {
                // Without the lock: a wait that looks at messages may run a window procedure,
                // which may signal one of ours.
                ReleaseSRWLockExclusive(&gLock);
                const DWORD result = KernelWait(kind == WaitKind::Messages ? kind : WaitKind::Several, kernelCount,
                                                kernel, FALSE, 0, wakeMask);
                if (result < WAIT_OBJECT_0 + kernelCount || (result >= WAIT_ABANDONED_0 && result < WAIT_ABANDONED_0 + kernelCount)) {
                    const DWORD base = result >= WAIT_ABANDONED_0 ? WAIT_ABANDONED_0 : WAIT_OBJECT_0;
                    return base + kernelIndex[result - base];
                }
                if (result == WAIT_OBJECT_0 + kernelCount) // a message came
                    return WAIT_OBJECT_0 + count;
                if (result == WAIT_FAILED)
                    return WAIT_FAILED;
                AcquireSRWLockExclusive(&gLock);
                continue; // ours may have been signalled meanwhile
            }
        } else {
            bool all = true;
            for (DWORD i = 0; i < count && all; ++i)
                all = !ours[i] || ours[i]->count > 0;
            if (all && (kernelCount == 0 || (pollDue && WaitForMultipleObjects(kernelCount, kernel, TRUE, 0) == WAIT_OBJECT_0))) {
                for (DWORD i = 0; i < count; ++i)
                    if (ours[i])
                        ConsumeLocked(ours[i]);
                ReleaseSRWLockExclusive(&gLock);
                return WAIT_OBJECT_0;
            }
        }
        DWORD sleep = remaining();
        if (sleep == 0) {
            ReleaseSRWLockExclusive(&gLock);
            return WAIT_TIMEOUT;
        }
        if (polls) {
            const ULONGLONG sincePoll = GetTickCount64() - lastPoll;
            sleep = DWORD(std::min<ULONGLONG>(sleep, sincePoll >= kPollMs ? 1 : kPollMs - sincePoll));
        }
        SleepConditionVariableSRW(&gChanged, &gLock, sleep, 0);
    }
}

DWORD WINAPI WaitForSingleObjectHook(HANDLE handle, DWORD milliseconds)
{
    return Wait(WaitKind::Single, 1, &handle, FALSE, milliseconds, 0);
}

DWORD WINAPI WaitForMultipleObjectsHook(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds)
{
    return Wait(WaitKind::Several, count, handles, waitAll, milliseconds, 0);
}

DWORD WINAPI MsgWaitForMultipleObjectsHook(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds,
                                           DWORD wakeMask)
{
    if (count == 0)
        return MsgWaitForMultipleObjects(count, handles, waitAll, milliseconds, wakeMask);
    return Wait(WaitKind::Messages, count, handles, waitAll, milliseconds, wakeMask);
}

// A handle about to be shared with the kernel's own functions; false when it cannot be.
bool ShareLocked(HANDLE handle)
{
    SyncObject* object = FindLocked(handle);
    return !object || PromoteLocked(object);
}

BOOL WINAPI DuplicateHandleHook(HANDLE sourceProcess, HANDLE source, HANDLE targetProcess, LPHANDLE target,
                                DWORD access, BOOL inherit, DWORD options)
{
    SyncObject* closed = nullptr;
    {
        const Locked lock;
        if (!ShareLocked(source)) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        if ((options & DUPLICATE_CLOSE_SOURCE) && (closed = FindLocked(source)))
            gObjects->erase(source);
    }
    WakeAllConditionVariable(&gChanged); // waiters turn to the kernel object
    const BOOL done = DuplicateHandle(sourceProcess, source, targetProcess, target, access, inherit, options);
    delete closed;
    return done;
}

BOOL WINAPI SetHandleInformationHook(HANDLE handle, DWORD mask, DWORD flags)
{
    {
        const Locked lock;
        if (!ShareLocked(handle)) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
    }
    WakeAllConditionVariable(&gChanged);
    return SetHandleInformation(handle, mask, flags);
}

BOOL WINAPI CloseHandleHook(HANDLE handle)
{
    SyncObject* object = nullptr;
    {
        const Locked lock;
        object = FindLocked(handle);
        if (object)
            gObjects->erase(handle);
    }
    if (!object)
        return CloseHandle(handle);
    const BOOL closed = object->kernel ? CloseHandle(object->kernel) : TRUE;
    delete object;
    return closed;
}

// Run-time lookups of a served module; defined below the table it looks in.
FARPROC WINAPI GetProcAddressHook(HMODULE module, LPCSTR name);

struct Hook {
    const char* dll;
    const char* name;
    void* function; // for a module that keeps its handles to itself
    void* shareable; // for one that may share them; the same when it makes no difference
};

template <typename F>
void* Address(F function)
{
    return reinterpret_cast<void*>(function);
}

const Hook kHooks[] = {
    {"kernel32.dll", "CreateEventA", Address(&CreateEventAHook<false>), Address(&CreateEventAHook<true>)},
    {"kernel32.dll", "CreateEventW", Address(&CreateEventWHook<false>), Address(&CreateEventWHook<true>)},
    {"kernel32.dll", "CreateSemaphoreA", Address(&CreateSemaphoreAHook<false>), Address(&CreateSemaphoreAHook<true>)},
    {"kernel32.dll", "CreateSemaphoreW", Address(&CreateSemaphoreWHook<false>), Address(&CreateSemaphoreWHook<true>)},
    {"kernel32.dll", "SetEvent", Address(&SetEventHook), Address(&SetEventHook)},
    {"kernel32.dll", "ResetEvent", Address(&ResetEventHook), Address(&ResetEventHook)},
    {"kernel32.dll", "ReleaseSemaphore", Address(&ReleaseSemaphoreHook), Address(&ReleaseSemaphoreHook)},
    {"kernel32.dll", "WaitForSingleObject", Address(&WaitForSingleObjectHook), Address(&WaitForSingleObjectHook)},
    {"kernel32.dll", "WaitForMultipleObjects", Address(&WaitForMultipleObjectsHook), Address(&WaitForMultipleObjectsHook)},
    {"user32.dll", "MsgWaitForMultipleObjects", Address(&MsgWaitForMultipleObjectsHook),
     Address(&MsgWaitForMultipleObjectsHook)},
    {"kernel32.dll", "DuplicateHandle", Address(&DuplicateHandleHook), Address(&DuplicateHandleHook)},
    {"kernel32.dll", "SetHandleInformation", Address(&SetHandleInformationHook), Address(&SetHandleInformationHook)},
    {"kernel32.dll", "CloseHandle", Address(&CloseHandleHook), Address(&CloseHandleHook)},
    {"kernel32.dll", "GetProcAddress", Address(&GetProcAddressHook), Address(&GetProcAddressHook)},
};

bool NameIn(const char* name, std::initializer_list<const char*> names)
{
    for (const char* other : names)
        if (lstrcmpA(name, other) == 0)
            return true;
    return false;
}

// Functions that could be handed one of our handles and are not served here: a module that
// imports any of them keeps the kernel's objects throughout.
bool TakesForeignHandles(const char* name)
{
    return NameIn(name, {"WaitForSingleObjectEx", "WaitForMultipleObjectsEx", "MsgWaitForMultipleObjectsEx",
                         "SignalObjectAndWait", "RegisterWaitForSingleObject", "RegisterWaitForSingleObjectEx",
                         "SetThreadpoolWait", "SetThreadpoolWaitEx", "CoWaitForMultipleHandles",
                         "CoWaitForMultipleObjects", "PulseEvent", "OpenEventA", "OpenEventW", "OpenSemaphoreA",
                         "OpenSemaphoreW", "CompareObjectHandles"})
        || strncmp(name, "Nt", 2) == 0 || strncmp(name, "Zw", 2) == 0;
}

// Functions that look up other functions where no hook reaches: a module that imports any of them
// keeps the kernel's objects; one that looks one up at run time hands its objects to the kernel.
bool LooksUpUnseen(const char* name)
{
    return NameIn(name, {"LdrGetProcedureAddress", "LdrGetProcedureAddressEx", "LdrGetProcedureAddressForCaller",
                         "GetProcAddressForCaller"});
}

// Functions through which a handle can reach the kernel's own functions or another process.
bool SharesHandles(const char* name)
{
    return NameIn(name, {"DuplicateHandle", "SetHandleInformation", "GetHandleInformation", "CreateProcessA",
                         "CreateProcessW", "CreateProcessAsUserA", "CreateProcessAsUserW"});
}

template <typename T>
T* At(HMODULE module, DWORD offset)
{
    return reinterpret_cast<T*>(reinterpret_cast<BYTE*>(module) + offset);
}

// The functions this file knows about: those it serves, those that share handles, and those that
// could be handed one of its handles.
bool Concerns(const char* name)
{
    for (const Hook& hook : kHooks)
        if (lstrcmpA(name, hook.name) == 0)
            return true;
    return SharesHandles(name) || TakesForeignHandles(name) || LooksUpUnseen(name);
}

// The library a served function must come from for its hook to reach every call.
bool FromTheHooksLibrary(const char* dll, const char* name)
{
    for (const Hook& hook : kHooks)
        if (lstrcmpA(name, hook.name) == 0)
            return lstrcmpiA(dll, hook.dll) == 0;
    return true;
}

// The name a module exports an ordinal under; nullptr when it has none.
const char* ExportName(HMODULE module, WORD ordinal)
{
    const auto* nt = At<IMAGE_NT_HEADERS>(module, DWORD(At<IMAGE_DOS_HEADER>(module, 0)->e_lfanew));
    const IMAGE_DATA_DIRECTORY& directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    if (directory.VirtualAddress == 0)
        return nullptr;
    const auto* exports = At<IMAGE_EXPORT_DIRECTORY>(module, directory.VirtualAddress);
    if (ordinal < exports->Base)
        return nullptr;
    const auto* names = At<DWORD>(module, exports->AddressOfNames);
    const auto* ordinals = At<WORD>(module, exports->AddressOfNameOrdinals);
    for (DWORD i = 0; i < exports->NumberOfNames; ++i)
        if (ordinals[i] == ordinal - exports->Base)
            return At<char>(module, names[i]);
    return nullptr;
}

// Hands every object a kernel object stands for to it, now and from now on, and says so once.
void HandToTheKernel(const char* lookedUp)
{
    {
        const Locked lock;
        if (gHandedToTheKernel)
            return;
        gHandedToTheKernel = true;
        for (const auto& [handle, object] : *gObjects)
            PromoteLocked(object);
    }
    WakeAllConditionVariable(&gChanged); // waiters turn to the kernel objects
    const std::string line = std::string("in-process events: handed to the kernel, a served module looked up ")
                           + lookedUp + " at run time\n";
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), line.data(), DWORD(line.size()), &written, nullptr);
}

// A served module's run-time lookup: a served function, by whatever module, name or ordinal it is
// found, is the served one (a module that looks up gets objects that can be shared); one that
// could be handed our handles, or that looks up where no hook reaches, hands every object to the
// kernel; anything else is the kernel's answer unchanged.
FARPROC WINAPI GetProcAddressHook(HMODULE module, LPCSTR name)
{
    const FARPROC found = GetProcAddress(module, name);
    if (!found)
        return found;
    const DWORD error = GetLastError();
    FARPROC answer = found;
    bool served = false;
    // Wine's kernel32.dll hands most of these on to kernelbase.dll, under another address.
    for (const Hook& hook : kHooks) {
        for (const char* dll : {hook.dll, "kernelbase.dll"}) {
            const HMODULE library = GetModuleHandleA(dll);
            served = served || (library && GetProcAddress(library, hook.name) == found);
        }
        if (served) {
            answer = reinterpret_cast<FARPROC>(hook.shareable);
            break;
        }
    }
    if (!served) {
        const char* known = IS_INTRESOURCE(name) ? ExportName(module ? module : GetModuleHandleA(nullptr),
                                                              LOWORD(reinterpret_cast<ULONG_PTR>(name)))
                                                 : name;
        if (!known)
            HandToTheKernel("a function without a name");
        else if (TakesForeignHandles(known) || LooksUpUnseen(known))
            HandToTheKernel(known);
    }
    SetLastError(error);
    return answer;
}

// Calls visit(dll, name) for each delay-loaded import; false when one is by ordinal.
template <typename Visit>
bool ForEachDelayedImport(HMODULE module, Visit visit)
{
    const auto* nt = At<IMAGE_NT_HEADERS>(module, DWORD(At<IMAGE_DOS_HEADER>(module, 0)->e_lfanew));
    const IMAGE_DATA_DIRECTORY& directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_DELAY_IMPORT];
    if (directory.VirtualAddress == 0)
        return true;
    // Old linkers wrote addresses instead of offsets; bit 0 of the attributes tells.
    const auto offset = [&](DWORD value, DWORD attributes) {
        return (attributes & 1) ? value : DWORD(value - nt->OptionalHeader.ImageBase);
    };
    for (auto* delayed = At<IMAGE_DELAYLOAD_DESCRIPTOR>(module, directory.VirtualAddress); delayed->DllNameRVA;
         ++delayed) {
        const DWORD attributes = delayed->Attributes.AllAttributes;
        const char* dll = At<char>(module, offset(delayed->DllNameRVA, attributes));
        if (!delayed->ImportNameTableRVA)
            return false;
        for (auto* names = At<IMAGE_THUNK_DATA>(module, offset(delayed->ImportNameTableRVA, attributes));
             names->u1.AddressOfData; ++names) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
                return false;
            const auto* byName = At<IMAGE_IMPORT_BY_NAME>(module, offset(DWORD(names->u1.AddressOfData), attributes));
            visit(dll, reinterpret_cast<const char*>(byName->Name));
        }
    }
    return true;
}

// Calls visit(dll, name, slot) for each import by name of the module; false when some import is by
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
    bool shares = false;
    const bool readable = ForEachImport(module, [&](const char* dll, const char* name, IMAGE_THUNK_DATA*) {
        foreign |= TakesForeignHandles(name) || LooksUpUnseen(name) || !FromTheHooksLibrary(dll, name);
        // A module that looks functions up may find one that takes handles to the kernel: its
        // objects must be able to turn into kernel objects then.
        shares |= SharesHandles(name) || lstrcmpA(name, "GetProcAddress") == 0;
    });
    // A delay-loaded import fills its slot on its first call, where no hook is put: any of these
    // functions among them leaves the module alone.
    const bool delayedReadable = readable && ForEachDelayedImport(module, [&](const char*, const char* name) {
        foreign |= Concerns(name);
    });
    if (!readable || !delayedReadable || foreign)
        return 0;
    int replaced = 0;
    ForEachImport(module, [&](const char* dll, const char* name, IMAGE_THUNK_DATA* slot) {
        for (const Hook& hook : kHooks) {
            if (lstrcmpA(name, hook.name) != 0 || lstrcmpiA(dll, hook.dll) != 0)
                continue;
            DWORD protection = 0;
            if (VirtualProtect(&slot->u1.Function, sizeof slot->u1.Function, PAGE_READWRITE, &protection)) {
                slot->u1.Function = reinterpret_cast<ULONG_PTR>(shares ? hook.shareable : hook.function);
                VirtualProtect(&slot->u1.Function, sizeof slot->u1.Function, protection, &protection);
                ++replaced;
            }
        }
    });
    return replaced;
}

bool InProcessSyncWanted(const char** why)
{
    char value[16] = {};
    const DWORD length = GetEnvironmentVariableA("CORVANE_IN_PROCESS_SYNC", value, sizeof value);
    if (length > 0 && length < sizeof value
        && (lstrcmpiA(value, "0") == 0 || lstrcmpiA(value, "off") == 0 || lstrcmpiA(value, "no") == 0
            || lstrcmpiA(value, "false") == 0)) {
        *why = "turned off by CORVANE_IN_PROCESS_SYNC";
        return false;
    }
    // Wine's own ntdll names its version; Windows' does not.
    const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    if (!ntdll || !GetProcAddress(ntdll, "wine_get_version")) {
        *why = "not used outside Wine, where they save nothing";
        return false;
    }
    *why = "on";
    return true;
}
