#pragma once
// The nine settings groups, the unit in which settings are stored and changed.
#include <cstdint>
#include <string_view>

#include "zuno/domain/wire/io.hpp"

namespace zuno::domain {

enum class SettingsGroup : std::uint8_t {
    General,
    Playback,
    Audio,
    Library,
    Appearance,
    Layout,
    Lyrics,
    Online,
    Advanced,
};

inline constexpr std::size_t kSettingsGroupCount = 9;

// The display text used in messages: the variant name ("Appearance").
std::string_view settings_group_display_text(SettingsGroup group);

}  // namespace zuno::domain

namespace zuno::domain::wire {

ZUNO_WIRE_CHOICE_CODEC(SettingsGroup);

}  // namespace zuno::domain::wire
