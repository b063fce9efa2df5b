#pragma once
// What the previous run's crash marker said, as the crash prompt's commands read it.
#include <string>

namespace zuno::core::crash {

struct CrashReport {
    std::string version;
    std::string timestamp;
    std::string message;
    std::string location;
    std::string thread;
    std::string backtrace;

    bool operator==(const CrashReport&) const = default;
};

}  // namespace zuno::core::crash
