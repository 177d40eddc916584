#pragma once

// The line protocol between Corvane and its compiler host (iscmplr-host.exe).
//
// ISCmplr.dll is 32-bit Windows code, so Corvane never loads it itself: the host loads it, calls
// it, and relays every callback over its standard output. Both directions carry UTF-8 lines ending
// in LF; a line is a keyword and fields separated by TAB. Inside a field, backslash, TAB, LF and CR
// are written as \\, \t, \n and \r. The host converts to UTF-16 or to the ANSI code page itself.
//
// Corvane -> host (standard input):
//   LOAD <folder>      load ISCmplr.dll from the folder (as the host sees it); answered by
//                      LOADED or LOADERROR
//   SOURCE <folder>    the script's folder, with its trailing delimiter
//   OPTION <text>      one compiler option, e.g. "SignTool-Name=command"; in order, repeatable
//   LINE <text>        the next script line; in order, repeatable
//   COMPILE            call the compiler with what was sent
//   ABORT              after COMPILE: answer the next callback with "stop"
//   CANCEL             the run was cancelled on Corvane's side: with the UTF-16 library every
//                      later callback is answered at once and gives no script line; may come
//                      before or after COMPILE
//   END                after DONE: the run is over; the host stays loaded and waits for the
//                      next SOURCE ... COMPILE, so a compiler is loaded once for many compiles
// The end of the input before COMPILE ends the host; after COMPILE it counts as ABORT.
//
// Host -> Corvane (standard output):
//   LOADED <W|A> <title> <version>   loaded; W: the UTF-16 entry point, A: the 8-bit one
//   LOADERROR <reason>               the library or one of its entry points is missing
//   STATUS <text>                    callback 2
//   IDLE <done> <total>              callback 3
//   SUCCESS <file>                   callback 4
//   FAILURE <line> <file> <message>  callback 5; <file> is empty for the main script
//   CANCELLED                        a callback answered "stop" because of ABORT
//   CALLBACK <code>                  any other callback (the host serves script lines itself)
//   DONE <result>                    the compile call returned
#include <string>
#include <vector>

namespace hostprotocol {

inline constexpr char CmdLoad[] = "LOAD";
inline constexpr char CmdSource[] = "SOURCE";
inline constexpr char CmdOption[] = "OPTION";
inline constexpr char CmdLine[] = "LINE";
inline constexpr char CmdCompile[] = "COMPILE";
inline constexpr char CmdAbort[] = "ABORT";
inline constexpr char CmdCancel[] = "CANCEL";
inline constexpr char CmdEnd[] = "END";

inline constexpr char EvLoaded[] = "LOADED";
inline constexpr char EvLoadError[] = "LOADERROR";
inline constexpr char EvStatus[] = "STATUS";
inline constexpr char EvIdle[] = "IDLE";
inline constexpr char EvSuccess[] = "SUCCESS";
inline constexpr char EvFailure[] = "FAILURE";
inline constexpr char EvCancelled[] = "CANCELLED";
inline constexpr char EvCallback[] = "CALLBACK";
inline constexpr char EvDone[] = "DONE";

// One protocol line (with its LF) from a keyword and fields.
std::string FormatLine(const std::string& keyword, const std::vector<std::string>& fields = {});
// The keyword and the unescaped fields of a line without its LF (a CR before it is dropped).
std::vector<std::string> ParseLine(const std::string& line);

} // namespace hostprotocol
