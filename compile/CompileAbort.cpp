#include "compile/CompileAbort.h"

#include <atomic>

namespace {
// Lock-free, so a signal handler may set it.
std::atomic<bool> compileAbort{false};
static_assert(std::atomic<bool>::is_always_lock_free);
} // namespace

void ClearCompileAbort()
{
    compileAbort = false;
}

void RequestCompileAbort()
{
    compileAbort = true;
}

bool CompileAbortRequested()
{
    return compileAbort;
}
