#pragma once
// Why a file the library sync found could not become a track, and the text the store keeps it
// under (column `reason` of `scan_issues`). The health report sends it as `IssueReasonDto`, in
// the same texts.
#include <cstdint>
#include <string_view>

#include "zuno/domain/wire/io.hpp"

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

// A stored `reason` text: "unreadable", "unsupported", and anything else is `Failed`.
constexpr IssueReason issue_reason_from_text(std::string_view text) noexcept {
    if (text == "unreadable") {
        return IssueReason::Unreadable;
    }
    if (text == "unsupported") {
        return IssueReason::Unsupported;
    }
    return IssueReason::Failed;
}

}  // namespace zuno::domain

namespace zuno::domain::wire {

ZUNO_WIRE_CHOICE_CODEC(IssueReason);

}  // namespace zuno::domain::wire
