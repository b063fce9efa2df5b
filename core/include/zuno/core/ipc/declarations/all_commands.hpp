/*
 * Turns the 26 family lists into one compile-time list, and checks it against a second list
 * written out by hand. `JoinLists` glues the families together in the order given, so a command's
 * place in the registry comes from its family's place here and its own place inside that family.
 * `RouterOrder` repeats the same declarations grouped for the router. A new command goes into its
 * family's list and into `RouterOrder`, and `kCommandCount` rises with it; otherwise the
 * assertions at the end stop the build. A struct that is declared but put in neither list is not
 * noticed by them.
 */
#pragma once
// Every command declaration, in the two orders the program uses: the registry's (the order the
// page's bindings describe them in, from `app_ready` to `cover_revert`) and the router's table
// (by family, as the router lists its commands). Both hold the same 186 declarations.
#include "zuno/core/ipc/declarations/app_audio.hpp"
#include "zuno/core/ipc/declarations/artist_info.hpp"
#include "zuno/core/ipc/declarations/backups.hpp"
#include "zuno/core/ipc/declarations/catalog.hpp"
#include "zuno/core/ipc/declarations/collections.hpp"
#include "zuno/core/ipc/declarations/covers.hpp"
#include "zuno/core/ipc/declarations/diagnostics.hpp"
#include "zuno/core/ipc/declarations/labels.hpp"
#include "zuno/core/ipc/declarations/ledger.hpp"
#include "zuno/core/ipc/declarations/library_health.hpp"
#include "zuno/core/ipc/declarations/library_roots.hpp"
#include "zuno/core/ipc/declarations/lyrics.hpp"
#include "zuno/core/ipc/declarations/matching.hpp"
#include "zuno/core/ipc/declarations/online.hpp"
#include "zuno/core/ipc/declarations/playback_queue.hpp"
#include "zuno/core/ipc/declarations/playlist_files.hpp"
#include "zuno/core/ipc/declarations/playlist_folders.hpp"
#include "zuno/core/ipc/declarations/playlists.hpp"
#include "zuno/core/ipc/declarations/reports.hpp"
#include "zuno/core/ipc/declarations/settings.hpp"
#include "zuno/core/ipc/declarations/shortcuts_timers.hpp"
#include "zuno/core/ipc/declarations/smart_playlists.hpp"
#include "zuno/core/ipc/declarations/themes.hpp"
#include "zuno/core/ipc/declarations/updates.hpp"
#include "zuno/core/ipc/declarations/user_css.hpp"
#include "zuno/core/ipc/declarations/window.hpp"

namespace zuno::core::ipc::cmd {

// Declared without a body on purpose: only the two specialisations below have a `type`. Joining no
// lists at all, or passing something that is not a `CommandList`, is therefore a compile error and
// not an empty result.
template <class... L>
struct JoinLists;
// The end of the recursion: a single list left over is the answer. It is also what a join of just
// one family gives.
template <class... A>
struct JoinLists<CommandList<A...>> {
    using type = CommandList<A...>;
};
// Merges the first two lists and puts the result back in front of the rest, so each step leaves
// one list fewer and keeps the order. For example {a, b}, {c}, {d} becomes {a, b, c}, {d} and then
// {a, b, c, d}. The 26 families below take 25 such steps. It needs at least two lists, so it never
// competes with the single-list case above.
template <class... A, class... B, class... Rest>
struct JoinLists<CommandList<A...>, CommandList<B...>, Rest...> {
    using type = typename JoinLists<CommandList<A..., B...>, Rest...>::type;
};

using RegistryOrder =
    JoinLists<AppAudioCommands, PlaybackQueueCommands, ShortcutsTimersCommands, CatalogCommands,
              LyricsCommands, CollectionsCommands, PlaylistsCommands, SmartPlaylistsCommands,
              PlaylistFoldersCommands, LibraryHealthCommands, PlaylistFilesCommands, LabelsCommands,
              SettingsCommands, LibraryRootsCommands, LedgerCommands, BackupsCommands,
              DiagnosticsCommands, ThemesCommands, WindowCommands, UserCssCommands, ReportsCommands,
              OnlineCommands, UpdatesCommands, MatchingCommands, ArtistInfoCommands,
              CoversCommands>::type;

using RouterOrder = CommandList<
    // Application
    app_ready, get_app_info, playlist_import_discard, get_settings, open_ledger_backups_dir,
    backup_discard, log_ui_message, theme_import_discard, safe_mode_exit, safe_mode_enter,
    crash_report_dismiss,
    // Playback and queue
    get_audio_state, list_output_devices, play_track, toggle_play, pause_track, resume_track,
    set_volume, seek_to, analysis_subscribe, analysis_unsubscribe, play_queue, play_next_track,
    play_previous_track, jump_to_queue_entry, toggle_shuffle, toggle_repeat, set_shuffle_mode,
    play_smart_shuffle, get_queue_state, take_restore_notice, remove_from_queue, move_in_queue,
    add_to_queue, clear_queue, shuffle_upcoming, start_radio, get_timers_state,
    set_stop_after_current, set_sleep_timer,
    // Library folders
    roots_list, root_add, root_remove, root_set_enabled, root_rescan, excludes_set,
    // Settings
    get_library_path, update_settings,
    // Catalogue
    tracks_page, tracks_ids, tracks_by_ids, cover_accent, track_details, albums_page, home_sections,
    album_page, artist_page, artists_page, genres_list, years_list, get_artist_detail, search,
    get_smart_shuffle,
    // Playlists and smart playlists
    playlist_list, playlist_get, playlist_create, playlist_rename, playlist_set_description,
    playlist_delete, playlist_restore, playlist_duplicate, playlist_existing, playlist_add_tracks,
    playlist_remove_items, playlist_move_items, playlist_items, playlist_track_ids,
    playlist_smart_presets, playlist_smart_create, playlist_smart_rules, playlist_smart_update,
    playlist_smart_refresh, playlist_smart_preview, playlist_folder_list, playlist_folder_create,
    playlist_folder_rename, playlist_folder_set_collapsed, playlist_folder_delete,
    playlist_folder_move, playlist_move, playlist_set_pinned,
    // Playlist files
    playlist_import_open, playlist_import_confirm, playlist_export,
    // Lyrics
    lyrics_get, lyrics_search, lyrics_set_offset, lyrics_save_user, lyrics_delete_user,
    lyrics_import, lyrics_export, lyrics_online_fetch, lyrics_online_search, lyrics_online_apply,
    lyrics_online_remove,
    // Labels, likes, ratings, history, time machine, metadata overrides
    favorite_set, favorites_counts, history_page, history_remove, history_clear,
    time_machine_report, rating_set, metadata_override_state, metadata_override_set,
    metadata_override_clear, label_list, label_create, label_update, label_delete, label_assign,
    label_usage,
    // Health, folders and ledger
    folders_tree, folder_reveal, track_reveal, library_health_report, missing_forget,
    missing_unforget, missing_relink, select_library_folder, get_ledger_info, export_ledger,
    // Online features and covers
    online_status, online_clear_cache, online_enable, online_enable_background, online_match_status,
    online_match_start, online_match_stop, online_match_review, online_match_accept,
    online_match_reject, enrich_status, artist_info_get, artist_info_fetch, artist_info_set_hidden,
    cover_options, cover_online_find, cover_online_apply, cover_choose_file, cover_revert,
    // Themes and user stylesheet
    load_themes, save_theme, theme_delete, theme_export, theme_import_open, theme_import_confirm,
    set_active_theme, select_custom_background, user_css_get, user_css_read, user_css_save,
    user_css_open_folder,
    // Windows, layout, shortcuts and files from outside
    global_shortcuts_status, get_layout_state, set_layout_mode, set_fullscreen, window_minimize,
    window_toggle_maximize, window_is_maximized, window_close, window_start_drag,
    external_add_folder,
    // Backups
    get_backup_info, export_backup, backup_open, backup_restore,
    // Updates
    update_status, update_enable, update_check, update_download, update_install, update_open_page,
    // Diagnostics, crash reports and contact
    export_diagnostics, crash_report_get, contact_draft, contact_open_mail>;

// Ties the joined list to the constant in command_table.hpp. `command_index` promises values from
// 0 to `kCommandCount - 1`, so adding or removing a command has to change the constant in the same
// edit.
static_assert(RegistryOrder::size == kCommandCount);
// Holds only while `AppAudioCommands` is the first family in the join and `app_ready` is the first
// entry of that family. `ipc_bindings_builder` promises its callers this start.
static_assert(RegistryOrder::names.front() == "app_ready");
// The same guard for the other end: `CoversCommands` has to stay the last family, so a new family
// goes somewhere before it. Moving a family in the middle passes both end checks but still changes
// the order of the generated bindings.
static_assert(RegistryOrder::names.back() == "cover_revert");
// Compares which commands are listed, not where they stand, because the two orders differ on
// purpose: the third entry is `get_audio_state` in the registry and `playlist_import_discard` in
// the router. It catches a command that was added to or removed from just one of the lists.
// `RouterOrder` has no size check of its own; it gets its count through this comparison.
static_assert(same_commands<RegistryOrder, RouterOrder>(),
              "the registry and the router list the same commands, each once");

}  // namespace zuno::core::ipc::cmd
