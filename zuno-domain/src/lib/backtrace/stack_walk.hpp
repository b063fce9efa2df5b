#pragma once
// The calling thread's stack through GCC's libbacktrace, which reads the program's own debug
// information for function names, files and lines.
#include <cstdint>
#include <functional>

namespace zuno::domain::backtrace {

struct Frame {
    std::uintptr_t pc = 0;
    const char* function = nullptr;  // mangled, or null when unknown
    const char* file = nullptr;      // null when unknown
    int line = 0;
};

// Calls `visit` for each frame from the caller of `walk_stack` outwards, after skipping `skip`
// frames. Returns false when the stack could not be walked at all.
bool walk_stack(unsigned skip, const std::function<void(const Frame&)>& visit);

}  // namespace zuno::domain::backtrace
