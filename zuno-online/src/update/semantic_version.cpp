/*
 * Reads and writes semantic versions of the form major.minor.patch with optional pre-release and
 * build parts. Parsing cuts the text at its first plus sign, then cuts what is left at its first
 * hyphen, and checks the pieces from left to right, so the leftmost bad piece decides the error.
 * Nothing is trimmed: a blank around the text makes it fail. Writing puts the same separators
 * back.
 */
#include "zuno/online/update/semantic_version.hpp"

#include <charconv>

#include <fmt/format.h>

namespace zuno::online {
namespace {

constexpr bool is_digit(char c) noexcept {
    return c >= '0' && c <= '9';
}

constexpr bool is_identifier_char(char c) noexcept {
    return is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}

// True for an empty text too, so callers have to rule that out themselves.
bool all_digits(std::string_view text) noexcept {
    for (const char c : text) {
        if (!is_digit(c)) {
            return false;
        }
    }
    return true;
}

std::expected<std::uint64_t, VersionError> parse_core_number(std::string_view text) {
    if (text.empty() || !all_digits(text)) {
        return std::unexpected(VersionError::Malformed);
    }
    // A lone "0" is a valid number, while "01" is not.
    if (text.size() > 1 && text.front() == '0') {
        return std::unexpected(VersionError::LeadingZero);
    }
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The text is known to be digits only, so a failure here means that the value does not fit in
    // 64 bits.
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::unexpected(VersionError::TooLarge);
    }
    return value;
}

// Dot-separated identifiers; `numeric_without_leading_zero` is the pre-release rule.
std::expected<std::vector<std::string>, VersionError> parse_identifiers(
    std::string_view text, bool numeric_without_leading_zero) {
    std::vector<std::string> identifiers;
    std::size_t begin = 0;
    // Each round takes the text up to the next dot. "rc.1" gives "rc" and then "1", and the
    // missing dot after "1" ends the loop.
    while (true) {
        const std::size_t dot = text.find('.', begin);
        const std::string_view identifier = text.substr(
            begin, dot == std::string_view::npos ? std::string_view::npos : dot - begin);
        // Catches an empty part as well as leading, trailing and doubled dots, such as "rc." or
        // "a..b".
        if (identifier.empty()) {
            return std::unexpected(VersionError::Malformed);
        }
        for (const char c : identifier) {
            if (!is_identifier_char(c)) {
                return std::unexpected(VersionError::BadCharacter);
            }
        }
        // Only purely numeric identifiers are concerned: "01" is refused, "0" and "0a" pass. Build
        // metadata may keep "01".
        if (numeric_without_leading_zero && identifier.size() > 1 && identifier.front() == '0' &&
            all_digits(identifier)) {
            return std::unexpected(VersionError::LeadingZero);
        }
        identifiers.emplace_back(identifier);
        if (dot == std::string_view::npos) {
            return identifiers;
        }
        begin = dot + 1;
    }
}

}  // namespace

std::expected<SemanticVersion, VersionError> parse_semantic_version(std::string_view text) {
    SemanticVersion version;
    std::string_view core = text;
    std::string_view pre_release;
    std::string_view build;
    bool has_pre_release = false;
    bool has_build = false;
    // The build part has to be cut off first, because it may contain hyphens: in "1.0.0+a-b" the
    // hyphen belongs to the build and starts no pre-release.
    if (const auto plus = core.find('+'); plus != std::string_view::npos) {
        build = core.substr(plus + 1);
        core = core.substr(0, plus);
        // The flag tells "1.0.0+" from "1.0.0". The first has an empty build part and must fail,
        // which the empty view alone could not show.
        has_build = true;
    }
    if (const auto minus = core.find('-'); minus != std::string_view::npos) {
        pre_release = core.substr(minus + 1);
        core = core.substr(0, minus);
        has_pre_release = true;
    }

    std::uint64_t* const parts[] = {&version.major, &version.minor, &version.patch};
    std::size_t begin = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        const std::size_t dot = core.find('.', begin);
        const bool last = i == 2;
        if (last != (dot == std::string_view::npos)) {
            return std::unexpected(VersionError::Malformed);
        }
        auto number =
            parse_core_number(core.substr(begin, last ? std::string_view::npos : dot - begin));
        if (!number) {
            return std::unexpected(number.error());
        }
        *parts[i] = *number;
        // After the last number dot is npos and this wraps to 0, which has no effect because the
        // loop ends.
        begin = dot + 1;
    }
    if (has_pre_release) {
        auto identifiers = parse_identifiers(pre_release, true);
        if (!identifiers) {
            return std::unexpected(identifiers.error());
        }
        version.pre_release = std::move(*identifiers);
    }
    if (has_build) {
        auto identifiers = parse_identifiers(build, false);
        if (!identifiers) {
            return std::unexpected(identifiers.error());
        }
        version.build = std::move(*identifiers);
    }
    return version;
}

// Empty lists add no separator, so a parsed version is written back as the text it was read from.
std::string to_string(const SemanticVersion& version) {
    std::string text = fmt::format("{}.{}.{}", version.major, version.minor, version.patch);
    if (!version.pre_release.empty()) {
        text += fmt::format("-{}", fmt::join(version.pre_release, "."));
    }
    if (!version.build.empty()) {
        text += fmt::format("+{}", fmt::join(version.build, "."));
    }
    return text;
}

}  // namespace zuno::online
