// The router's table made from the command declarations: the same names, argument keys and
// places to run as the table the router had before it was made from them, entry for entry, and
// the start-up check of the descriptions against it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "zuno/core/ipc/command_description.hpp"
#include "zuno/core/ipc/command_registry_check.hpp"
#include "zuno/core/ipc/command_table.hpp"

namespace zuno::core::ipc {
namespace {

// A copy of the table as it was written by hand, kept to compare once.
constexpr std::array<CommandSpec, kCommandCount> kTableBeforeDeclarations{{
    // Application
    {"app_ready", {}, RunsOn::Sync},
    {"get_app_info", {}, RunsOn::Sync},
    {"playlist_import_discard", {}, RunsOn::Sync},
    {"get_settings", {}, RunsOn::Sync},
    {"open_ledger_backups_dir", {}, RunsOn::Sync},
    {"backup_discard", {}, RunsOn::Sync},
    {"log_ui_message", {"level", "message"}, RunsOn::Sync},
    {"theme_import_discard", {}, RunsOn::Sync},
    {"safe_mode_exit", {}, RunsOn::Sync},
    {"safe_mode_enter", {}, RunsOn::Sync},
    {"crash_report_dismiss", {}, RunsOn::Sync},
    // Playback and queue
    {"get_audio_state", {}, RunsOn::Sync},
    {"list_output_devices", {}, RunsOn::Sync},
    {"play_track", {"trackId"}, RunsOn::Async},
    {"toggle_play", {}, RunsOn::Inline},
    {"pause_track", {}, RunsOn::Sync},
    {"resume_track", {}, RunsOn::Sync},
    {"set_volume", {"volume"}, RunsOn::Sync},
    {"seek_to", {"positionMs"}, RunsOn::Inline},
    {"analysis_subscribe", {"onFrame", "fps", "waveform"}, RunsOn::Inline},
    {"analysis_unsubscribe", {"id"}, RunsOn::Inline},
    {"play_queue", {"trackIds", "startIndex", "source"}, RunsOn::Async},
    {"play_next_track", {}, RunsOn::Async},
    {"play_previous_track", {}, RunsOn::Async},
    {"jump_to_queue_entry", {"entryId"}, RunsOn::Async},
    {"toggle_shuffle", {}, RunsOn::Async},
    {"toggle_repeat", {}, RunsOn::Inline},
    {"set_shuffle_mode", {"mode"}, RunsOn::Inline},
    {"play_smart_shuffle", {"mode"}, RunsOn::Async},
    {"get_queue_state", {}, RunsOn::Sync},
    {"take_restore_notice", {}, RunsOn::Sync},
    {"remove_from_queue", {"entryIds"}, RunsOn::Inline},
    {"move_in_queue", {"entryId", "toIndex"}, RunsOn::Sync},
    {"add_to_queue", {"trackIds", "position", "source"}, RunsOn::Sync},
    {"clear_queue", {"upcomingOnly"}, RunsOn::Async},
    {"shuffle_upcoming", {}, RunsOn::Sync},
    {"start_radio", {"seedTrackIds", "label"}, RunsOn::Async},
    {"get_timers_state", {}, RunsOn::Sync},
    {"set_stop_after_current", {"enabled"}, RunsOn::Inline},
    {"set_sleep_timer", {"timer"}, RunsOn::Sync},
    // Library folders
    {"roots_list", {}, RunsOn::Async},
    {"root_add", {}, RunsOn::Async},
    {"root_remove", {"id"}, RunsOn::Async},
    {"root_set_enabled", {"id", "enabled"}, RunsOn::Async},
    {"root_rescan", {"id"}, RunsOn::Async},
    {"excludes_set", {"id", "excludes"}, RunsOn::Async},
    // Settings
    {"get_library_path", {}, RunsOn::Async},
    {"update_settings", {"update"}, RunsOn::Async},
    // Catalogue
    {"tracks_page", {"args"}, RunsOn::Async},
    {"tracks_ids", {"args"}, RunsOn::Async},
    {"tracks_by_ids", {"ids"}, RunsOn::Async},
    {"cover_accent", {"coverHash"}, RunsOn::Async},
    {"track_details", {"trackId"}, RunsOn::Async},
    {"albums_page", {"args"}, RunsOn::Async},
    {"home_sections", {}, RunsOn::Async},
    {"album_page", {"albumId"}, RunsOn::Async},
    {"artist_page", {"artistId"}, RunsOn::Async},
    {"artists_page", {"args"}, RunsOn::Async},
    {"genres_list", {}, RunsOn::Async},
    {"years_list", {}, RunsOn::Async},
    {"get_artist_detail", {"artist"}, RunsOn::Async},
    {"search", {"query"}, RunsOn::Async},
    {"get_smart_shuffle", {"mode"}, RunsOn::Async},
    // Playlists and smart playlists
    {"playlist_list", {}, RunsOn::Async},
    {"playlist_get", {"id"}, RunsOn::Async},
    {"playlist_create", {"name", "description", "trackIds"}, RunsOn::Async},
    {"playlist_rename", {"id", "name"}, RunsOn::Async},
    {"playlist_set_description", {"id", "description"}, RunsOn::Async},
    {"playlist_delete", {"id"}, RunsOn::Async},
    {"playlist_restore", {"id"}, RunsOn::Async},
    {"playlist_duplicate", {"id", "name"}, RunsOn::Async},
    {"playlist_existing", {"id", "trackIds"}, RunsOn::Async},
    {"playlist_add_tracks", {"id", "trackIds", "at", "onDuplicate"}, RunsOn::Async},
    {"playlist_remove_items", {"id", "itemIds"}, RunsOn::Async},
    {"playlist_move_items", {"id", "itemIds", "toIndex"}, RunsOn::Async},
    {"playlist_items", {"id", "offset", "limit"}, RunsOn::Async},
    {"playlist_track_ids", {"id", "offset", "limit"}, RunsOn::Async},
    {"playlist_smart_presets", {}, RunsOn::Async},
    {"playlist_smart_create", {"name", "description", "rules"}, RunsOn::Async},
    {"playlist_smart_rules", {"id"}, RunsOn::Async},
    {"playlist_smart_update", {"id", "rules"}, RunsOn::Async},
    {"playlist_smart_refresh", {"id"}, RunsOn::Async},
    {"playlist_smart_preview", {"rules", "limit"}, RunsOn::Async},
    {"playlist_folder_list", {}, RunsOn::Async},
    {"playlist_folder_create", {"name", "parentId"}, RunsOn::Async},
    {"playlist_folder_rename", {"id", "name"}, RunsOn::Async},
    {"playlist_folder_set_collapsed", {"id", "collapsed"}, RunsOn::Async},
    {"playlist_folder_delete", {"id"}, RunsOn::Async},
    {"playlist_folder_move", {"id", "parentId", "index"}, RunsOn::Async},
    {"playlist_move", {"id", "folderId", "index"}, RunsOn::Async},
    {"playlist_set_pinned", {"id", "pinned"}, RunsOn::Async},
    // Playlist files
    {"playlist_import_open", {}, RunsOn::Async},
    {"playlist_import_confirm", {"token", "name"}, RunsOn::Async},
    {"playlist_export", {"id", "relative"}, RunsOn::Async},
    // Lyrics
    {"lyrics_get", {"trackId", "source"}, RunsOn::Async},
    {"lyrics_search", {"query", "limit"}, RunsOn::Async},
    {"lyrics_set_offset", {"trackId", "source", "offsetMs"}, RunsOn::Async},
    {"lyrics_save_user", {"trackId", "lines"}, RunsOn::Async},
    {"lyrics_delete_user", {"trackId"}, RunsOn::Async},
    {"lyrics_import", {"trackId"}, RunsOn::Async},
    {"lyrics_export", {"trackId", "source"}, RunsOn::Async},
    {"lyrics_online_fetch", {"trackId"}, RunsOn::Async},
    {"lyrics_online_search", {"trackId", "title", "artist"}, RunsOn::Async},
    {"lyrics_online_apply", {"trackId", "lrclibId"}, RunsOn::Async},
    {"lyrics_online_remove", {"trackId"}, RunsOn::Async},
    // Labels, likes, ratings, history, time machine, metadata overrides
    {"favorite_set", {"kind", "ids", "liked"}, RunsOn::Async},
    {"favorites_counts", {}, RunsOn::Async},
    {"history_page", {"args"}, RunsOn::Async},
    {"history_remove", {"eventIds"}, RunsOn::Async},
    {"history_clear", {}, RunsOn::Async},
    {"time_machine_report", {"args"}, RunsOn::Async},
    {"rating_set", {"ids", "halfStars"}, RunsOn::Async},
    {"metadata_override_state", {"ids"}, RunsOn::Async},
    {"metadata_override_set", {"ids", "edits"}, RunsOn::Async},
    {"metadata_override_clear", {"ids", "fields"}, RunsOn::Async},
    {"label_list", {}, RunsOn::Async},
    {"label_create", {"name", "color"}, RunsOn::Async},
    {"label_update", {"id", "name", "color"}, RunsOn::Async},
    {"label_delete", {"id"}, RunsOn::Async},
    {"label_assign", {"target", "ids", "add", "remove"}, RunsOn::Async},
    {"label_usage", {"target", "ids"}, RunsOn::Async},
    // Health, folders and ledger
    {"folders_tree", {"args"}, RunsOn::Async},
    {"folder_reveal", {"args"}, RunsOn::Async},
    {"track_reveal", {"trackId"}, RunsOn::Async},
    {"library_health_report", {}, RunsOn::Async},
    {"missing_forget", {"ids"}, RunsOn::Async},
    {"missing_unforget", {"ids"}, RunsOn::Async},
    {"missing_relink", {"id"}, RunsOn::Async},
    {"select_library_folder", {}, RunsOn::Async},
    {"get_ledger_info", {}, RunsOn::Async},
    {"export_ledger", {"format", "filter"}, RunsOn::Async},
    // Online features and covers
    {"online_status", {}, RunsOn::Async},
    {"online_clear_cache", {}, RunsOn::Async},
    {"online_enable", {}, RunsOn::Async},
    {"online_enable_background", {}, RunsOn::Async},
    {"online_match_status", {}, RunsOn::Async},
    {"online_match_start", {}, RunsOn::Async},
    {"online_match_stop", {}, RunsOn::Async},
    {"online_match_review", {"kind", "offset", "limit"}, RunsOn::Async},
    {"online_match_accept", {"trackId", "mbid"}, RunsOn::Async},
    {"online_match_reject", {"trackId", "mbid"}, RunsOn::Async},
    {"enrich_status", {}, RunsOn::Async},
    {"artist_info_get", {"artistId"}, RunsOn::Async},
    {"artist_info_fetch", {"artistId", "force"}, RunsOn::Async},
    {"artist_info_set_hidden", {"artistId", "hidden"}, RunsOn::Async},
    {"cover_options", {"albumId"}, RunsOn::Async},
    {"cover_online_find", {"albumId"}, RunsOn::Async},
    {"cover_online_apply", {"albumId", "imageId"}, RunsOn::Async},
    {"cover_choose_file", {"albumId"}, RunsOn::Async},
    {"cover_revert", {"albumId"}, RunsOn::Async},
    // Themes and user stylesheet
    {"load_themes", {}, RunsOn::Async},
    {"save_theme", {"item"}, RunsOn::Async},
    {"theme_delete", {"id"}, RunsOn::Async},
    {"theme_export", {"id"}, RunsOn::Async},
    {"theme_import_open", {}, RunsOn::Async},
    {"theme_import_confirm", {"token"}, RunsOn::Async},
    {"set_active_theme", {"id"}, RunsOn::Async},
    {"select_custom_background", {}, RunsOn::Async},
    {"user_css_get", {}, RunsOn::Async},
    {"user_css_read", {"scope"}, RunsOn::Async},
    {"user_css_save", {"scope", "text"}, RunsOn::Async},
    {"user_css_open_folder", {}, RunsOn::Async},
    // Windows, layout, shortcuts and files from outside
    {"global_shortcuts_status", {}, RunsOn::Sync},
    {"get_layout_state", {}, RunsOn::Sync},
    {"set_layout_mode", {"mode"}, RunsOn::Sync},
    {"set_fullscreen", {"enabled"}, RunsOn::Sync},
    {"window_minimize", {}, RunsOn::Sync},
    {"window_toggle_maximize", {}, RunsOn::Sync},
    {"window_is_maximized", {}, RunsOn::Sync},
    {"window_close", {}, RunsOn::Sync},
    {"window_start_drag", {}, RunsOn::Sync},
    {"external_add_folder", {"trackId"}, RunsOn::Async},
    // Backups
    {"get_backup_info", {}, RunsOn::Async},
    {"export_backup", {"includeHistory"}, RunsOn::Async},
    {"backup_open", {}, RunsOn::Async},
    {"backup_restore", {"token", "choice"}, RunsOn::Async},
    // Updates
    {"update_status", {}, RunsOn::Sync},
    {"update_enable", {}, RunsOn::Async},
    {"update_check", {}, RunsOn::Async},
    {"update_download", {}, RunsOn::Sync},
    {"update_install", {}, RunsOn::Async},
    {"update_open_page", {}, RunsOn::Sync},
    // Diagnostics, crash reports and contact
    {"export_diagnostics", {}, RunsOn::Async},
    {"crash_report_get", {}, RunsOn::Async},
    {"contact_draft", {"request"}, RunsOn::Async},
    {"contact_open_mail", {"request"}, RunsOn::Async},
}};

// Walks both tables in step, index by index, so a moved row fails as well as a changed one: if two
// neighbours traded places, both indexes would report a wrong name although no command was lost.
// Whoever changes a declaration on purpose, in its name, keys, place to run or order, has to
// change the matching row above too.
TEST(RouterTable, TheGeneratedTableEqualsTheOneWrittenByHand) {
    const auto table = all_commands();
    // Both sides are indexed with the same `i` below, so unequal sizes must end the test here. The
    // hand-written side has room for kCommandCount rows whatever it lists: one row too many does
    // not compile, and a missing one leaves an empty entry at the end, which the name comparison
    // then reports.
    ASSERT_EQ(table.size(), kTableBeforeDeclarations.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        const auto& built = table[i];
        const auto& before = kTableBeforeDeclarations[i];
        // The three comparisons are EXPECTs, so one run reports every field that differs. A name
        // mismatch is labelled with the index, since the name itself is in doubt; the other two
        // are labelled with the expected name. For `set_volume` the name, the key list {"volume"}
        // and RunsOn::Sync are each compared on their own.
        EXPECT_EQ(built.name, before.name) << "entry " << i;
        EXPECT_EQ(built.keys, before.keys) << before.name;
        // Where a body runs can be seen by callers: the router tests rely on `toggle_play` being
        // Inline, so that it answers before invoke returns, and on `start_radio` being Async, so
        // that it runs on a pool thread.
        EXPECT_EQ(built.runs, before.runs) << before.name;
        // The comparison by index says nothing about lookup by name, so each expected name is also
        // searched for. The expected name is used, not the built one, so a renamed command fails
        // here too.
        const auto* found = find_command(before.name);
        // A null pointer means that the name was not found. This has to be an ASSERT because the
        // next line reads through the pointer. It ends the whole test, so entries after the first
        // missing name are not examined in that run.
        ASSERT_NE(found, nullptr) << before.name;
        // Catches a lookup that lands on a row with another place to run, for example `play_track`
        // (Async) answered with the row of `toggle_play` (Inline).
        EXPECT_EQ(found->runs, before.runs) << before.name;
    }
}

// Builds the two inputs of the start-up check from the program's own declarations. googletest
// makes a new fixture object for each test, so a test may damage `descriptions` without affecting
// the others. The two failing tests alter that list alone and leave `routed` whole, so the
// reported problem has a single cause.
class RegistryCheck : public ::testing::Test {
  protected:
    // Members are initialised in the order of their declaration, whatever order is written here.
    // `routed` takes its rows from the same all_commands() that the table test above compares
    // entry for entry.
    RegistryCheck()
        : descriptions(ipc_bindings_builder(types)), routed(routing_table(all_commands())) {}
    // Has to stay declared ahead of `descriptions`, whose initialiser uses it. As a member it is
    // also destroyed after the descriptions, not before them.
    domain::wire::TypeRegistry types;
    // Kept in the order the builder returns, which is not the order of the router's table: index 4
    // is `play_track` here and `open_ledger_backups_dir` there. The tests below pick entries by
    // their index in this order.
    std::vector<CommandDescription> descriptions;
    // Made from the command table and not from `descriptions`, so removing a description leaves
    // its routed name in place without a partner.
    std::vector<RoutedCommand> routed;
};

// The check answers with an optional text: no value means that the two sides agree, and a value is
// the message for the problem found. This unaltered case is the baseline for the two tests below,
// whose expected texts only make sense if nothing else is wrong with the inputs.
TEST_F(RegistryCheck, TheProgramsOwnTablePasses) {
    EXPECT_EQ(check_command_registry(descriptions, routed), std::nullopt);
}

TEST_F(RegistryCheck, ANameDescribedTwiceStopsTheStart) {
    // Index 4 is `play_track` in the builder's order and the expected text names it, so a command
    // declared ahead of it means adapting the index or the name. Appending an element of the same
    // vector is allowed even when the vector has to grow, since push_back must cope with an
    // argument inside its own storage.
    descriptions.push_back(descriptions[4]);
    // The whole text is compared, with its leading tab. An optional without a value equals no
    // string, so a check that let the duplicate through would fail this line as well.
    EXPECT_EQ(check_command_registry(descriptions, routed),
              "\tCommand 'play_track' is registered multiple times. Remove the duplicate "
              "registration.");
}

// The opposite damage to the test above: instead of one name described twice, one name is left on
// the routed side alone.
TEST_F(RegistryCheck, ARoutedNameWithoutADescriptionStopsTheStart) {
    // Needs at least 186 descriptions, and the one at index 185 must be `cover_revert`, as the
    // expected text names it. The place cannot be read off the table above, where index 185 is the
    // last row, `contact_open_mail`. Entries behind the erased one move down by one, while
    // `routed` keeps its row for the name.
    descriptions.erase(descriptions.begin() + 185);
    EXPECT_EQ(check_command_registry(descriptions, routed),
              "\tCommand 'cover_revert' is routed without a description. Describe it in its "
              "declaration.");
}

}  // namespace
}  // namespace zuno::core::ipc
