#pragma once

// The call interface of Inno Setup's compiler library, ISCmplr.dll, as far as Corvane uses it:
// records of 32-bit fields and pointers, stdcall functions. On 32-bit Windows the records have the
// exact layout the library expects; the native fake compiler of the tests uses the same
// declarations with native pointers.
#include <cstddef>
#include <cstdint>

#if defined(_WIN32)
#define ISCMPLR_CALL __stdcall
#else
#define ISCMPLR_CALL
#endif

namespace iscmplr {

enum CallbackCode : int32_t {
    ReadScript = 1,
    StatusMessage = 2,
    Idle = 3,
    CompileSucceeded = 4,
    CompileFailed = 5,
};

enum CallbackResult : int32_t { Continue = 0, Stop = 1 };

// The data record of a callback; which member applies depends on the code. Strings are UTF-16
// for the W entry point and ANSI for the 8-bit one, hence the untyped pointers.
union CallbackData {
    struct {
        uint32_t Reserved;
        const void* LineRead; // written by the caller of the compiler; null after the last line
    } ReadScript;
    struct {
        const void* Message;
    } Status;
    struct {
        uint32_t CompressProgress;
        uint32_t CompressProgressMax;
    } Idle;
    struct {
        const void* OutputExeFilename;
    } Succeeded;
    struct {
        const void* ErrorMessage;
        const void* ErrorFilename; // null or empty for the main script
        int32_t ErrorLine;
    } Failed;
};

using Callback = int32_t(ISCMPLR_CALL*)(int32_t code, CallbackData* data, intptr_t appData);

// The compile request: 24 bytes on 32-bit Windows.
struct CompileScriptParams {
    uint32_t Size;
    const void* CompilerPath; // null: the library's own folder
    const void* SourcePath;   // with a trailing delimiter
    Callback CallbackProc;
    intptr_t AppData;
    const void* Options; // zero-terminated strings, then one more zero character
};

struct VersionInfo {
    const char* Title;
    const char* Version;
};

using GetVersionProc = const VersionInfo*(ISCMPLR_CALL*)();
using CompileScriptProc = int32_t(ISCMPLR_CALL*)(const CompileScriptParams* params);

#if defined(_WIN32) && !defined(_WIN64)
static_assert(sizeof(CompileScriptParams) == 24, "the compile request is 24 bytes");
static_assert(offsetof(CallbackData, ReadScript.LineRead) == 4, "line pointer at offset 4");
static_assert(offsetof(CallbackData, Failed.ErrorLine) == 8, "error line at offset 8");
#endif

} // namespace iscmplr
