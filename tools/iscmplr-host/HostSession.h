#pragma once

// One run of the compiler host: reads Corvane's requests (HostProtocol.h), loads the compiler
// library, serves the script lines to it and relays its callbacks. Written against HostPlatform so
// that the Windows program and the tests' native fake host share every line of this logic.
#include "CompilerInterface.h"

#include <atomic>
#include <string>
#include <vector>

class HostPlatform {
public:
    struct Library {
        iscmplr::GetVersionProc GetVersion = nullptr;
        iscmplr::CompileScriptProc CompileW = nullptr; // "ISDllCompileScriptW"
        iscmplr::CompileScriptProc CompileA = nullptr; // "ISDllCompileScript", used without W
    };

    virtual ~HostPlatform() = default;
    // Loads ISCmplr.dll from the folder (UTF-8) and resolves its entry points; a reason on failure.
    virtual bool LoadCompiler(const std::string& folder, Library& library, std::string& reason) = 0;
    // Up to size bytes of standard input; 0 at its end.
    virtual size_t ReadInput(char* buffer, size_t size) = 0;
    // Writes and flushes at once: Corvane shows progress as it comes.
    virtual void WriteOutput(const std::string& text) = 0;
    // Runs fn(arg) on a thread of its own that is never joined.
    virtual void StartThread(void (*fn)(void*), void* arg) = 0;
    // Lets other threads run for about ms milliseconds.
    virtual void Pause(unsigned ms) = 0;
    virtual std::string AnsiFromUtf8(const std::string& text) = 0;
    virtual std::string Utf8FromAnsi(const char* text) = 0;
};

class HostSession {
public:
    explicit HostSession(HostPlatform& platform) : FPlatform(platform) {}
    // Serves compiles until the input ends; returns the host's exit code (0, or 3 when the
    // library did not load).
    int Run();

private:
    bool ReadLine(std::string& line);
    void Send(const char* keyword, const std::vector<std::string>& fields = {});
    bool Load(const std::string& folder);
    void Compile();
    // Forgets what the last compile was sent, for the next one.
    void ResetRun();
    // The compiler's strings, converted from UTF-16 or ANSI to UTF-8.
    std::string Text(const void* str);
    int32_t OnCallback(int32_t code, iscmplr::CallbackData* data);
    static int32_t ISCMPLR_CALL Callback(int32_t code, iscmplr::CallbackData* data, intptr_t appData);
    static void WatchForAbort(void* self);

    HostPlatform& FPlatform;
    HostPlatform::Library FLibrary;
    bool FUnicode = true;
    std::atomic<bool> FCancelled{false}; // also set by CANCEL, on the watching thread
    std::atomic<bool> FAbort{false};
    std::atomic<bool> FWatching{false}; // the abort watcher reads the input during a compile
    std::atomic<bool> FInputEnded{false};
    std::string FInput;
    std::string FSource;
    std::vector<std::string> FOptions;
    std::vector<std::string> FLines;
    size_t FLine = 0;
    // The line last given to the compiler; it must stay readable until the next callback.
    std::u16string FLineW;
    std::string FLineA;
};
