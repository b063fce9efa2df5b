// The wire declarations of the types in layout.hpp: their descriptions and codecs.
#include "zuno/domain/settings/layout.hpp"

#include "wire/sort_direction_description.hpp"
#include "zuno/domain/wire/wire.hpp"

namespace zuno::domain::wire {

// Names the tabs alone. Whether the panel is open is a separate setting, right_panel_open, so a
// closed panel needs no variant here.
template <>
struct Declare<RightPanelTab> {
    static const auto& get() {
        // The three names are one word each, so SnakeCase just lowers them, "Queue" to "queue". A
        // two-word tab would get an underscore, unlike the camelCase keys of the record that holds
        // this choice.
        static const auto d = choice<RightPanelTab>("RightPanelTab", "zuno_domain::settings")
                                  .doc({"The tab the right panel shows."})
                                  .rename_all(Rename::SnakeCase)
                                  .variants({variant(RightPanelTab::Queue, "Queue"),
                                             variant(RightPanelTab::Lyrics, "Lyrics"),
                                             variant(RightPanelTab::Info, "Info")});
        return d;
    }
};

ZUNO_WIRE_DEFINE_CHOICE_CODEC(RightPanelTab)

template <>
struct Declare<PlaylistSort> {
    static const auto& get() {
        // A variant carries no data, so Custom says that the dragged order applies but not what
        // that order is.
        static const auto d =
            choice<PlaylistSort>("PlaylistSort", "zuno_domain::settings")
                .doc({"How the sidebar orders playlists and folders."})
                .rename_all(Rename::SnakeCase)
                .variants({
                    variant(PlaylistSort::Custom, "Custom")
                        .doc({"The order the user arranged by dragging."}),
                    variant(PlaylistSort::Name, "Name").doc({"Alphabetical."}),
                    variant(PlaylistSort::Recent, "Recent")
                        .doc({"Most recently changed first (folders stay alphabetical)."}),
                });
        return d;
    }
};

ZUNO_WIRE_DEFINE_CHOICE_CODEC(PlaylistSort)

template <>
struct Declare<PlayerBarLayout> {
    static const auto& get() {
        // Only a name such as "centered" goes over the wire. The arrangement in the docs is
        // carried out by the code that reads the value, so a changed layout needs its doc text
        // changed by hand.
        static const auto d =
            choice<PlayerBarLayout>("PlayerBarLayout", "zuno_domain::settings")
                .doc({"How the player bar is laid out."})
                .rename_all(Rename::SnakeCase)
                .variants({
                    variant(PlayerBarLayout::Classic, "Classic")
                        .doc({"The song on the left, the controls and progress in the middle, the "
                              "extras on the right."}),
                    variant(PlayerBarLayout::Centered, "Centered")
                        .doc({"The controls sit exactly in the middle of the bar, whatever the "
                              "song title's length."}),
                    variant(PlayerBarLayout::Minimal, "Minimal")
                        .doc({"A thin bar: the song, play / previous / next and the progress "
                              "line, and the volume."}),
                });
        return d;
    }
};

ZUNO_WIRE_DEFINE_CHOICE_CODEC(PlayerBarLayout)

template <>
struct Declare<StartPage> {
    static const auto& get() {
        // The variants name whole pages and carry no argument. A page that needs one, such as a
        // single album, does not fit this choice as it is.
        static const auto d =
            choice<StartPage>("StartPage", "zuno_domain::settings")
                .doc({"The page Zuno opens on."})
                .rename_all(Rename::SnakeCase)
                .variants({variant(StartPage::Home, "Home"), variant(StartPage::Tracks, "Tracks"),
                           variant(StartPage::Albums, "Albums"),
                           variant(StartPage::Artists, "Artists"),
                           variant(StartPage::Playlists, "Playlists"),
                           variant(StartPage::Liked, "Liked")});
        return d;
    }
};

ZUNO_WIRE_DEFINE_CHOICE_CODEC(StartPage)

template <>
struct Declare<ViewSortDir> {
    static const auto& get() {
        // The variants come from the shared helper, so this declaration supplies only the type's
        // own name, module path and doc. A change to the direction names belongs in the helper and
        // reaches the other types described through it.
        static const auto d = sort_direction_description<ViewSortDir>(
            "ViewSortDir", "zuno_domain::settings", {"The direction of a sort."});
        return d;
    }
};

ZUNO_WIRE_DEFINE_CHOICE_CODEC(ViewSortDir)

template <>
struct Declare<TableColumns> {
    using S = TableColumns;
    static const auto& get() {
        // The keys "tracks" and "search" are the same before and after CamelCase. None and an
        // empty list have to stay apart all the way through: if an empty list were read as absent,
        // a user who removed every optional column would get the table's default columns back.
        static const auto d =
            record<S>("TableColumns", "zuno_domain::settings")
                .doc({"The optional columns of each table the user can arrange, in the order they "
                      "show.",
                      "`None` means the table's own default; an empty list is a real choice (no "
                      "optional",
                      "column). The ids are the frontend's column names: unknown ids are ignored "
                      "there."})
                .rename_all(Rename::CamelCase)
                .defaults()
                .fields(field(&S::tracks, "tracks")
                            .doc({"The Tracks table (also Liked, Genre songs and Folders, which "
                                  "share its columns)."}),
                        field(&S::search, "search").doc({"The search results table."}));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(TableColumns)

template <>
struct Declare<TrackView> {
    using S = TrackView;
    static const auto& get() {
        // No defaults are declared, unlike for TableColumns and LayoutSettings: an id and a name
        // belong to one saved view and have no common value. The seven field names are single
        // words, so CamelCase leaves them as they are. The sort key and its direction are separate
        // fields, so a view sorted by artist has "artist" in sort and the direction in dir.
        static const auto d =
            record<S>("TrackView", "zuno_domain::settings")
                .doc({"A saved view of the Tracks screen: a sort, a filter and a set of columns, "
                      "under a name."})
                .rename_all(Rename::CamelCase)
                .fields(
                    field(&S::id, "id").doc({"Stable id (a-z, 0-9, - and _), made by the app."}),
                    field(&S::name, "name"),
                    field(&S::sort, "sort")
                        .doc({"The sort key, as the Tracks screen names it (`artist`, "
                              "`added`, …)."}),
                    field(&S::dir, "dir"),
                    field(&S::columns, "columns").doc({"The optional columns, in order."}),
                    field(&S::text, "text").doc({"The filter box's text (search operators work)."}),
                    field(&S::liked, "liked").doc({"Only liked tracks."}));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(TrackView)

template <>
struct Declare<LayoutSettings> {
    using S = LayoutSettings;
    // Order and visibility are separate lists, so a hidden entry can keep its place in the order
    // for when it is shown again. An order list may be partial: with built-in entries A, B, C and
    // a stored order of C alone, the result is C, A, B. An entry the app gains later therefore
    // lands after the arranged ones, with no change to stored settings.
    static const auto& get() {
        // CamelCase makes keys such as "rightPanelWidth". The values for a fresh layout come from
        // layout_settings_default, and this chain neither states nor checks a limit for the
        // widths. table_columns and track_views hold records with a Declare of their own above, so
        // the naming style of their inner keys is set there and not here.
        static const auto d =
            record<S>("LayoutSettings", "zuno_domain::settings")
                .doc({"The geometry of the app shell: which panels are open and how wide they "
                      "are, and which",
                      "sidebar entries and Home sections are shown, in which order."})
                .rename_all(Rename::CamelCase)
                .defaults(layout_settings_default)
                .fields(
                    field(&S::sidebar_collapsed, "sidebar_collapsed")
                        .doc({"The left sidebar shows icons only."}),
                    field(&S::sidebar_width, "sidebar_width")
                        .doc({"Width of the left sidebar when it is expanded."}),
                    field(&S::right_panel_open, "right_panel_open"),
                    field(&S::right_panel_width, "right_panel_width"),
                    field(&S::right_panel_tab, "right_panel_tab"),
                    field(&S::playlist_sort, "playlist_sort")
                        .doc({"How the sidebar orders playlists and folders."}),
                    field(&S::sidebar_order, "sidebar_order")
                        .doc({"Sidebar entry ids in the order the user arranged; entries not "
                              "listed keep their",
                              "built-in order after the listed ones. Unknown ids are ignored by "
                              "the app."}),
                    field(&S::sidebar_hidden, "sidebar_hidden")
                        .doc({"Sidebar entry ids the user hid."}),
                    field(&S::home_order, "home_order")
                        .doc({"Home section ids in the order the user arranged (as "
                              "`sidebar_order`)."}),
                    field(&S::home_hidden, "home_hidden").doc({"Home section ids the user hid."}),
                    field(&S::player_bar, "player_bar"), field(&S::start_page, "start_page"),
                    field(&S::table_columns, "table_columns")
                        .doc({"The columns of the tables the user arranged."}),
                    field(&S::track_views, "track_views")
                        .doc({"Saved views of the Tracks screen, in the order the user made "
                              "them."}));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(LayoutSettings)

}  // namespace zuno::domain::wire
