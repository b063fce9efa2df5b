#pragma once
// A semantic version (SemVer 2.0.0) with a strict parser and its canonical text form.
//
// The parser takes "major.minor.patch", an optional "-" pre-release and an optional "+" build
// metadata, and nothing around them (callers trim first). Numeric core parts and numeric
// pre-release identifiers have no leading zeros; identifiers are non-empty runs of ASCII
// letters, digits and '-'; build identifiers may have leading zeros.
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace zuno::online {

struct SemanticVersion {
    std::uint64_t major = 0;
    std::uint64_t minor = 0;
    std::uint64_t patch = 0;
    std::vector<std::string> pre_release;
    std::vector<std::string> build;

    friend bool operator==(const SemanticVersion&, const SemanticVersion&) = default;
};

// Why a text is not a semantic version.
enum class VersionError : std::uint8_t {
    Malformed,     // not major.minor.patch[-pre][+build], or an empty identifier
    LeadingZero,   // a numeric core part or pre-release identifier with a leading zero
    TooLarge,      // a core part above 2^64 − 1
    BadCharacter,  // an identifier with a character other than [0-9A-Za-z-]
};

std::expected<SemanticVersion, VersionError> parse_semantic_version(std::string_view text);

// "1.4.0", "1.4.0-beta.1", "1.4.0-beta.1+build.7".
std::string to_string(const SemanticVersion& version);

}  // namespace zuno::online
