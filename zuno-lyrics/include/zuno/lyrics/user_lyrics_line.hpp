#pragma once
// One row of the lyrics editor as the page sends it: a text and, once synced, its start.
#include <cstdint>
#include <optional>
#include <string>

#include "zuno/domain/wire/io.hpp"

namespace zuno::lyrics {

struct UserLyricsLine {
    std::optional<std::uint32_t> start_ms;  // null or left out while the text is not synced
    std::string text;

    bool operator==(const UserLyricsLine&) const = default;
};

}  // namespace zuno::lyrics

namespace zuno::domain::wire {

ZUNO_WIRE_RECORD_CODEC(zuno::lyrics::UserLyricsLine);

}  // namespace zuno::domain::wire
