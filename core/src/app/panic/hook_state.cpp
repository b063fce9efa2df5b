/*
 * Shared state and last steps of the crash path: building the marker with bounded fields, waiting
 * for it and aborting.
 */
#include "app/panic/hook_state.hpp"

#include <cstdlib>
#include <ctime>

#include "app/panic/crash_marker_format.hpp"

namespace zuno::core::app::panic {
namespace {
// May split a UTF-8 character; append_marker_string then writes U+FFFD for the rest.
std::string_view cut(std::string_view text, std::size_t max) {
    return text.size() > max ? text.substr(0, max) : text;
}
}  // namespace

HookState& hook_state() noexcept {
    static HookState state;
    return state;
}

// Resets SIGABRT first so that abort does not enter an installed handler.
void fast_fail() noexcept {
    ::signal(SIGABRT, SIG_DFL);
    std::abort();
}

void build_marker_now(FixedText& out, std::string_view backtrace, std::string_view location,
                      std::string_view message, std::string_view thread) noexcept {
    // The longest stamp takes 35 characters plus the terminator.
    char stamp_buffer[48];
    FixedText stamp(stamp_buffer, sizeof stamp_buffer);
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    append_marker_timestamp(stamp, now);
    build_crash_marker(out, {cut(backtrace, 32 * 1024), cut(location, 1024), cut(message, 4096),
                             cut(thread, 64), stamp.view(), hook_state().version});
}

void wait_for_marker() noexcept {
    struct timespec step {
        0, 10'000'000
    };
    // 200 steps of 10 ms, about two seconds at most.
    for (int i = 0; i < 200 && !hook_state().marker_done.load(); ++i) {
        ::nanosleep(&step, nullptr);
    }
}

}  // namespace zuno::core::app::panic
