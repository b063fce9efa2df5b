#pragma once
// The reason a smart-rule document is refused, apart from the document itself so that an error
// type can carry it without the wire machinery.
#include <cstdint>
#include <string>

namespace zuno::domain {

// The one error of the rule document.
struct SmartRulesError {
    enum class Kind : std::uint8_t {
        Version,
        TooManyRules,
        TooManyGroups,
        OpNotAllowed,
        BadValue,
        BadLimit,
        Unreadable,
    };
    Kind kind = Kind::Unreadable;
    std::uint32_t version = 0;  // the version read, for Kind::Version

    // "unsupported rules version 2", "too many rules (at most 50)", ...
    std::string display() const;
    bool operator==(const SmartRulesError&) const = default;
};

}  // namespace zuno::domain
