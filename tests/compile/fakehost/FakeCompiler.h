#pragma once

// A stand-in for ISCmplr.dll with the same entry points, for the pipeline tests. It reads the
// script through the callback like the real compiler and acts on comment lines of the form
// ";fake: <command>":
//   error <line> <file>|<message>  report a compile error (\n in the message starts a new line)
//   wait                           report compression progress until told to stop (30 s at most)
//   progress                       report progress 0 of 100, then 50 of 100
//   options                        report each option string as a status "Option: <text>"
//   crash                          end the process at once
// Without an error it reports success with "<source folder>Output/mysetup.exe".
#include "tools/iscmplr-host/CompilerInterface.h"

#include <string>

namespace fakecompiler {

// The fake's "ANSI code page" is Latin-1; characters beyond it become '?'.
std::string Latin1FromUtf8(const std::string& text);
std::string Utf8FromLatin1(const char* text);

const iscmplr::VersionInfo* ISCMPLR_CALL GetVersion();
int32_t ISCMPLR_CALL CompileScriptW(const iscmplr::CompileScriptParams* params);
int32_t ISCMPLR_CALL CompileScriptA(const iscmplr::CompileScriptParams* params);

} // namespace fakecompiler
