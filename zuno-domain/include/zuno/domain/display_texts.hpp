#pragma once
// Fixed English texts that turn domain values into words for messages and file names.
#include <string>
#include <string_view>

#include "zuno/domain/settings/group.hpp"

namespace zuno::domain {

// A failed check of a theme value: what failed ("id", "name", "length") and why ("empty",
// "too long", ...). Refers to static texts only.
struct ThemeCheckFailure {
    std::string_view subject;
    std::string_view reason;
};

// "invalid theme " + subject + ": " + reason.
std::string theme_check_message(const ThemeCheckFailure& failure);

}  // namespace zuno::domain
