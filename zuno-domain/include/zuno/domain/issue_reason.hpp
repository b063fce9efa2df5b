#pragma once
// Why a file the library sync found could not become a track, and the text the store keeps it
// under (column `reason` of `scan_issues`).
#include <cstdint>
#include <string_view>

namespace zuno::domain {

enum class IssueReason : std::uint8_t {
    Unreadable,   // the file cannot be opened or its file information cannot be read
    Unsupported,  // not an audio file the reader understands
    Failed,       // the reader failed in any other way
};

constexpr std::string_view issue_reason_text(IssueReason reason) noexcept {
    switch (reason) {
        case IssueReason::Unreadable:
            return "unreadable";
        case IssueReason::Unsupported:
            return "unsupported";
        case IssueReason::Failed:
            break;
    }
    return "failed";
}

}  // namespace zuno::domain
