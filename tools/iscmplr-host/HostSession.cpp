#include "HostSession.h"

#include "HostProtocol.h"
#include "Utf16.h"

using namespace hostprotocol;

int HostSession::Run()
{
    std::string line;
    while (ReadLine(line)) {
        const std::vector<std::string> parts = ParseLine(line);
        const std::string& keyword = parts[0];
        const std::string field = parts.size() > 1 ? parts[1] : std::string();
        if (keyword == CmdLoad) {
            if (!Load(field))
                return 3;
        } else if (keyword == CmdSource) {
            FSource = field;
        } else if (keyword == CmdOption) {
            FOptions.push_back(field);
        } else if (keyword == CmdLine) {
            FLines.push_back(field);
        } else if (keyword == CmdCancel) {
            FCancelled = true;
        } else if (keyword == CmdCompile) {
            Compile();
            if (FInputEnded)
                return 0;
            ResetRun();
        }
    }
    return 0; // Corvane is done with the host
}

void HostSession::ResetRun()
{
    FSource.clear();
    FOptions.clear();
    FLines.clear();
    FLine = 0;
    FCancelled = false;
    FAbort = false;
}

bool HostSession::ReadLine(std::string& line)
{
    for (;;) {
        const size_t end = FInput.find('\n');
        if (end != std::string::npos) {
            line.assign(FInput, 0, end);
            FInput.erase(0, end + 1);
            return true;
        }
        char buffer[16384];
        const size_t n = FPlatform.ReadInput(buffer, sizeof buffer);
        if (n == 0)
            return false;
        FInput.append(buffer, n);
    }
}

void HostSession::Send(const char* keyword, const std::vector<std::string>& fields)
{
    FPlatform.WriteOutput(FormatLine(keyword, fields));
}

bool HostSession::Load(const std::string& folder)
{
    std::string reason;
    if (!FPlatform.LoadCompiler(folder, FLibrary, reason)) {
        Send(EvLoadError, {reason});
        return false;
    }
    if (!FLibrary.GetVersion || (!FLibrary.CompileW && !FLibrary.CompileA)) {
        Send(EvLoadError, {!FLibrary.GetVersion ? "ISCmplr.dll has no ISDllGetVersion entry point"
                                              : "ISCmplr.dll has no ISDllCompileScript entry point"});
        return false;
    }
    FUnicode = FLibrary.CompileW != nullptr;
    const iscmplr::VersionInfo* version = FLibrary.GetVersion();
    const auto text = [&](const char* s) { return s ? FPlatform.Utf8FromAnsi(s) : std::string(); };
    Send(EvLoaded, {FUnicode ? "W" : "A", version ? text(version->Title) : std::string(),
                  version ? text(version->Version) : std::string()});
    return true;
}

void HostSession::Compile()
{
    // Zero-terminated strings and one more zero; a single zero when there are none.
    std::u16string sourceW = hostutf::Utf16FromUtf8(FSource);
    std::string sourceA = FPlatform.AnsiFromUtf8(FSource);
    std::u16string optionsW;
    std::string optionsA;
    for (const std::string& option : FOptions) {
        optionsW += hostutf::Utf16FromUtf8(option);
        optionsW += u'\0';
        optionsA += FPlatform.AnsiFromUtf8(option);
        optionsA += '\0';
    }
    optionsW += u'\0';
    optionsA += '\0';

    iscmplr::CompileScriptParams params{};
    params.Size = sizeof params;
    params.CompilerPath = nullptr;
    params.SourcePath = FUnicode ? static_cast<const void*>(sourceW.c_str()) : sourceA.c_str();
    params.CallbackProc = &HostSession::Callback;
    params.AppData = reinterpret_cast<intptr_t>(this);
    params.Options = FUnicode ? static_cast<const void*>(optionsW.data()) : optionsA.data();

    FWatching = true;
    FPlatform.StartThread(&HostSession::WatchForAbort, this);
    const int32_t result = FUnicode ? FLibrary.CompileW(&params) : FLibrary.CompileA(&params);
    Send(EvDone, {std::to_string(result)});
    // Corvane answers DONE with END; until then the watcher owns the input.
    while (FWatching)
        FPlatform.Pause(1);
}

void HostSession::WatchForAbort(void* self)
{
    auto* session = static_cast<HostSession*>(self);
    std::string line;
    for (;;) {
        if (!session->ReadLine(line)) {
            // Corvane went away: the compile must stop, and the host ends after it.
            session->FInputEnded = true;
            session->FAbort = true;
            break;
        }
        const std::string keyword = ParseLine(line)[0];
        if (keyword == CmdAbort)
            session->FAbort = true;
        else if (keyword == CmdCancel)
            session->FCancelled = true;
        else if (keyword == CmdEnd)
            break;
    }
    session->FWatching = false;
}

std::string HostSession::Text(const void* str)
{
    if (!str)
        return {};
    if (FUnicode)
        return hostutf::Utf8FromUtf16(static_cast<const char16_t*>(str));
    return FPlatform.Utf8FromAnsi(static_cast<const char*>(str));
}

int32_t ISCMPLR_CALL HostSession::Callback(int32_t code, iscmplr::CallbackData* data, intptr_t appData)
{
    return reinterpret_cast<HostSession*>(appData)->OnCallback(code, data);
}

int32_t HostSession::OnCallback(int32_t code, iscmplr::CallbackData* data)
{
    // With the UTF-16 library a cancelled run (ABORT answered, or CANCEL) answers nothing more and
    // gives no more lines, so the compiler's own failure report after "stop" is not relayed; the
    // 8-bit variant has no such guard.
    if (FUnicode && FCancelled) {
        if (code == iscmplr::ReadScript)
            data->ReadScript.LineRead = nullptr;
        return iscmplr::Continue;
    }
    if (FAbort) {
        Send(EvCancelled);
        FCancelled = true;
        return iscmplr::Stop;
    }
    switch (code) {
    case iscmplr::ReadScript:
        if (FLine >= FLines.size()) {
            data->ReadScript.LineRead = nullptr;
        } else if (FUnicode) {
            FLineW = hostutf::Utf16FromUtf8(FLines[FLine++]);
            data->ReadScript.LineRead = FLineW.c_str();
        } else {
            FLineA = FPlatform.AnsiFromUtf8(FLines[FLine++]);
            data->ReadScript.LineRead = FLineA.c_str();
        }
        break;
    case iscmplr::StatusMessage:
        Send(EvStatus, {Text(data->Status.Message)});
        break;
    case iscmplr::Idle:
        Send(EvIdle, {std::to_string(data->Idle.CompressProgress), std::to_string(data->Idle.CompressProgressMax)});
        break;
    case iscmplr::CompileSucceeded:
        Send(EvSuccess, {Text(data->Succeeded.OutputExeFilename)});
        break;
    case iscmplr::CompileFailed:
        Send(EvFailure, {std::to_string(data->Failed.ErrorLine), Text(data->Failed.ErrorFilename),
                       Text(data->Failed.ErrorMessage)});
        break;
    default:
        Send(EvCallback, {std::to_string(code)});
    }
    return iscmplr::Continue;
}
