#pragma once
// The start-up check for a crash of the previous run: reads `crash-marker.json` strictly, moves
// it aside as `last-crash.json` so that it is reported once, logs the crash and returns the
// report. Never fails the start-up: a marker that cannot be read gives the placeholder report.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "zuno/core/ipc/crash_report.hpp"

namespace zuno::core::crash {

inline constexpr std::uint64_t kCrashMarkerMaxBytes = 262'144;
inline constexpr std::size_t kCrashDetailLogChars = 300;
inline constexpr std::string_view kUnreadableCrashMessage = "The crash report could not be read.";

// The report given for a marker that exists but cannot be read or parsed.
CrashReport placeholder_crash_report();

struct CrashCheck {
    std::optional<CrashReport> report;
    bool pending = false;  // set exactly when there is a report
};

// Blocking; called once per start with the folder the panic hook writes into.
CrashCheck check_crash_marker(const std::filesystem::path& crash_folder);

}  // namespace zuno::core::crash
