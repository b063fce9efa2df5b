/*
 * Maps the enumerators of scan phase, settings group and playback status to the fixed words used
 * for them on the wire. The returned views point to string literals, so they stay valid for the
 * whole run.
 */
#include "zuno/core/ipc/events/event_vocabulary.hpp"

namespace zuno::core::ipc::events {

std::string_view scan_phase_wire_name(ScanPhase phase) {
    switch (phase) {
        case ScanPhase::Walking:
            return "walking";
        case ScanPhase::Reading:
            return "reading";
        case ScanPhase::Saving:
            return "saving";
    }
    // The switches here have no default case, which lets a compiler warn about an unhandled
    // enumerator. A value outside the enumeration gets this fallback.
    return "walking";
}

std::string_view settings_group_wire_name(SettingsGroup group) {
    switch (group) {
        case SettingsGroup::General:
            return "general";
        case SettingsGroup::Playback:
            return "playback";
        case SettingsGroup::Audio:
            return "audio";
        case SettingsGroup::Library:
            return "library";
        case SettingsGroup::Appearance:
            return "appearance";
        case SettingsGroup::Layout:
            return "layout";
        case SettingsGroup::Lyrics:
            return "lyrics";
        case SettingsGroup::Online:
            return "online";
        case SettingsGroup::Advanced:
            return "advanced";
    }
    // The fallback is itself a valid group name, so a receiver cannot tell it from a real
    // `General`.
    return "general";
}

std::string_view playback_status_wire_name(PlaybackStatus status) {
    switch (status) {
        case PlaybackStatus::Stopped:
            return "stopped";
        case PlaybackStatus::Playing:
            return "playing";
        case PlaybackStatus::Paused:
            return "paused";
    }
    // An unlisted status reads as stopped, not as playing.
    return "stopped";
}

}  // namespace zuno::core::ipc::events
