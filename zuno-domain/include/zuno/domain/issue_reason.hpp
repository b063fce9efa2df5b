#pragma once
// Why a file of a library root could not become a track: kept with the root's scan issues and
// shown in the library health report.
#include <cstdint>
#include <optional>
#include <string_view>

namespace zuno::domain {

enum class IssueReason : std::uint8_t {
    Unreadable,   // the file cannot be opened, or its metadata cannot be read
    Unsupported,  // not a readable audio file, or a CUE track outside its audio file
    Failed,       // any other failure of the read
};

// "unreadable", "unsupported", "failed": the values of `scan_issues.reason`.
std::string_view issue_reason_name(IssueReason reason);
std::optional<IssueReason> issue_reason_from_name(std::string_view name);

}  // namespace zuno::domain
