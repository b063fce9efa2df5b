#pragma once
// The previous run's crash as the prompt shows it: redacted, each field capped, and the whole
// report as plain text.
#include <string>

#include "zuno/domain/wire/io.hpp"

namespace zuno::domain {

struct CrashReportDto {
    std::string version;
    std::string timestamp;
    std::string message;
    std::string location;
    std::string thread;
    std::string backtrace;
    std::string diagnostics;
    bool operator==(const CrashReportDto&) const = default;
};

}  // namespace zuno::domain

namespace zuno::domain::wire {

ZUNO_WIRE_RECORD_CODEC(CrashReportDto);

}  // namespace zuno::domain::wire
