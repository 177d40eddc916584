/*
 * Stands in for the compiler library: CompileScriptW and CompileScriptA each build a Run, which
 * pulls script lines through the ReadScript callback until a null line, then reports how many it
 * read. Lines starting with ";fake: " are then run as commands: error, wait, progress, options,
 * write and crash. After these, success is reported with an output path. The W entry point
 * exchanges UTF-16 strings and the A entry point Latin-1. A Stop returned by any checked callback
 * ends the run as a "Compile aborted." failure.
 */
#include "FakeCompiler.h"

#include "tools/iscmplr-host/Utf16.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace fakecompiler {

namespace {

// The compiler's view of strings: UTF-16 for the W entry point, Latin-1 for the 8-bit one.
struct Strings {
    bool wide;
    std::string Read(const void* p) const
    {
        if (!p)
            return {};
        // A null pointer reads as an empty string.
        if (wide)
            return hostutf::Utf8FromUtf16(static_cast<const char16_t*>(p));
        return Utf8FromLatin1(static_cast<const char*>(p));
    }
    // Keeps the converted text alive in store and returns a pointer the callback can read.
    const void* Make(const std::string& utf8, std::u16string& wideStore, std::string& narrowStore) const
    {
        if (wide) {
            wideStore = hostutf::Utf16FromUtf8(utf8);
            return wideStore.c_str();
        }
        narrowStore = Latin1FromUtf8(utf8);
        return narrowStore.c_str();
    }
};

class Run {
public:
    Run(const iscmplr::CompileScriptParams* params, bool wide) : FParams(params), FStrings{wide} {}

    int32_t Compile()
    {
        // A caller whose structure size differs fails at once, with no line and no file.
        if (FParams->Size != sizeof(iscmplr::CompileScriptParams))
            return Fail(0, "", "Bad compile request size");
        std::vector<std::string> lines;
        for (;;) {
            iscmplr::CallbackData data{};
            if (Call(iscmplr::ReadScript, data) == iscmplr::Stop)
                return Aborted();
            if (!data.ReadScript.LineRead)
                break;
            lines.push_back(FStrings.Read(data.ReadScript.LineRead));
        }
        if (Status("Fake compiler: read " + std::to_string(lines.size()) + " lines") == iscmplr::Stop)
            return Aborted();
        for (const std::string& line : lines) {
            const std::string prefix = ";fake: ";
            // rfind at position 0 is a starts-with test.
            if (line.rfind(prefix, 0) != 0)
                continue;
            const std::string command = line.substr(prefix.size());
            // The first command returning anything but Continue ends the compile with that result.
            if (const int32_t r = Command(command); r != iscmplr::Continue)
                return r;
        }
        // "Output/mysetup.exe" is appended to SourcePath with no separator added.
        const std::string output = FStrings.Read(FParams->SourcePath) + "Output/mysetup.exe";
        iscmplr::CallbackData data{};
        data.Succeeded.OutputExeFilename = FStrings.Make(output, FWide, FNarrow);
        Call(iscmplr::CompileSucceeded, data);
        return 0;
    }

private:
    int32_t Command(const std::string& command)
    {
        if (command.rfind("error ", 0) == 0) {
            const std::string rest = command.substr(6);
            const size_t space = rest.find(' ');
            const size_t bar = rest.find('|');
            std::string message = rest.substr(bar + 1);
            for (size_t at; (at = message.find("\\n")) != std::string::npos;)
                message.replace(at, 2, "\n");
            return Fail(std::atoi(rest.c_str()), rest.substr(space + 1, bar - space - 1), message);
        }
        if (command == "wait") {
            // 1500 Idle reports 20 ms apart, about 30 seconds, during which any callback may stop
            // the run.
            for (int i = 0; i < 1500; ++i) {
                iscmplr::CallbackData data{};
                data.Idle.CompressProgress = 1;
                data.Idle.CompressProgressMax = 100;
                if (Call(iscmplr::Idle, data) == iscmplr::Stop)
                    return Aborted();
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        } else if (command == "progress") {
            // Two reports, 0/100 then 50/100; their callback results are ignored.
            for (uint32_t done : {0u, 50u}) {
                iscmplr::CallbackData data{};
                data.Idle.CompressProgress = done;
                data.Idle.CompressProgressMax = 100;
                Call(iscmplr::Idle, data);
            }
        } else if (command == "options") {
            // Walk the option strings up to the empty one, as the real compiler does.
            if (FStrings.wide) {
                // The options are strings laid end to end, each ending with a terminator, and an
                // empty string ends the list.
                for (auto* p = static_cast<const char16_t*>(FParams->Options); *p; p += std::char_traits<char16_t>::length(p) + 1)
                    Status("Option: " + FStrings.Read(p));
            } else {
                for (auto* p = static_cast<const char*>(FParams->Options); *p; p += std::char_traits<char>::length(p) + 1)
                    Status("Option: " + FStrings.Read(p));
            }
        } else if (command.rfind("write ", 0) == 0) {
            // Starts the setup program as the real compiler does, in a folder of the script's.
            Status("Creating setup files");
            // The name after "write " is appended to SourcePath as written; the file receives 4096
            // 'M' bytes.
            const std::filesystem::path file = FStrings.Read(FParams->SourcePath) + command.substr(6);
            std::filesystem::create_directories(file.parent_path());
            std::ofstream(file, std::ios::binary) << std::string(4096, 'M');
        } else if (command == "crash") {
            Status("Crashing");
            // _Exit ends the process with code 9 at once, without running destructors or exit
            // handlers.
            std::_Exit(9);
        }
        return iscmplr::Continue;
    }

    int32_t Call(int32_t code, iscmplr::CallbackData& data)
    {
        return FParams->CallbackProc(code, &data, FParams->AppData);
    }

    int32_t Status(const std::string& text)
    {
        iscmplr::CallbackData data{};
        data.Status.Message = FStrings.Make(text, FWide, FNarrow);
        return Call(iscmplr::StatusMessage, data);
    }

    // Always returns 1, the failure result, after the CompileFailed callback.
    int32_t Fail(int32_t line, const std::string& file, const std::string& message)
    {
        std::u16string w1, w2;
        std::string n1, n2;
        iscmplr::CallbackData data{};
        data.Failed.ErrorMessage = FStrings.Make(message, w1, n1);
        data.Failed.ErrorFilename = file.empty() ? nullptr : FStrings.Make(file, w2, n2);
        data.Failed.ErrorLine = line;
        Call(iscmplr::CompileFailed, data);
        return 1;
    }

    // After a callback said "stop", the real compiler reports the abort as a failure.
    int32_t Aborted() { return Fail(0, "", "Compile aborted."); }

    const iscmplr::CompileScriptParams* FParams;
    Strings FStrings;
    std::u16string FWide;
    std::string FNarrow;
};

} // namespace

std::string Latin1FromUtf8(const std::string& text)
{
    std::string out;
    for (char16_t c : hostutf::Utf16FromUtf8(text))
        out += c < 0x100 ? char(c) : '?';
    return out;
}

// Each byte becomes the code point with the same value, e.g. 0xE9 becomes é.
std::string Utf8FromLatin1(const char* text)
{
    std::u16string wide;
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c; ++c)
        wide += char16_t(*c);
    return hostutf::Utf8FromUtf16(wide.c_str());
}

const iscmplr::VersionInfo* ISCMPLR_CALL GetVersion()
{
    // Static, so the returned pointer stays valid after the call.
    static const iscmplr::VersionInfo version{"Fake Setup", "9.8.7"};
    return &version;
}

int32_t ISCMPLR_CALL CompileScriptW(const iscmplr::CompileScriptParams* params)
{
    return Run(params, true).Compile();
}

int32_t ISCMPLR_CALL CompileScriptA(const iscmplr::CompileScriptParams* params)
{
    return Run(params, false).Compile();
}

} // namespace fakecompiler
