/*
 * Sets up the process's crash handling and holds the crash paths that run outside a signal
 * handler. install_panic_hook fills the shared HookState, then registers on_terminate and the
 * fatal-signal handler. Uncaught exceptions and fatal() both go through report_panic, which logs,
 * writes the marker if nobody has claimed it, and flushes the log before the process ends.
 */
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>
#include <vector>

#include <fmt/format.h>

#include "app/panic/hook_state.hpp"
#include "zuno/core/app/panic.hpp"
#include "zuno/core/logger/logger.hpp"
#include "zuno/domain/backtrace.hpp"
#include "zuno/domain/contained.hpp"
#include "zuno/domain/log.hpp"
#include "zuno/domain/panic.hpp"
#include "zuno/domain/thread_name.hpp"
#include "zuno/fs/atomic_write.hpp"

namespace zuno::core::app {
namespace {

constexpr std::string_view kTarget = "zuno_lib::app::panic";

// Cuts the text to size - 1 bytes and ends it with a null: a 70-byte version keeps 63 bytes in its
// 64-byte field. size must be at least 1, or the subtraction wraps.
void copy_text(char* out, std::size_t size, std::string_view text) {
    auto n = std::min(text.size(), size - 1);
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

// The ordinary (not signal) crash path: log, write the marker, let the log reach its file.
void report_panic(std::string_view message, std::string_view location, std::string_view trace) {
    auto& state = panic::hook_state();
    auto thread = domain::current_thread_name();
    domain::log::error(
        kTarget, "Zuno panicked",
        {{"message", message}, {"location", location}, {"thread", thread}, {"backtrace", trace}});
    // Until the hook is installed a report goes to the log only; testing installed first leaves
    // the claim untaken.
    if (state.installed.load() && !state.marker_claimed.test_and_set()) {
        std::string buffer(panic::kMarkerBufferSize, '\0');
        panic::FixedText marker(buffer.data(), buffer.size());
        panic::build_marker_now(marker, trace, location, message, thread);
        auto written =
            fs::write_json_file_atomic(state.crash_folder, panic::kMarkerName, marker.view());
        state.marker_done.store(true);
        if (!written) {
            domain::log::error(kTarget, "Could not write the crash marker",
                               {{"error", written.error().display()}});
        }
    } else if (state.installed.load()) {
        panic::wait_for_marker();
    }
    logger::flush_log_for_crash(std::chrono::milliseconds(500));
}

void on_terminate() {
    std::string message = "std::terminate called without an active exception";
    std::string location = "<unknown>";
    std::string trace;
    if (auto current = std::current_exception()) {
        message = domain::panic_payload_message(current);
        // A Panic knows where it was raised and the stack at that moment.
        try {
            // Rethrowing gives access to the type behind the pointer; anything but a Panic keeps
            // the message above and the unknown location.
            std::rethrow_exception(current);
        } catch (const domain::Panic& panic) {
            location = domain::location_text(panic.where());
            trace = panic.backtrace();
        } catch (...) {
        }
    }
    if (trace.empty()) {
        trace = domain::capture_backtrace(1);
    }
    report_panic(message, location, trace);
    if (auto previous = panic::hook_state().previous_terminate) {
        previous();  // the default one reports the exception on stderr and aborts
    }
    // Reached when there is no previous handler or it returned, since a terminate handler must not
    // return.
    panic::fast_fail();
}

// One alternate stack per thread that asked for one, released when that thread ends.
struct AltStack {
    std::vector<char> memory;
    // The body runs before memory is freed, so the kernel lets go of the buffer first.
    ~AltStack() {
        if (!memory.empty()) {
            stack_t off{};
            off.ss_flags = SS_DISABLE;
            ::sigaltstack(&off, nullptr);
        }
    }
};

}  // namespace

void install_crash_signal_stack() {
    thread_local AltStack stack;
    if (!stack.memory.empty()) {
        return;
    }
    // sysconf gives -1 for an unknown size, which counts as 0 and leaves 131072 bytes.
    auto size = std::max<long>(::sysconf(_SC_SIGSTKSZ), 0) + 128 * 1024;
    stack.memory.resize(static_cast<std::size_t>(size));
    stack_t alt{};
    alt.ss_sp = stack.memory.data();
    alt.ss_size = stack.memory.size();
    ::sigaltstack(&alt, nullptr);
}

void install_panic_hook(const std::filesystem::path& crash_folder, std::string_view version) {
    auto& state = panic::hook_state();
    // Only the first call takes effect; the folder and version of later ones are ignored.
    if (state.installed.exchange(true)) {
        return;
    }
    std::error_code ec;
    std::filesystem::create_directories(crash_folder, ec);
    copy_text(state.crash_folder, sizeof state.crash_folder, crash_folder.native());
    copy_text(state.version, sizeof state.version, version);

    // backtrace() loads its unwinder on first use, which may allocate: do it now, not in a crash.
    void* warm_up[4];
    ::backtrace(warm_up, 4);
    // Non-blocking at both ends, so a crash cannot hang on an empty or full pipe. With -1 in
    // place, render_trace returns an empty trace.
    if (::pipe2(state.trace_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        state.trace_pipe[0] = state.trace_pipe[1] = -1;
    }

    install_crash_signal_stack();
    state.previous_terminate = std::set_terminate(on_terminate);
    struct sigaction action {};
    action.sa_sigaction = panic::on_fatal_signal;
    // SA_ONSTACK lets the handler run after a stack overflow, on threads that have installed an
    // alternate stack.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    // previous_actions shares its index with kFatalSignals; hand_over relies on that.
    for (int i = 0; i < panic::kFatalSignalCount; ++i) {
        ::sigaction(panic::kFatalSignals[i], &action, &state.previous_actions[i]);
    }
}

void fatal(std::string_view message, std::source_location where) {
    report_panic(message, domain::location_text(where), domain::capture_backtrace(1));
    panic::fast_fail();
}

}  // namespace zuno::core::app
