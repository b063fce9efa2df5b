#pragma once
// The user stylesheets as the page sees them: which one a command is about, what reading one
// found, one file as the editor shows it, and the snapshot of what to apply now.
#include <cstdint>
#include <optional>
#include <string>

#include "zuno/domain/wire/io.hpp"

namespace zuno::domain {

enum class UserCssScope : std::uint8_t { Global, Theme };
enum class UserCssStatus : std::uint8_t { Ok, Missing, TooLarge, InvalidText, Unreadable };

struct UserCssFile {
    UserCssStatus status = UserCssStatus::Missing;
    std::string text;  // empty unless the status is ok
    bool operator==(const UserCssFile&) const = default;
};

struct UserCssSnapshot {
    bool enabled = false;
    bool safe_mode = false;
    std::optional<std::string> global;
    std::optional<std::string> theme;
    bool operator==(const UserCssSnapshot&) const = default;
};

}  // namespace zuno::domain

namespace zuno::domain::wire {

ZUNO_WIRE_CHOICE_CODEC(UserCssScope);
ZUNO_WIRE_CHOICE_CODEC(UserCssStatus);
ZUNO_WIRE_RECORD_CODEC(UserCssFile);
ZUNO_WIRE_RECORD_CODEC(UserCssSnapshot);

}  // namespace zuno::domain::wire
