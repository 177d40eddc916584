// The tests' fake compiler host: the real host's session logic over the fake compiler, as a native
// program. "--ansi" offers only the 8-bit entry point.
#include "FakeCompiler.h"
#include "tools/iscmplr-host/HostSession.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <thread>
#include <unistd.h>

namespace {

class FakePlatform final : public HostPlatform {
public:
    explicit FakePlatform(bool ansiOnly) : FAnsiOnly(ansiOnly) {}

    bool LoadCompiler(const std::string& folder, Library& library, std::string& reason) override
    {
        if (!std::filesystem::exists(std::filesystem::path(folder) / "ISCmplr.dll")) {
            reason = "Module not found";
            return false;
        }
        library.GetVersion = &fakecompiler::GetVersion;
        if (FAnsiOnly)
            library.CompileA = &fakecompiler::CompileScriptA;
        else
            library.CompileW = &fakecompiler::CompileScriptW;
        return true;
    }

    size_t ReadInput(char* buffer, size_t size) override
    {
        const ssize_t n = ::read(0, buffer, size);
        return n > 0 ? size_t(n) : 0;
    }

    void WriteOutput(const std::string& text) override
    {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
    }

    void StartThread(void (*fn)(void*), void* arg) override { std::thread(fn, arg).detach(); }
    void Pause(unsigned ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

    std::string AnsiFromUtf8(const std::string& text) override { return fakecompiler::Latin1FromUtf8(text); }
    std::string Utf8FromAnsi(const char* text) override { return fakecompiler::Utf8FromLatin1(text); }

private:
    bool FAnsiOnly;
};

} // namespace

int main(int argc, char** argv)
{
    FakePlatform platform(argc > 1 && std::strcmp(argv[1], "--ansi") == 0);
    HostSession session(platform);
    const int code = session.Run();
    std::fflush(stdout);
    std::_Exit(code); // the abort watcher thread may still be reading
}
