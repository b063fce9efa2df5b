#pragma once
// The hook's process-wide state, fixed at installation. The crash paths may run in a signal
// handler, so everything they need is set up beforehand: the folder and version as plain text,
// a pipe for the backtrace text, and static buffers.
#include <signal.h>

#include <atomic>
#include <exception>
#include <string_view>

#include "app/panic/fixed_text.hpp"

namespace zuno::core::app::panic {

inline constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
inline constexpr int kFatalSignalCount = sizeof(kFatalSignals) / sizeof(kFatalSignals[0]);
inline constexpr const char* kMarkerName = "crash-marker.json";
// Room for a marker whose texts are cut as build_marker_now cuts them, fully escaped.
inline constexpr std::size_t kMarkerBufferSize = 255 * 1024;

struct HookState {
    char crash_folder[4096] = {};
    char version[64] = {};
    std::terminate_handler previous_terminate = nullptr;
    struct sigaction previous_actions[kFatalSignalCount] = {};
    int trace_pipe[2] = {-1, -1};
    std::atomic<bool> installed{false};
    // Set by the first crash path that runs: later ones (the abort that follows an uncaught
    // exception, a second thread) write no second marker.
    std::atomic_flag marker_claimed = ATOMIC_FLAG_INIT;
    // Set once the claiming path has written (or failed to write) its marker.
    std::atomic<bool> marker_done{false};
};

HookState& hook_state() noexcept;

// Ends the process now: SIGABRT with its default action, no unwinding and no clean-up.
[[noreturn]] void fast_fail() noexcept;

// The marker document for these details and the current time. The texts are cut (backtrace
// 32 KiB, message 4 KiB, location 1 KiB, thread 64 bytes) so that the document always fits.
void build_marker_now(FixedText& out, std::string_view backtrace, std::string_view location,
                      std::string_view message, std::string_view thread) noexcept;

// For a crash path that lost the claim: waits (up to 2 s) for the claiming one to finish its
// marker, so that a second crashing thread does not end the process half-way through it.
void wait_for_marker() noexcept;

void on_fatal_signal(int signal, siginfo_t* info, void* context);

}  // namespace zuno::core::app::panic
