#pragma once

// The program-wide compile-abort request. Creating a compile thread clears it; the compile window's
// Abort command (or Ctrl+C on the command line) sets it; the compile thread reads it without a lock.
void ClearCompileAbort();
void RequestCompileAbort();
bool CompileAbortRequested();
