#include "lib/backtrace/stack_walk.hpp"

#include <backtrace.h>

namespace zuno::domain::backtrace {
namespace {

void ignore_error(void*, const char*, int) {}

// libbacktrace keeps the debug information it has read in one state per process; it has no
// release call, so the state lives until the process ends. Created once, thread-safely.
::backtrace_state* process_state() {
    static ::backtrace_state* state = ::backtrace_create_state(nullptr, 1, ignore_error, nullptr);
    return state;
}

struct WalkContext {
    ::backtrace_state* state;
    const std::function<void(const Frame&)>* visit;
    unsigned frames = 0;
};

// Without debug information for a frame (a system library), the symbol table may still name it.
void on_symbol(void* data, std::uintptr_t, const char* symbol, std::uintptr_t, std::uintptr_t) {
    *static_cast<const char**>(data) = symbol;
}

int on_frame(void* data, std::uintptr_t pc, const char* file, int line, const char* function) {
    auto* context = static_cast<WalkContext*>(data);
    if (pc == static_cast<std::uintptr_t>(-1)) {
        return 0;  // the end marker some unwinders report
    }
    if (function == nullptr) {
        ::backtrace_syminfo(context->state, pc, on_symbol, ignore_error, &function);
    }
    (*context->visit)(Frame{pc, function, file, line});
    ++context->frames;
    return context->frames >= 128 ? 1 : 0;
}

}  // namespace

bool walk_stack(unsigned skip, const std::function<void(const Frame&)>& visit) {
    ::backtrace_state* state = process_state();
    if (state == nullptr) {
        return false;
    }
    WalkContext context{state, &visit};
    // +1: this function's own frame.
    ::backtrace_full(state, static_cast<int>(skip) + 1, on_frame, ignore_error, &context);
    return true;
}

}  // namespace zuno::domain::backtrace
