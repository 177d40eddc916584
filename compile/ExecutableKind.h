#pragma once

#include <QString>

// What a compile action's program file is, which decides how it runs: a Windows console program
// has its output captured (under Wine on Linux), a native program or script too, anything else is
// opened and waited for.
enum class TExecutableKind {
    Missing,        // no such file
    WindowsConsole, // a PE file whose subsystem is the console
    WindowsOther,   // any other PE file (a window program)
    Native,         // not PE, but executable here (an ELF program, a script with a #! line)
    Document,       // anything else
};

TExecutableKind ExecutableKindOf(const QString& path);

// The PE header test alone: "MZ", the "PE\0\0" signature at the offset stored at 60, a non-empty
// optional header, and subsystem 3 at offset 68 of it.
bool IsConsoleExecutable(const QString& path);
bool IsWindowsExecutable(const QString& path);
