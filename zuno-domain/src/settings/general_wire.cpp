// The wire declarations of the types in general.hpp: their descriptions and codecs.
#include "zuno/domain/settings/general.hpp"

#include "zuno/domain/wire/wire.hpp"

namespace zuno::domain::wire {

// LastUsed names no player but a rule for picking one, so code that opens a window has to resolve
// it to one of the others first.
template <>
struct Declare<CompactStart> {
    static const auto& get() {
        // SnakeCase sends "LastUsed" as "last_used"; the four one-word variants are just lowered,
        // "Strip" to "strip". The record below uses CamelCase for its keys, so this setting pairs
        // the camelCase key "compactStart" with a snake_case value.
        static const auto d =
            choice<CompactStart>("CompactStart", "zuno_domain::settings")
                .doc({"The compact player that opens when the user leaves the full layout."})
                .rename_all(Rename::SnakeCase)
                .variants({
                    variant(CompactStart::LastUsed, "LastUsed")
                        .doc({"The one that was in use last (the bar the very first time)."}),
                    variant(CompactStart::Bar, "Bar"),
                    variant(CompactStart::Square, "Square"),
                    variant(CompactStart::Strip, "Strip"),
                    variant(CompactStart::Visualizer, "Visualizer"),
                });
        return d;
    }
};

ZUNO_WIRE_DEFINE_CHOICE_CODEC(CompactStart)

template <>
struct Declare<GeneralSettings> {
    using S = GeneralSettings;
    // The two shortcut fields look alike but differ in shape. shortcut_bindings maps an action id
    // to a list, so an absent action (defaults) and an empty list (unbound) are different states;
    // "playback.toggle" fits is_action_id with 15 characters. global_shortcuts maps an id to one
    // accelerator, so absence alone means none; "Ctrl+Alt+P" passes is_accelerator because of Ctrl
    // and Alt.
    static const auto& get() {
        // CamelCase turns "recent_searches" into "recentSearches", the key
        // validate_general_settings writes as plain text in its failures, so renaming a field here
        // means changing those strings too. The default values are not in this chain:
        // general_settings_default returns GeneralSettings{}, so the remarks "On by default" and
        // "Off by default" repeat the struct's own initial values and have to be changed with
        // them.
        static const auto d =
            record<S>("GeneralSettings", "zuno_domain::settings")
                .rename_all(Rename::CamelCase)
                .defaults(general_settings_default)
                .fields(
                    field(&S::language, "language")
                        .doc({"UI language, one of [`SUPPORTED_LANGUAGES`]."}),
                    field(&S::recent_searches, "recent_searches")
                        .doc({"What the user searched for, newest first (the palette and the "
                              "search screen list them).",
                              "At most [`MAX_RECENT_SEARCHES`] entries of "
                              "1..=[`MAX_RECENT_SEARCH_CHARS`] characters,",
                              "no duplicates. The search screen clears it; nothing is added "
                              "during a private session."}),
                    field(&S::native_title_bar, "native_title_bar")
                        .doc({"Use the operating system's window frame instead of Zuno's own "
                              "title bar",
                              "(some tiling and Linux window managers work better with it). "
                              "Applied live."}),
                    field(&S::window_controls_left, "window_controls_left")
                        .doc({"Put the minimize, maximize and close buttons of Zuno's title bar "
                              "on the",
                              "left. Ignored with the native title bar."}),
                    field(&S::notify_on_track_change, "notify_on_track_change")
                        .doc({"Show a desktop notification (cover, title, artist) when the track "
                              "changes while Zuno's",
                              "window is not in front. Off by default; nothing leaves the "
                              "machine."}),
                    field(&S::close_to_tray, "close_to_tray")
                        .doc({"Closing the window hides it to the system tray and keeps playing; "
                              "\"Quit\" in the tray menu",
                              "exits. Off by default. Ignored when the system has no tray to "
                              "bring the window back from."}),
                    field(&S::start_minimized, "start_minimized")
                        .doc({"Start with the window hidden in the tray. Off by default; ignored "
                              "without a tray."}),
                    field(&S::launch_at_login, "launch_at_login")
                        .doc({"Start Zuno when the user logs in (a login item of the system, "
                              "removed when this is turned",
                              "off). Off by default. Combine with `start_minimized` to start "
                              "hidden in the tray."}),
                    field(&S::shortcut_bindings, "shortcut_bindings")
                        .doc({"The keys the user chose for an action, by action id "
                              "(`playback.toggle`): canonical",
                              "bindings (`Ctrl+Shift+M`), replacing the defaults of that action. "
                              "An action absent here",
                              "keeps its defaults; an empty list unbinds it."}),
                    field(&S::global_shortcuts, "global_shortcuts")
                        .doc({"System-wide shortcuts, by action id (one of "
                              "[`GLOBAL_SHORTCUT_ACTIONS`]): the accelerator",
                              "(`Ctrl+Alt+P`) that runs the action while another program has the "
                              "keyboard. An action absent",
                              "here has none. Where the system refuses a key (taken by another "
                              "program, or Wayland)",
                              "the setting stays and the editor shows why."}),
                    field(&S::compact_always_on_top, "compact_always_on_top")
                        .doc({"The compact players stay above other windows (the full layout "
                              "never does). On by default."}),
                    field(&S::compact_show_lyric, "compact_show_lyric")
                        .doc({"The compact players show the current lyric line. On by default."}),
                    field(&S::compact_show_visualizer, "compact_show_visualizer")
                        .doc({"The compact players show a small live spectrum. Off by default "
                              "(it costs a canvas)."}),
                    field(&S::compact_snap_to_corner, "compact_snap_to_corner")
                        .doc({"When a compact player is dropped, it moves to the nearest screen "
                              "corner. Off by default."}),
                    field(&S::compact_start, "compact_start")
                        .doc({"Which compact player the toggle and the title bar button open "
                              "from the full layout."}));
        return d;
    }
};

// Nothing declared for this record refers to validate_general_settings. The limits in the docs,
// such as the number and length of recent searches, are text here and are compared with real
// values only in that function.
ZUNO_WIRE_DEFINE_RECORD_CODEC(GeneralSettings)

}  // namespace zuno::domain::wire
