#pragma once
// The general settings group: language, recent searches, window and tray behaviour, shortcuts
// and the compact players.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "zuno/domain/settings/invalid_setting.hpp"
#include "zuno/domain/wire/io.hpp"

namespace zuno::domain {

inline constexpr std::array<std::string_view, 2> SUPPORTED_LANGUAGES = {"en", "pt-BR"};
inline constexpr std::size_t MAX_RECENT_SEARCHES = 20;
inline constexpr std::size_t MAX_RECENT_SEARCH_CHARS = 200;
inline constexpr std::array<std::string_view, 5> GLOBAL_SHORTCUT_ACTIONS = {
    "playback.toggle", "playback.next", "playback.previous", "library.like_current",
    "window.toggle"};

enum class CompactStart : std::uint8_t { LastUsed, Bar, Square, Strip, Visualizer };

struct GeneralSettings {
    std::string language = "en";
    std::vector<std::string> recent_searches;
    bool native_title_bar = false;
    bool window_controls_left = false;
    bool notify_on_track_change = false;
    bool close_to_tray = false;
    bool start_minimized = false;
    bool launch_at_login = false;
    std::map<std::string, std::vector<std::string>> shortcut_bindings;
    std::map<std::string, std::string> global_shortcuts;
    bool compact_always_on_top = true;
    bool compact_show_lyric = true;
    bool compact_show_visualizer = false;
    bool compact_snap_to_corner = false;
    CompactStart compact_start = CompactStart::LastUsed;
    bool operator==(const GeneralSettings&) const = default;
};

GeneralSettings general_settings_default();

// Any language tag onto "en" or "pt-BR": the part before the first '-', '.' or '_',
// ASCII-lowercased, "pt" gives "pt-BR", everything else "en".
std::string_view supported_language(std::string_view tag);

// Whether `text` is a system-wide accelerator ("Ctrl+Alt+P", "MediaPlayPause", "F13").
bool is_accelerator(std::string_view text);

SettingsCheck validate_general_settings(const GeneralSettings& settings);

}  // namespace zuno::domain

namespace zuno::domain::wire {

ZUNO_WIRE_CHOICE_CODEC(CompactStart);
ZUNO_WIRE_RECORD_CODEC(GeneralSettings);

}  // namespace zuno::domain::wire
