/*
 * Holds a small value record whose member initializers are its defaults, replaced whole on update
 * and checked by a validator that returns the first broken rule.
 */
#pragma once
// The lyrics settings group: timing correction, size, alignment and the search index.
#include <cstdint>

#include "zuno/domain/settings/invalid_setting.hpp"
#include "zuno/domain/wire/io.hpp"

namespace zuno::domain {

enum class LyricsFontSize : std::uint8_t { Small, Medium, Large, ExtraLarge };
enum class LyricsAlignment : std::uint8_t { Left, Center };

struct LyricsSettings {
    // Milliseconds with a sign: -250 and 250 are a quarter of a second in opposite directions.
    std::int32_t global_offset_ms = 0;
    LyricsFontSize font_size = LyricsFontSize::Medium;
    LyricsAlignment alignment = LyricsAlignment::Left;
    bool index_for_search = false;
    bool operator==(const LyricsSettings&) const = default;
};

LyricsSettings lyrics_settings_default();
SettingsCheck validate_lyrics_settings(const LyricsSettings& settings);

}  // namespace zuno::domain

namespace zuno::domain::wire {

ZUNO_WIRE_CHOICE_CODEC(LyricsFontSize);
ZUNO_WIRE_CHOICE_CODEC(LyricsAlignment);
ZUNO_WIRE_RECORD_CODEC(LyricsSettings);

}  // namespace zuno::domain::wire
