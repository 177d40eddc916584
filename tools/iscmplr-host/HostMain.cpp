// iscmplr-host.exe: Corvane's compiler host, a Windows console program. It loads ISCmplr.dll and
// talks to Corvane over its standard input and output; see HostProtocol.h for the protocol.
#include "HostSession.h"
#include "InProcessSync.h"
#include "Utf16.h"

#include <windows.h>

namespace {

std::wstring Wide(const std::string& utf8)
{
    const std::u16string text = hostutf::Utf16FromUtf8(utf8);
    return std::wstring(text.begin(), text.end());
}

std::string LastErrorText()
{
    const DWORD code = GetLastError();
    wchar_t* buffer = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::string text = buffer ? hostutf::Utf8FromUtf16(reinterpret_cast<const char16_t*>(buffer)) : std::string();
    LocalFree(buffer);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '.'))
        text.pop_back();
    return text.empty() ? "error " + std::to_string(code) : text + " (error " + std::to_string(code) + ")";
}

template <typename Start>
DWORD WINAPI ThreadEntry(void* p)
{
    const Start s = *static_cast<Start*>(p);
    delete static_cast<Start*>(p);
    s.fn(s.arg);
    return 0;
}

// What became of the in-process events, on standard error (Corvane does not read it; a person
// running the host by hand, and its tests, do).
void Diagnose(const char* text)
{
    const std::string line = std::string("in-process events: ") + text + "\n";
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), line.data(), DWORD(line.size()), &written, nullptr);
}

void Diagnose(const char* module, int replaced)
{
    const std::string text = std::string(module) + ": "
                           + (replaced ? std::to_string(replaced) + " imports served" : std::string("left to the kernel"));
    Diagnose(text.c_str());
}

// Entry points are looked up by name; their real types are those of CompilerInterface.h.
template <typename Proc>
Proc Resolve(HMODULE dll, const char* name)
{
    return reinterpret_cast<Proc>(reinterpret_cast<void*>(GetProcAddress(dll, name)));
}

class WindowsPlatform final : public HostPlatform {
public:
    bool LoadCompiler(const std::string& folder, Library& library, std::string& reason) override
    {
        std::wstring path = Wide(folder);
        if (!path.empty() && path.back() != L'\\' && path.back() != L'/')
            path += L'\\';
        path += L"ISCmplr.dll";
        // No system error box for a file that cannot be opened.
        SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
        HMODULE dll = LoadLibraryW(path.c_str());
        if (!dll) {
            reason = LastErrorText();
            return false;
        }
        // The compiler and its LZMA compressor hand each block of data between their threads
        // through events and semaphores; served in this process they cost no Wine server round
        // trip each (a third of a large compile's time). The compressor is loaded from the compiler's
        // folder on each compile; loaded here first, it stays loaded across compiles.
        const char* why = "";
        if (InProcessSyncWanted(&why)) {
            Diagnose("ISCmplr.dll", UseInProcessSync(dll));
            const std::wstring compressor = path.substr(0, path.size() - wcslen(L"ISCmplr.dll")) + L"islzma.dll";
            if (HMODULE lzma = LoadLibraryW(compressor.c_str()))
                Diagnose("islzma.dll", UseInProcessSync(lzma));
        } else {
            Diagnose(why);
        }
        library.GetVersion = Resolve<iscmplr::GetVersionProc>(dll, "ISDllGetVersion");
        library.CompileW = Resolve<iscmplr::CompileScriptProc>(dll, "ISDllCompileScriptW");
        if (!library.CompileW)
            library.CompileA = Resolve<iscmplr::CompileScriptProc>(dll, "ISDllCompileScript");
        return true;
    }

    size_t ReadInput(char* buffer, size_t size) override
    {
        DWORD read = 0;
        if (!ReadFile(GetStdHandle(STD_INPUT_HANDLE), buffer, DWORD(size), &read, nullptr))
            return 0;
        return read;
    }

    void WriteOutput(const std::string& text) override
    {
        const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
        for (size_t done = 0; done < text.size();) {
            DWORD written = 0;
            if (!WriteFile(out, text.data() + done, DWORD(text.size() - done), &written, nullptr) || written == 0)
                ExitProcess(4); // Corvane is gone
            done += written;
        }
    }

    void StartThread(void (*fn)(void*), void* arg) override
    {
        struct Start {
            void (*fn)(void*);
            void* arg;
        };
        auto* start = new Start{fn, arg};
        HANDLE thread = CreateThread(nullptr, 0, &ThreadEntry<Start>, start, 0, nullptr);
        if (thread)
            CloseHandle(thread);
    }

    void Pause(unsigned ms) override { Sleep(ms); }

    std::string AnsiFromUtf8(const std::string& text) override
    {
        const std::wstring wide = Wide(text);
        const int size = WideCharToMultiByte(CP_ACP, 0, wide.c_str(), int(wide.size()), nullptr, 0, nullptr, nullptr);
        std::string out(size_t(size > 0 ? size : 0), '\0');
        if (size > 0)
            WideCharToMultiByte(CP_ACP, 0, wide.c_str(), int(wide.size()), out.data(), size, nullptr, nullptr);
        return out;
    }

    std::string Utf8FromAnsi(const char* text) override
    {
        const int size = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
        std::wstring wide(size_t(size > 0 ? size : 1), L'\0');
        if (size > 0)
            MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), size);
        return hostutf::Utf8FromUtf16(reinterpret_cast<const char16_t*>(wide.c_str()));
    }
};

} // namespace

int main()
{
    WindowsPlatform platform;
    HostSession session(platform);
    const int code = session.Run();
    // The library may keep threads of its own; end the process without waiting for them.
    ExitProcess(UINT(code));
}
