#pragma once
// The panic hook: an uncaught exception (std::terminate), a fatal signal or an explicit fatal
// call logs "Zuno panicked", leaves `crash-marker.json` in the crash folder for the next start,
// and ends the process at once, without the shutdown sequence. A throw inside a contained
// section (zuno/domain/contained.hpp) is no panic: its guard logs it and fails that one file.
#include <filesystem>
#include <source_location>
#include <string_view>

namespace zuno::core::app {

// Installs the hook once per process (later calls do nothing), keeping the terminate handler
// and the signal actions that were there before and handing over to them afterwards. Fatal
// signals (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) are handled on an alternate stack of the
// calling thread; other threads get one through install_crash_signal_stack().
void install_panic_hook(const std::filesystem::path& crash_folder, std::string_view version);

// Gives the calling thread an alternate signal stack, so that a stack overflow on it still
// leaves a marker. Threads without one still leave a marker for every other fatal signal.
void install_crash_signal_stack();

// An explicit fatal error: logs, writes the marker (when the hook is installed) and ends the
// process.
[[noreturn]] void fatal(std::string_view message,
                        std::source_location where = std::source_location::current());

}  // namespace zuno::core::app
