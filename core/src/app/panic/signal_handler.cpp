// The fatal-signal path. Only async-signal-safe calls: no allocation, no locks, no logger queue.
#include <execinfo.h>
#include <unistd.h>

#include <cerrno>

#include "app/panic/fixed_text.hpp"
#include "app/panic/hook_state.hpp"
#include "app/panic/signal_safe_write.hpp"
#include "zuno/domain/thread_name.hpp"

namespace zuno::core::app::panic {
namespace {

char trace_text[32 * 1024];
// One marker at a time (guarded by marker_claimed), so one static buffer serves.
char marker_buffer[kMarkerBufferSize];

const char* signal_name(int signal) {
    switch (signal) {
        case SIGSEGV:
            return "SIGSEGV";
        case SIGBUS:
            return "SIGBUS";
        case SIGFPE:
            return "SIGFPE";
        case SIGILL:
            return "SIGILL";
        case SIGABRT:
            return "SIGABRT";
        default:
            return "signal";
    }
}

void write_stderr(std::string_view text) {
    while (!text.empty()) {
        ssize_t n = ::write(STDERR_FILENO, text.data(), text.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
}

// The frames' symbol lines, numbered, read back through the pipe that backtrace_symbols_fd
// writes to (it does not allocate, unlike backtrace_symbols).
std::string_view render_trace() {
    auto& state = hook_state();
    FixedText out(trace_text, sizeof trace_text);
    if (state.trace_pipe[0] < 0) {
        return out.view();
    }
    void* frames[64];
    int count = ::backtrace(frames, 64);
    constexpr int kSkip = 2;  // this function and the signal handler
    if (count <= kSkip) {
        return out.view();
    }
    ::backtrace_symbols_fd(frames + kSkip, count - kSkip, state.trace_pipe[1]);
    char chunk[4096];
    int frame = 0;
    bool line_start = true;
    for (;;) {
        ssize_t n = ::read(state.trace_pipe[0], chunk, sizeof chunk);
        if (n <= 0) {
            break;  // the pipe is non-blocking: empty now
        }
        for (ssize_t i = 0; i < n; ++i) {
            if (line_start) {
                char number[16];
                FixedText label(number, sizeof number);
                label.append_number(static_cast<std::uint64_t>(frame++));
                for (std::size_t pad = label.size(); pad < 4; ++pad) {
                    out.push_back(' ');
                }
                out.append(label.view());
                out.append(": ");
                line_start = false;
            }
            out.push_back(chunk[i]);
            if (chunk[i] == '\n') {
                line_start = true;
            }
        }
    }
    return out.view();
}

void hand_over(int signal, int index) {
    auto& state = hook_state();
    struct sigaction previous = state.previous_actions[index];
    // A fatal signal must end the process: an ignored one gets its default action back.
    if (!(previous.sa_flags & SA_SIGINFO) && previous.sa_handler == SIG_IGN) {
        previous.sa_handler = SIG_DFL;
    }
    ::sigaction(signal, &previous, nullptr);
}

}  // namespace

void on_fatal_signal(int signal, siginfo_t* info, void*) {
    int index = 0;
    while (index < kFatalSignalCount && kFatalSignals[index] != signal) {
        ++index;
    }
    auto& state = hook_state();
    if (!state.marker_claimed.test_and_set()) {
        // A crash path that hangs (a lock held by the crashed code) is ended by the alarm.
        ::alarm(10);
        char message_buffer[64];
        FixedText message(message_buffer, sizeof message_buffer);
        message.append("fatal signal ");
        message.append(signal_name(signal));
        auto trace = render_trace();
        FixedText marker(marker_buffer, sizeof marker_buffer);
        build_marker_now(marker, trace, "<unknown>", message.view(),
                         domain::current_thread_name_signal_safe());
        int error =
            write_file_atomic_raw(state.crash_folder, kMarkerName, marker.c_str(), marker.size())
                .error;
        state.marker_done.store(true);
        write_stderr("zuno: ");
        write_stderr(message.view());
        write_stderr(error == 0 ? "; crash marker written\n"
                                : "; the crash marker could not be written\n");
    } else {
        wait_for_marker();
    }
    if (index < kFatalSignalCount) {
        hand_over(signal, index);
    } else {
        ::signal(signal, SIG_DFL);
    }
    // A signal sent by a process (raise, kill, abort) is sent again and arrives, with the
    // previous action, once this handler returns; a fault repeats when its instruction runs again.
    if (info == nullptr || info->si_code <= 0) {
        ::raise(signal);
    }
}

}  // namespace zuno::core::app::panic
