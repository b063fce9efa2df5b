/*
 * Names the calling thread and reads the name back. Setting it fills a thread-local string, a
 * fixed thread-local buffer and the operating system's own record; each getter reads one of the
 * first two and otherwise tells the main thread from an unnamed one.
 */
#include "zuno/domain/thread_name.hpp"

#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace zuno::domain {
namespace {
thread_local std::string recorded_name;
// A plain copy for signal handlers: trivially constructed, so reading it never allocates.
thread_local char signal_safe_name[64];
}  // namespace

void set_current_thread_name(std::string_view name) {
    recorded_name.assign(name);
    // Longer names are cut to 63 bytes, leaving room for the terminator.
    auto n = std::min(name.size(), sizeof(signal_safe_name) - 1);
    std::memcpy(signal_safe_name, name.data(), n);
    signal_safe_name[n] = '\0';
    // Linux takes at most 15 bytes plus the terminator and refuses longer names.
    std::string os_name(name.substr(0, 15));
    pthread_setname_np(pthread_self(), os_name.c_str());
}

std::string current_thread_name() {
    if (!recorded_name.empty()) {
        return recorded_name;
    }
    if (static_cast<pid_t>(::syscall(SYS_gettid)) == ::getpid()) {
        return "main";
    }
    return "<unnamed>";
}

const char* current_thread_name_signal_safe() noexcept {
    if (signal_safe_name[0] != '\0') {
        return signal_safe_name;
    }
    if (static_cast<pid_t>(::syscall(SYS_gettid)) == ::getpid()) {
        return "main";
    }
    return "<unnamed>";
}

}  // namespace zuno::domain
