#pragma once
// Where a stored lyrics text came from. Kept in the domain because the track record carries the
// lyrics the scan found; the lyrics component uses this same type.
#include <cstdint>
#include <optional>
#include <string_view>

#include "zuno/domain/wire/io.hpp"

namespace zuno::domain {

enum class LyricsSource : std::uint8_t {
    User,
    Sidecar,
    Embedded,
    Online,
};

// "user", "sidecar", "embedded", "online": the values of `lyrics.source` in the database.
std::string_view lyrics_source_name(LyricsSource source);
std::optional<LyricsSource> lyrics_source_from_name(std::string_view name);

}  // namespace zuno::domain

namespace zuno::domain::wire {

ZUNO_WIRE_CHOICE_CODEC(LyricsSource);

}  // namespace zuno::domain::wire
