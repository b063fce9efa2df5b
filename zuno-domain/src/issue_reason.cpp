/*
 * Converts an issue reason to its name and back through one table, in which the enum's numeric
 * value is the index.
 */
#include "zuno/domain/issue_reason.hpp"

#include <array>

namespace zuno::domain {

namespace {
// The order must follow the enum's values, because both directions convert between index and enum
// by a plain cast.
constexpr std::array<std::string_view, 3> kIssueReasonNames = {"unreadable", "unsupported",
                                                               "failed"};
}

std::string_view issue_reason_name(IssueReason reason) {
    return kIssueReasonNames[static_cast<std::size_t>(reason)];
}

std::optional<IssueReason> issue_reason_from_name(std::string_view name) {
    for (std::size_t i = 0; i < kIssueReasonNames.size(); ++i) {
        if (kIssueReasonNames[i] == name) {
            return static_cast<IssueReason>(i);
        }
    }
    return std::nullopt;
}

}  // namespace zuno::domain
