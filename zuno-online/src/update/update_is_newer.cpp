#include "zuno/online/update/update_is_newer.hpp"

#include <algorithm>
#include <string_view>
#include <tuple>

namespace zuno::online {
namespace {

bool is_numeric_identifier(std::string_view id) noexcept {
    return !id.empty() &&
           std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Digit strings without leading zeros, by value: the shorter is smaller, equal lengths compare
// digit by digit. Works for numbers of any length.
std::strong_ordering compare_digit_strings(std::string_view a, std::string_view b) noexcept {
    if (a.size() != b.size()) {
        return a.size() <=> b.size();
    }
    return a.compare(b) <=> 0;
}

// The digits without their leading zeros, keeping one digit.
std::string_view significant_digits(std::string_view digits) noexcept {
    const std::size_t first = std::min(digits.find_first_not_of('0'), digits.size() - 1);
    return digits.substr(first);
}

// One identifier against another. Numeric ones rank below alphanumeric ones.
std::strong_ordering compare_identifier(std::string_view a, std::string_view b,
                                        bool leading_zeros_allowed) noexcept {
    const bool a_numeric = is_numeric_identifier(a);
    const bool b_numeric = is_numeric_identifier(b);
    if (a_numeric && b_numeric) {
        if (!leading_zeros_allowed) {
            return compare_digit_strings(a, b);
        }
        const std::string_view a_value = significant_digits(a);
        const std::string_view b_value = significant_digits(b);
        if (const auto by_value = compare_digit_strings(a_value, b_value); by_value != 0) {
            return by_value;
        }
        // Equal values: fewer leading zeros rank lower.
        return (a.size() - a_value.size()) <=> (b.size() - b_value.size());
    }
    if (a_numeric != b_numeric) {
        return a_numeric ? std::strong_ordering::less : std::strong_ordering::greater;
    }
    return a.compare(b) <=> 0;  // ASCII order
}

std::strong_ordering compare_identifier_lists(const std::vector<std::string>& a,
                                              const std::vector<std::string>& b,
                                              bool leading_zeros_allowed) {
    const std::size_t shared = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < shared; ++i) {
        if (const auto order = compare_identifier(a[i], b[i], leading_zeros_allowed); order != 0) {
            return order;
        }
    }
    return a.size() <=> b.size();
}

}  // namespace

std::strong_ordering compare_precedence(const SemanticVersion& a, const SemanticVersion& b) {
    if (const auto core =
            std::tie(a.major, a.minor, a.patch) <=> std::tie(b.major, b.minor, b.patch);
        core != 0) {
        return core;
    }
    // A release ranks above its own pre-releases.
    if (a.pre_release.empty() != b.pre_release.empty()) {
        return a.pre_release.empty() ? std::strong_ordering::greater : std::strong_ordering::less;
    }
    return compare_identifier_lists(a.pre_release, b.pre_release, false);
}

std::strong_ordering compare_build_metadata(const SemanticVersion& a, const SemanticVersion& b) {
    // No build metadata ranks below any.
    if (a.build.empty() != b.build.empty()) {
        return a.build.empty() ? std::strong_ordering::less : std::strong_ordering::greater;
    }
    return compare_identifier_lists(a.build, b.build, true);
}

bool update_is_newer(const SemanticVersion& offered, const SemanticVersion& running) {
    if (const auto order = compare_precedence(offered, running); order != 0) {
        return order > 0;
    }
    return compare_build_metadata(offered, running) > 0;
}

}  // namespace zuno::online
