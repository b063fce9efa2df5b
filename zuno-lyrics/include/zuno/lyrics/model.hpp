#pragma once
// The parsed form of a lyrics text and its classifications. The store keeps every text raw; a
// `Lyrics` value is made from it by the parser whenever lines, words or tags are needed.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "zuno/domain/lyrics_source.hpp"
#include "zuno/domain/wire/io.hpp"

namespace zuno::lyrics {

using domain::lyrics_source_from_name;
using domain::lyrics_source_name;
using domain::LyricsSource;

// What a parsed text holds, from the least to the most precise timing.
enum class LyricsKind : std::uint8_t {
    None,
    Plain,
    Synced,
    Word,
};

struct LyricsWord {
    std::int64_t start_ms = 0;
    std::string text;  // with the space that follows it (the last word has none)

    bool operator==(const LyricsWord&) const = default;
};

struct LyricsLine {
    std::optional<std::int64_t> start_ms;  // absent in a plain value
    std::optional<std::int64_t> end_ms;    // only from a closing word tag
    std::string text;
    std::vector<LyricsWord> words;

    bool operator==(const LyricsLine&) const = default;
};

struct LyricsMeta {
    std::int64_t offset_ms = 0;  // the [offset:] tag, already applied to every time
    std::optional<std::string> title;
    std::optional<std::string> artist;
    std::optional<std::string> album;
    std::optional<std::int64_t> length_ms;
    std::optional<std::string> lang;

    bool operator==(const LyricsMeta&) const = default;
};

struct Lyrics {
    LyricsKind kind = LyricsKind::None;
    std::vector<LyricsLine> lines;
    LyricsMeta meta;

    bool operator==(const Lyrics&) const = default;
};

}  // namespace zuno::lyrics

namespace zuno::domain::wire {

ZUNO_WIRE_CHOICE_CODEC(zuno::lyrics::LyricsKind);
ZUNO_WIRE_RECORD_CODEC(zuno::lyrics::LyricsWord);
ZUNO_WIRE_RECORD_CODEC(zuno::lyrics::LyricsLine);
ZUNO_WIRE_RECORD_CODEC(zuno::lyrics::LyricsMeta);
ZUNO_WIRE_RECORD_CODEC(zuno::lyrics::Lyrics);

}  // namespace zuno::domain::wire
