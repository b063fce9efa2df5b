#pragma once
// Our own record of thread names: Linux keeps only 15 bytes, logs and crash reports want the
// whole name ("zuno-blocking-12").
#include <string>
#include <string_view>

namespace zuno::domain {

// Names the calling thread in our record and, cut to 15 bytes, for the operating system.
void set_current_thread_name(std::string_view name);

// The calling thread's name: its recorded name, else "main" for the process's main thread,
// else "<unnamed>".
std::string current_thread_name();

// The same name for a signal handler: no allocation, cut to 63 bytes.
const char* current_thread_name_signal_safe() noexcept;

}  // namespace zuno::domain
