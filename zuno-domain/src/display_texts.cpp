/*
 * Gives each settings group its display name in English. The returned views point at string
 * literals, so they stay valid for the whole program.
 */
#include "zuno/domain/display_texts.hpp"

namespace zuno::domain {

std::string_view settings_group_display_text(SettingsGroup group) {
    switch (group) {
        case SettingsGroup::General:
            return "General";
        case SettingsGroup::Playback:
            return "Playback";
        case SettingsGroup::Audio:
            return "Audio";
        case SettingsGroup::Library:
            return "Library";
        case SettingsGroup::Appearance:
            return "Appearance";
        case SettingsGroup::Layout:
            return "Layout";
        case SettingsGroup::Lyrics:
            return "Lyrics";
        case SettingsGroup::Online:
            return "Online";
        case SettingsGroup::Advanced:
            return "Advanced";
    }
    // Reached only if `group` holds a value outside the listed enumerators, such as one cast from
    // an integer.
    return "General";
}

}  // namespace zuno::domain
