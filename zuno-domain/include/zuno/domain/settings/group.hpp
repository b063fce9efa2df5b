#pragma once
// The nine settings groups, the unit in which settings are stored and changed.
#include <cstdint>
#include <string_view>

#include "zuno/domain/wire/wire.hpp"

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

template <>
struct zuno::domain::wire::Declare<zuno::domain::SettingsGroup> {
    static const auto& get() {
        static const auto d =
            choice<SettingsGroup>("SettingsGroup", "zuno_domain::settings")
                .doc({"A settings group. Groups are added together with their first setting."})
                .rename_all(Rename::CamelCase)
                .variants({
                    variant(SettingsGroup::General, "General"),
                    variant(SettingsGroup::Playback, "Playback"),
                    variant(SettingsGroup::Audio, "Audio"),
                    variant(SettingsGroup::Library, "Library"),
                    variant(SettingsGroup::Appearance, "Appearance"),
                    variant(SettingsGroup::Layout, "Layout"),
                    variant(SettingsGroup::Lyrics, "Lyrics"),
                    variant(SettingsGroup::Online, "Online"),
                    variant(SettingsGroup::Advanced, "Advanced"),
                });
        return d;
    }
};
