/*
 * Declares one plain record that is stored and replaced as a unit, so a caller that changes a
 * single width must supply every other field as well. The member initializers carry the defaults,
 * and settings_default relies on them through Settings{}. Applying an update does not validate, so
 * validate_layout_settings has to be called separately.
 */
#pragma once
// The layout settings group: the geometry of the app shell, with the table columns and the saved
// views of the Tracks screen.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "zuno/domain/settings/invalid_setting.hpp"
#include "zuno/domain/smart_rules.hpp"
#include "zuno/domain/wire/io.hpp"

namespace zuno::domain {

enum class RightPanelTab : std::uint8_t { Queue, Lyrics, Info };
enum class PlaylistSort : std::uint8_t { Custom, Name, Recent };
enum class PlayerBarLayout : std::uint8_t { Classic, Centered, Minimal };
enum class StartPage : std::uint8_t { Home, Tracks, Albums, Artists, Playlists, Liked };
enum class ViewSortDir : std::uint8_t { Asc, Desc };

struct TableColumns {
    // An absent list and a present but empty one are different states and compare unequal, so code
    // must not collapse one into the other.
    std::optional<std::vector<std::string>> tracks;
    std::optional<std::vector<std::string>> search;
    bool operator==(const TableColumns&) const = default;
};

struct TrackView {
    std::string id;
    std::string name;
    std::string sort;
    ViewSortDir dir = ViewSortDir::Asc;
    std::vector<std::string> columns;
    std::string text;
    bool liked = false;
    bool operator==(const TrackView&) const = default;
};

struct LayoutSettings {
    bool sidebar_collapsed = false;
    std::uint16_t sidebar_width = 240;
    bool right_panel_open = true;
    std::uint16_t right_panel_width = 340;
    RightPanelTab right_panel_tab = RightPanelTab::Queue;
    PlaylistSort playlist_sort = PlaylistSort::Custom;
    // Equality goes element by element, so the same entries in another order count as a changed
    // setting.
    std::vector<std::string> sidebar_order;
    std::vector<std::string> sidebar_hidden;
    std::vector<std::string> home_order;
    std::vector<std::string> home_hidden;
    PlayerBarLayout player_bar = PlayerBarLayout::Classic;
    StartPage start_page = StartPage::Home;
    TableColumns table_columns;
    std::vector<TrackView> track_views;
    bool operator==(const LayoutSettings&) const = default;
};

LayoutSettings layout_settings_default();
// Reports only the first broken rule; a field inside the table columns is named with its parent,
// as in tableColumns.tracks.
SettingsCheck validate_layout_settings(const LayoutSettings& settings);

}  // namespace zuno::domain

namespace zuno::domain::wire {

ZUNO_WIRE_CHOICE_CODEC(RightPanelTab);
ZUNO_WIRE_CHOICE_CODEC(PlaylistSort);
ZUNO_WIRE_CHOICE_CODEC(PlayerBarLayout);
ZUNO_WIRE_CHOICE_CODEC(StartPage);
ZUNO_WIRE_CHOICE_CODEC(ViewSortDir);
ZUNO_WIRE_RECORD_CODEC(TableColumns);
ZUNO_WIRE_RECORD_CODEC(TrackView);
ZUNO_WIRE_RECORD_CODEC(LayoutSettings);

}  // namespace zuno::domain::wire
