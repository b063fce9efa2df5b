/*
 * Reads a Retry-After value as a wait, giving nothing when the header is absent and 300 s when it
 * is there but not a plain count of seconds, such as a date.
 */
#include "zuno/online/client/retry_after.hpp"

#include "client/header_value.hpp"

#include <algorithm>
#include <chrono>

namespace zuno::online {

std::optional<Duration> retry_after_wait(std::optional<std::string_view> value) {
    using namespace std::chrono_literals;
    if (!value) {
        return std::nullopt;
    }
    constexpr Duration kUnusable = 300s;
    if (!detail::is_header_value(*value)) {
        return kUnusable;
    }
    std::string_view text = *value;
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return kUnusable;
    }
    text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    // Nine digits at most, so 999999999 s still fits Duration's 64-bit nanoseconds; a tenth digit
    // gives 300 s.
    if (text.size() > 9 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return kUnusable;
    }
    std::int64_t seconds = 0;
    for (const char c : text) {
        seconds = seconds * 10 + (c - '0');
    }
    return std::chrono::seconds(seconds);
}

}  // namespace zuno::online
