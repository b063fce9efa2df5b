#include "app/panic/hook_state.hpp"

#include <cstdlib>
#include <cstring>
#include <ctime>

#include "app/panic/crash_marker_format.hpp"
#include "files/atomic_write.hpp"

namespace zuno::core::app::panic {
namespace {
// One marker at a time (guarded by marker_claimed), so one static buffer serves. The cuts below
// keep even a fully escaped marker inside this buffer and under the reader's 256 KiB cap.
char marker_buffer[255 * 1024];

std::string_view cut(std::string_view text, std::size_t max) {
    return text.size() > max ? text.substr(0, max) : text;
}
}  // namespace

HookState& hook_state() noexcept {
    static HookState state;
    return state;
}

void fast_fail() noexcept {
    ::signal(SIGABRT, SIG_DFL);
    std::abort();
}

void wait_for_marker() noexcept {
    struct timespec step {
        0, 10'000'000
    };
    for (int i = 0; i < 200 && !hook_state().marker_done.load(); ++i) {
        ::nanosleep(&step, nullptr);
    }
}

int write_marker_now(std::string_view backtrace, std::string_view location,
                     std::string_view message, std::string_view thread, char* failed_path,
                     std::size_t failed_path_size) noexcept {
    auto& state = hook_state();
    char stamp_buffer[48];
    FixedText stamp(stamp_buffer, sizeof stamp_buffer);
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    append_marker_timestamp(stamp, now);

    FixedText marker(marker_buffer, sizeof marker_buffer);
    build_crash_marker(marker, {cut(backtrace, 32 * 1024), cut(location, 1024), cut(message, 4096),
                                cut(thread, 64), stamp.view(), state.version});
    auto failure = files::write_file_atomic_raw(state.crash_folder, "crash-marker.json",
                                                marker.c_str(), marker.size());
    state.marker_done.store(true);
    if (failure.error != 0 && failed_path != nullptr && failed_path_size > 0) {
        FixedText path(failed_path, failed_path_size);
        path.append(state.crash_folder);
        path.push_back('/');
        path.append(failure.at_target || failure.temp_name[0] == '\0' ? "crash-marker.json"
                                                                      : failure.temp_name);
    }
    return failure.error;
}

}  // namespace zuno::core::app::panic
