#include "zuno/domain/thread_name.hpp"

#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace zuno::domain {
namespace {
thread_local std::string recorded_name;
}

void set_current_thread_name(std::string_view name) {
    recorded_name.assign(name);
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

}  // namespace zuno::domain
