// The compiler host's in-process events and semaphores, run under Wine: a probe library that uses
// the kernel's objects as the compiler and the LZMA compressor do gets its imports replaced, and
// must then behave exactly as with the kernel's objects, across threads included.
// Arguments: the probe library, the same built to share handles, the same built with a foreign
// wait, the Inno Setup folder, the same probe taking its wait from kernelbase.dll, the same
// looking functions up at run time.
#include "../../../tools/iscmplr-host/InProcessSync.h"

#include <cstdio>
#include <string>
#include <type_traits>

namespace {

int gFailures = 0;

#define CHECK(condition)                                                                                  \
    do {                                                                                                  \
        if (!(condition)) {                                                                               \
            std::printf("FAIL %s:%d: %s\n", __FILE__, __LINE__, #condition);                              \
            ++gFailures;                                                                                  \
        }                                                                                                 \
    } while (0)

struct Probe {
    HANDLE (*event)(BOOL manualReset, BOOL initialState);
    HANDLE (*namedEvent)(const char* name);
    HANDLE (*semaphore)(LONG initial, LONG maximum);
    BOOL (*set)(HANDLE);
    BOOL (*reset)(HANDLE);
    BOOL (*release)(HANDLE, LONG count, LONG* previous);
    DWORD (*wait)(HANDLE, DWORD milliseconds);
    BOOL (*close)(HANDLE);
    DWORD (*waitAny)(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds);
    HANDLE (*duplicate)(HANDLE) = nullptr; // the library built to share handles only
    FARPROC (*lookup)(const char* dll, const char* name) = nullptr; // the one built to look up only

    bool Load(HMODULE dll)
    {
        const auto resolve = [dll](auto& function, const char* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(
                reinterpret_cast<void*>(GetProcAddress(dll, name)));
            return function != nullptr;
        };
        return resolve(event, "probe_event") && resolve(namedEvent, "probe_named_event")
               && resolve(semaphore, "probe_semaphore") && resolve(set, "probe_set") && resolve(reset, "probe_reset")
               && resolve(release, "probe_release") && resolve(wait, "probe_wait") && resolve(close, "probe_close")
               && resolve(waitAny, "probe_wait_any") && (resolve(duplicate, "probe_duplicate") || true)
               && (resolve(lookup, "probe_lookup") || true);
    }
};

Probe gProbe; // the library under test

// The kernel knows its own handles; ours are not among them.
bool IsKernelHandle(HANDLE handle)
{
    DWORD flags = 0;
    return GetHandleInformation(handle, &flags) != FALSE;
}

// The library built to share handles, and the one that looks functions up, get objects that a
// kernel object stands for.
bool Shareable()
{
    return gProbe.duplicate != nullptr || gProbe.lookup != nullptr;
}

template <typename Body>
DWORD WINAPI RunBody(void* body)
{
    return (*static_cast<Body*>(body))();
}

template <typename Body>
HANDLE StartThread(Body* body)
{
    return CreateThread(nullptr, 0, &RunBody<Body>, body, 0, nullptr);
}

void SemaphoreCounts()
{
    HANDLE semaphore = gProbe.semaphore(0, 2);
    CHECK(semaphore && IsKernelHandle(semaphore) == Shareable());
    CHECK(gProbe.wait(semaphore, 0) == WAIT_TIMEOUT);
    LONG previous = -1;
    CHECK(gProbe.release(semaphore, 1, &previous) && previous == 0);
    SetLastError(0);
    CHECK(!gProbe.release(semaphore, 2, &previous) && GetLastError() == ERROR_TOO_MANY_POSTS);
    CHECK(gProbe.release(semaphore, 1, &previous) && previous == 1);
    CHECK(gProbe.wait(semaphore, 0) == WAIT_OBJECT_0);
    CHECK(gProbe.wait(semaphore, INFINITE) == WAIT_OBJECT_0);
    CHECK(gProbe.wait(semaphore, 0) == WAIT_TIMEOUT);
    CHECK(gProbe.close(semaphore));
    // Counts the kernel refuses are refused the same way.
    SetLastError(0);
    CHECK(gProbe.semaphore(3, 2) == nullptr && GetLastError() == ERROR_INVALID_PARAMETER);
}

void EventsResetAsAsked()
{
    HANDLE automatic = gProbe.event(FALSE, TRUE);
    CHECK(automatic && IsKernelHandle(automatic) == Shareable());
    CHECK(gProbe.wait(automatic, 0) == WAIT_OBJECT_0);
    CHECK(gProbe.wait(automatic, 0) == WAIT_TIMEOUT);
    CHECK(gProbe.set(automatic) && gProbe.set(automatic));
    CHECK(gProbe.wait(automatic, 0) == WAIT_OBJECT_0);
    CHECK(gProbe.wait(automatic, 0) == WAIT_TIMEOUT);
    CHECK(gProbe.close(automatic));

    HANDLE manual = gProbe.event(TRUE, FALSE);
    CHECK(gProbe.set(manual));
    CHECK(gProbe.wait(manual, 0) == WAIT_OBJECT_0);
    CHECK(gProbe.wait(manual, INFINITE) == WAIT_OBJECT_0);
    CHECK(gProbe.reset(manual));
    const ULONGLONG start = GetTickCount64();
    CHECK(gProbe.wait(manual, 100) == WAIT_TIMEOUT);
    CHECK(GetTickCount64() - start >= 90);
    CHECK(gProbe.close(manual));
}

void SetWakesOneOrAllWaiters()
{
    for (const BOOL manualReset : {FALSE, TRUE}) {
        HANDLE event = gProbe.event(manualReset, FALSE);
        volatile LONG woken = 0;
        auto waiter = [&]() -> DWORD {
            const DWORD result = gProbe.wait(event, 5000);
            if (result == WAIT_OBJECT_0)
                InterlockedIncrement(&woken);
            return result;
        };
        HANDLE threads[4];
        for (HANDLE& thread : threads)
            thread = StartThread(&waiter);
        Sleep(100); // all four are waiting
        gProbe.set(event);
        Sleep(200);
        CHECK(woken == (manualReset ? 4 : 1));
        // Each further set lets one more through; a set while still signalled would add nothing.
        for (LONG expected = 2; !manualReset && expected <= 4; ++expected) {
            gProbe.set(event);
            for (int tries = 0; woken < expected && tries < 500; ++tries)
                Sleep(10);
            CHECK(woken == expected);
        }
        CHECK(WaitForMultipleObjects(4, threads, TRUE, 5000) == WAIT_OBJECT_0);
        CHECK(woken == 4);
        for (HANDLE thread : threads)
            CloseHandle(thread);
        gProbe.close(event);
    }
}

// Two threads handing blocks to each other through a pair of semaphores, as the compressor's
// match finder does: no hand-off may be lost or doubled.
void HandOffBetweenThreads()
{
    constexpr int kBlocks = 20000;
    constexpr LONG kSlots = 4;
    HANDLE empty = gProbe.semaphore(kSlots, kSlots);
    HANDLE filled = gProbe.semaphore(0, kSlots);
    long long produced = 0;
    auto producer = [&]() -> DWORD {
        for (int i = 1; i <= kBlocks; ++i) {
            if (gProbe.wait(empty, 5000) != WAIT_OBJECT_0)
                return 1;
            produced += i;
            gProbe.release(filled, 1, nullptr);
        }
        return 0;
    };
    HANDLE thread = StartThread(&producer);
    int consumed = 0;
    while (consumed < kBlocks && gProbe.wait(filled, 5000) == WAIT_OBJECT_0) {
        ++consumed;
        gProbe.release(empty, 1, nullptr);
    }
    CHECK(consumed == kBlocks);
    CHECK(WaitForSingleObject(thread, 5000) == WAIT_OBJECT_0);
    DWORD code = 1;
    CHECK(GetExitCodeThread(thread, &code) && code == 0);
    CHECK(produced == 1LL * kBlocks * (kBlocks + 1) / 2);
    CloseHandle(thread);
    gProbe.close(empty);
    gProbe.close(filled);
}

void WaitForSeveral()
{
    HANDLE objects[3] = {gProbe.event(TRUE, FALSE), gProbe.semaphore(0, 5), gProbe.event(FALSE, FALSE)};
    CHECK(gProbe.waitAny(3, objects, FALSE, 0) == WAIT_TIMEOUT);
    gProbe.release(objects[1], 2, nullptr);
    gProbe.set(objects[2]);
    // The first signalled one in order, and only that one is taken.
    CHECK(gProbe.waitAny(3, objects, FALSE, 0) == WAIT_OBJECT_0 + 1);
    CHECK(gProbe.waitAny(3, objects, FALSE, 0) == WAIT_OBJECT_0 + 1);
    CHECK(gProbe.waitAny(3, objects, FALSE, 0) == WAIT_OBJECT_0 + 2);
    CHECK(gProbe.waitAny(3, objects, FALSE, 0) == WAIT_TIMEOUT);
    // All of them: nothing is taken until every one is signalled.
    gProbe.release(objects[1], 1, nullptr);
    CHECK(gProbe.waitAny(3, objects, TRUE, 0) == WAIT_TIMEOUT);
    CHECK(gProbe.wait(objects[1], 0) == WAIT_OBJECT_0);
    gProbe.release(objects[1], 1, nullptr);
    gProbe.set(objects[0]);
    gProbe.set(objects[2]);
    CHECK(gProbe.waitAny(3, objects, TRUE, 0) == WAIT_OBJECT_0);
    CHECK(gProbe.wait(objects[0], 0) == WAIT_OBJECT_0); // manual reset stays set
    CHECK(gProbe.wait(objects[1], 0) == WAIT_TIMEOUT);
    CHECK(gProbe.wait(objects[2], 0) == WAIT_TIMEOUT);
    for (HANDLE object : objects)
        gProbe.close(object);
}

// One of ours beside kernel objects (a thread, a kernel event): whichever is signalled ends the wait.
void WaitMixedWithKernelObjects()
{
    HANDLE ours = gProbe.event(FALSE, FALSE);
    HANDLE kernel = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    HANDLE both[2] = {ours, kernel};
    // Looked at without waiting.
    CHECK(gProbe.waitAny(2, both, FALSE, 0) == WAIT_TIMEOUT);
    SetEvent(kernel);
    CHECK(gProbe.waitAny(2, both, FALSE, 0) == WAIT_OBJECT_0 + 1);
    auto setKernel = [&]() -> DWORD {
        Sleep(50);
        return SetEvent(kernel) ? 0 : 1;
    };
    HANDLE thread = StartThread(&setKernel);
    CHECK(gProbe.waitAny(2, both, FALSE, 5000) == WAIT_OBJECT_0 + 1);
    auto setOurs = [&]() -> DWORD {
        Sleep(50);
        return gProbe.set(ours) ? 0 : 1;
    };
    HANDLE other = StartThread(&setOurs);
    CHECK(gProbe.waitAny(2, both, FALSE, 5000) == WAIT_OBJECT_0);
    // A thread that ends is seen as it would be by the kernel.
    HANDLE withThread[2] = {ours, other};
    CHECK(gProbe.waitAny(2, withThread, FALSE, 5000) == WAIT_OBJECT_0 + 1);
    CHECK(gProbe.waitAny(2, both, FALSE, 100) == WAIT_TIMEOUT);
    WaitForSingleObject(thread, 5000);
    CloseHandle(thread);
    CloseHandle(other);
    CloseHandle(kernel);
    gProbe.close(ours);
}

// A library that can share its handles gets kernel handles: once one is shared, the kernel object
// holds the state the library gave it and serves both sides.
void SharedHandlesTurnToTheKernel()
{
    HANDLE event = gProbe.event(FALSE, FALSE);
    CHECK(event && IsKernelHandle(event));
    CHECK(gProbe.set(event));
    CHECK(WaitForSingleObject(event, 0) == WAIT_TIMEOUT); // served in-process until shared
    HANDLE copy = gProbe.duplicate(event);
    CHECK(copy != nullptr);
    CHECK(WaitForSingleObject(copy, 0) == WAIT_OBJECT_0);
    CHECK(gProbe.wait(event, 0) == WAIT_TIMEOUT); // taken through the copy: one object
    CHECK(SetEvent(copy));
    CHECK(gProbe.wait(event, 0) == WAIT_OBJECT_0);
    CloseHandle(copy);
    CHECK(gProbe.close(event));
}

void KernelObjectsPassThrough()
{
    // A named object may be shared with another process: it stays the kernel's.
    HANDLE named = gProbe.namedEvent("corvane-in-process-sync-test");
    CHECK(named && IsKernelHandle(named));
    HANDLE opened = OpenEventA(SYNCHRONIZE | EVENT_MODIFY_STATE, FALSE, "corvane-in-process-sync-test");
    CHECK(opened != nullptr);
    CHECK(gProbe.set(named));
    CHECK(WaitForSingleObject(opened, 0) == WAIT_OBJECT_0);
    CloseHandle(opened);
    CHECK(gProbe.close(named));

    // A kernel handle made elsewhere works through the replaced imports.
    HANDLE kernel = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    CHECK(gProbe.wait(kernel, 0) == WAIT_TIMEOUT);
    CHECK(gProbe.set(kernel));
    CHECK(gProbe.wait(kernel, 0) == WAIT_OBJECT_0);
    CHECK(gProbe.close(kernel));
    CHECK(!IsKernelHandle(kernel));
}

template <typename F>
F LookUp(const char* dll, const char* name)
{
    return reinterpret_cast<F>(reinterpret_cast<void*>(gProbe.lookup(dll, name)));
}

// The ordinal a module exports a function under, read from its export table.
WORD OrdinalOf(const char* dll, const char* name)
{
    const auto* base = reinterpret_cast<const BYTE*>(GetModuleHandleA(dll));
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(
        base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
    const auto* exports = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(
        base + nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT].VirtualAddress);
    const auto* names = reinterpret_cast<const DWORD*>(base + exports->AddressOfNames);
    const auto* ordinals = reinterpret_cast<const WORD*>(base + exports->AddressOfNameOrdinals);
    for (DWORD i = 0; i < exports->NumberOfNames; ++i)
        if (lstrcmpA(reinterpret_cast<const char*>(base + names[i]), name) == 0)
            return WORD(exports->Base + ordinals[i]);
    return 0;
}

// A served function looked up at run time, by name through kernel32.dll or kernelbase.dll (where
// Wine's kernel32 forwards it), by ordinal, or through GetProcAddress looked up itself, is the
// served one: it sees and changes the state the library's own imports keep in the process, which
// the kernel's function would not. Every other lookup is the kernel's answer.
void LookupsFindTheServedFunctions()
{
    using SetEventFunction = BOOL(WINAPI*)(HANDLE);
    using WaitFunction = DWORD(WINAPI*)(HANDLE, DWORD);
    using LookupFunction = FARPROC(WINAPI*)(HMODULE, LPCSTR);
    const auto viaGetProcAddress = [](const char* name) {
        const auto getProcAddress = LookUp<LookupFunction>("kernel32.dll", "GetProcAddress");
        return reinterpret_cast<SetEventFunction>(
            reinterpret_cast<void*>(getProcAddress(GetModuleHandleA("kernel32.dll"), name)));
    };
    const struct {
        const char* how;
        SetEventFunction set;
    } setters[] = {
        {"by name", LookUp<SetEventFunction>("kernel32.dll", "SetEvent")},
        {"through kernelbase.dll", LookUp<SetEventFunction>("kernelbase.dll", "SetEvent")},
        {"by ordinal", LookUp<SetEventFunction>("kernel32.dll", MAKEINTRESOURCEA(OrdinalOf("kernel32.dll", "SetEvent")))},
        {"through GetProcAddress looked up", viaGetProcAddress("SetEvent")},
    };
    for (const auto& setter : setters) {
        HANDLE event = gProbe.event(FALSE, FALSE);
        const bool served = setter.set && setter.set(event) && WaitForSingleObject(event, 0) == WAIT_TIMEOUT
                            && gProbe.wait(event, 0) == WAIT_OBJECT_0;
        if (!served)
            std::printf("SetEvent looked up %s:\n", setter.how);
        CHECK(served);
        gProbe.close(event);
    }
    const auto wait = LookUp<WaitFunction>("kernel32.dll", "WaitForSingleObject");
    HANDLE event = gProbe.event(FALSE, FALSE);
    CHECK(gProbe.set(event));
    CHECK(wait && wait(event, 0) == WAIT_OBJECT_0);
    CHECK(gProbe.wait(event, 0) == WAIT_TIMEOUT); // taken by the looked-up wait
    gProbe.close(event);

    CHECK(gProbe.lookup("kernel32.dll", "GetTickCount")
          == GetProcAddress(GetModuleHandleA("kernel32.dll"), "GetTickCount"));
    SetLastError(0);
    CHECK(gProbe.lookup("kernel32.dll", "NoSuchFunction") == nullptr && GetLastError() == ERROR_PROC_NOT_FOUND);
}

// A function that could be handed the library's handles and is not served (a wait that can be
// alerted), looked up at run time, is the kernel's; from then on the kernel holds every object's
// state, a thread already waiting in the process included, and serves the objects made later.
// Run last: it is for the whole process.
void ForeignLookupHandsObjectsToTheKernel()
{
    using WaitExFunction = DWORD(WINAPI*)(HANDLE, DWORD, BOOL);
    HANDLE signalled = gProbe.event(TRUE, TRUE);
    HANDLE awaited = gProbe.event(FALSE, FALSE);
    volatile DWORD waited = WAIT_FAILED;
    auto waiter = [&]() -> DWORD {
        waited = gProbe.wait(awaited, 5000);
        return 0;
    };
    HANDLE thread = StartThread(&waiter);
    Sleep(100); // waiting in the process
    CHECK(WaitForSingleObject(signalled, 0) == WAIT_TIMEOUT); // still served in the process

    const auto waitEx = LookUp<WaitExFunction>("kernel32.dll", "WaitForSingleObjectEx");
    CHECK(waitEx && waitEx == reinterpret_cast<WaitExFunction>(reinterpret_cast<void*>(
                                  GetProcAddress(GetModuleHandleA("kernel32.dll"), "WaitForSingleObjectEx"))));
    CHECK(waitEx && waitEx(signalled, 0, TRUE) == WAIT_OBJECT_0);
    CHECK(SetEvent(awaited));
    CHECK(WaitForSingleObject(thread, 5000) == WAIT_OBJECT_0);
    CHECK(waited == WAIT_OBJECT_0);
    CloseHandle(thread);

    HANDLE later = gProbe.event(FALSE, FALSE);
    CHECK(gProbe.set(later));
    CHECK(WaitForSingleObject(later, 0) == WAIT_OBJECT_0);
    CHECK(gProbe.wait(later, 0) == WAIT_TIMEOUT);
    for (HANDLE object : {signalled, awaited, later})
        CHECK(gProbe.close(object));
}

std::wstring Wide(const char* text)
{
    std::wstring out;
    for (; *text; ++text)
        out += wchar_t(static_cast<unsigned char>(*text));
    return out;
}

HMODULE LoadProbe(const char* path)
{
    HMODULE probe = LoadLibraryW(Wide(path).c_str());
    gProbe = Probe();
    CHECK(probe && gProbe.Load(probe));
    return probe && gProbe.event ? probe : nullptr;
}

void SameAsTheKernel()
{
    SemaphoreCounts();
    EventsResetAsAsked();
    SetWakesOneOrAllWaiters();
    HandOffBetweenThreads();
    WaitForSeveral();
    WaitMixedWithKernelObjects();
    KernelObjectsPassThrough();
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 7) {
        std::printf("usage: test_in_process_sync probe.dll probe-shared.dll probe-foreign.dll inno-setup-folder "
                    "probe-elsewhere.dll probe-lookup.dll\n");
        return 2;
    }
    // Each of its eight imports of events, semaphores and waits is replaced.
    if (HMODULE probe = LoadProbe(argv[1])) {
        CHECK(UseInProcessSync(probe) == 8);
        SameAsTheKernel();
    }
    // And DuplicateHandle, and the C runtime's GetProcAddress.
    if (HMODULE shared = LoadProbe(argv[2])) {
        CHECK(UseInProcessSync(shared) == 10);
        SameAsTheKernel();
        SharedHandlesTurnToTheKernel();
    }
    // A library that also waits in a way not served here keeps the kernel's objects; so does one
    // that takes its wait from a library the hooks do not reach (its events would be ours, its
    // waits the kernel's).
    for (const char* path : {argv[3], argv[5]}) {
        if (HMODULE foreign = LoadProbe(path)) {
            CHECK(UseInProcessSync(foreign) == 0);
            HANDLE event = gProbe.event(TRUE, TRUE);
            CHECK(IsKernelHandle(event));
            CHECK(gProbe.wait(event, 0) == WAIT_OBJECT_0);
            gProbe.close(event);
        }
    }

    // The real compressor and compiler are served.
    std::wstring folder = Wide(argv[4]);
    if (!folder.empty() && folder.back() != L'/' && folder.back() != L'\\')
        folder += L'\\';
    HMODULE lzma = LoadLibraryW((folder + L"islzma.dll").c_str());
    CHECK(lzma && UseInProcessSync(lzma) == 8);
    HMODULE compiler = LoadLibraryExW((folder + L"ISCmplr.dll").c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES);
    CHECK(compiler && UseInProcessSync(compiler) == 10); // its delay-loaded imports are none of these

    // Wine is where they are wanted, unless the environment turns them off.
    const char* why = "";
    CHECK(InProcessSyncWanted(&why));
    for (const char* off : {"0", "off", "No", "FALSE"}) {
        SetEnvironmentVariableA("CORVANE_IN_PROCESS_SYNC", off);
        CHECK(!InProcessSyncWanted(&why));
    }
    SetEnvironmentVariableA("CORVANE_IN_PROCESS_SYNC", "1");
    CHECK(InProcessSyncWanted(&why));

    // And GetProcAddress, through which it finds the served functions; last, as a lookup of a
    // foreign one is for the whole process.
    if (HMODULE lookup = LoadProbe(argv[6])) {
        CHECK(UseInProcessSync(lookup) == 9);
        SameAsTheKernel();
        LookupsFindTheServedFunctions();
        ForeignLookupHandsObjectsToTheKernel();
    }

    std::printf("%s: %d failure(s)\n", gFailures ? "FAILED" : "passed", gFailures);
    return gFailures ? 1 : 0;
}
