/*
 * Pins down which window may make which call, and how a command name leads to its entry. The
 * permission table is built from scratch in each test that needs it and is checked both by single
 * decisions and by walking all its grants. The walk is tied to the command list, so a new command
 * changes several totals here at once: the resolved calls, the manifest entries and the number of
 * names. The last test looks at the command list by itself, including where commands run.
 */
#include <gtest/gtest.h>

#include <set>

#include "zuno/core/ipc/command_table.hpp"
#include "zuno/core/ipc/permissions.hpp"

namespace zuno::core::ipc {
namespace {

// A row is allowed only if the call has an entry, the window label matches a grant in full and the
// page is local. Most refused rows break just one of these, so a failure points at the rule
// concerned.
TEST(PermissionTable, DecisionTable) {
    auto table = PermissionTable::build();
    struct Case {
        const char* reason;
        std::string_view call;
        std::string_view window;
        PageOrigin origin;
        bool allowed;
    };
    const Case cases[] = {
        {"a command of the core from the main window", "play_track", "main", PageOrigin::Local,
         true},
        {"play_track is not granted to the mini window", "play_track", "mini", PageOrigin::Local,
         false},
        {"toggle_play is granted to both windows", "toggle_play", "mini", PageOrigin::Local, true},
        {"app_ready is granted to both windows", "app_ready", "mini", PageOrigin::Local, true},
        {"the event plugin's listen is granted", "plugin:event|listen", "main", PageOrigin::Local,
         true},
        {"unlisten from the mini window", "plugin:event|unlisten", "mini", PageOrigin::Local, true},
        {"emit is never granted", "plugin:event|emit", "main", PageOrigin::Local, false},
        {"platform window operations are refused", "plugin:window|close", "main", PageOrigin::Local,
         false},
        {"labels match whole: main2 is not main", "get_settings", "main2", PageOrigin::Local,
         false},
        {"a prefix of the label is not main either", "get_settings", "mai", PageOrigin::Local,
         false},
        {"grants are for local pages only", "get_settings", "main", PageOrigin::Remote, false},
        {"a near-miss name has no entry", "play_Track", "main", PageOrigin::Local, false},
        {"a trailing space has no entry", "play_track ", "main", PageOrigin::Local, false},
    };
    for (const auto& c : cases) {
        // The label is passed for both middle arguments, so these rows say nothing about a call
        // where the two differ.
        EXPECT_EQ(table.allows(c.call, c.window, c.window, c.origin), c.allowed) << c.reason;
    }
}

TEST(PermissionTable, EveryCommandForMainNineteenCallsForMini) {
    auto table = PermissionTable::build();
    const auto& resolved = table.resolved();
    EXPECT_EQ(resolved.size(), 188u) << "186 commands and the two event operations";
    std::size_t with_mini = 0;
    for (const auto& [call, grants] : resolved) {
        // Both this and the next check must stop the test on failure, as the code below indexes
        // the first grant.
        ASSERT_FALSE(grants.empty()) << call;
        ASSERT_EQ(grants[0].window_patterns, std::vector<std::string>{"main"}) << call;
        EXPECT_EQ(grants[0].origin, PageOrigin::Local);
        EXPECT_FALSE(grants[0].scope_id.has_value());
        // Order matters: the grant for main comes first, and a second one, if present, is for
        // mini. No call is granted to mini alone.
        if (grants.size() == 2) {
            EXPECT_EQ(grants[1].window_patterns, std::vector<std::string>{"mini"}) << call;
            ++with_mini;
        }
        EXPECT_LE(grants.size(), 2u) << call;
    }
    EXPECT_EQ(with_mini, 19u);
    // With 188 entries in total and all 186 commands among them, just two entries are left for
    // calls that are not commands.
    for (const auto& command : all_commands()) {
        EXPECT_TRUE(resolved.contains(std::string(command.name))) << command.name;
    }
}

TEST(PermissionTable, AppManifestHasAllowAndDenyForEveryCommand) {
    auto permissions = app_acl_permissions();
    // Two permissions for each of the 186 commands make 372. The ids use hyphens where the command
    // name has underscores, so playlist_folder_set_collapsed gives
    // allow-playlist-folder-set-collapsed.
    EXPECT_EQ(permissions.size(), 372u);
    std::set<std::string> ids;
    for (const auto& p : permissions) {
        ids.insert(p.id);
    }
    EXPECT_TRUE(ids.contains("allow-add-to-queue"));
    EXPECT_TRUE(ids.contains("deny-add-to-queue"));
    EXPECT_TRUE(ids.contains("allow-playlist-folder-set-collapsed"));
    // Sorting by id puts every allow- entry before every deny- entry, so the two permissions of
    // one command do not stand side by side.
    EXPECT_TRUE(std::is_sorted(permissions.begin(), permissions.end(),
                               [](const auto& a, const auto& b) { return a.id < b.id; }));
}

TEST(PermissionTable, RefusalTexts) {
    EXPECT_EQ(not_allowed_text("plugin:event|emit"),
              "Command plugin:event|emit not allowed by ACL");
    EXPECT_EQ(not_found_text("get_layout_state"), "Command get_layout_state not found");
    // This text takes the plugin's name alone, not the whole call as the refusal above does.
    EXPECT_EQ(plugin_not_found_text("event"), "plugin event not found");
}

TEST(CommandTable, ExactLookupOfAllNames) {
    EXPECT_EQ(all_commands().size(), 186u);
    for (const auto& command : all_commands()) {
        const auto* found = find_command(command.name);
        ASSERT_NE(found, nullptr) << command.name;
        EXPECT_EQ(found->name, command.name);
    }
    struct Case {
        const char* reason;
        std::string_view name;
        bool known;
    };
    // The refused names lie close to real ones: seek is the start of seek_to, and
    // playlist_folder_set the start of the longest name. A lookup by prefix, or one that ignores
    // case or trims spaces, would fail here.
    const Case cases[] = {
        {"the longest name", "playlist_folder_set_collapsed", true},
        {"a six-letter name", "search", true},
        {"letter case matters", "Search", false},
        {"a trailing space is not trimmed", "search ", false},
        {"a prefix is not a match", "playlist_folder_set", false},
        {"too short for any name", "seek", false},
        {"empty", "", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(find_command(c.name) != nullptr, c.known) << c.reason;
    }
    const auto* seek = find_command("seek_to");
    EXPECT_EQ(seek->runs, RunsOn::Inline);
    EXPECT_EQ(seek->arg_keys().size(), 1u);
    EXPECT_EQ(seek->arg_keys()[0], "positionMs");
    EXPECT_EQ(find_command("play_track")->runs, RunsOn::Async);
    EXPECT_EQ(find_command("get_settings")->runs, RunsOn::Sync);
    std::size_t sync = 0;
    for (const auto& command : all_commands()) {
        // The comparison adds 1 for each command that is not Async, so Inline commands such as
        // seek_to are counted with the Sync ones. That leaves 143 of the 186 as Async.
        sync += command.runs != RunsOn::Async;
    }
    EXPECT_EQ(sync, 43u) << "43 commands run synchronously";
}

}  // namespace
}  // namespace zuno::core::ipc
