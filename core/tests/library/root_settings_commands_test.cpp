// root_set_enabled, root_rescan and excludes_set through the headless host over real folders
// and a real library.db: what each writes, which services run after it, what it emits, and how
// excluded folders are normalised.
#include <gtest/gtest.h>

#include "library/root_commands_rig.hpp"
#include "zuno/testing/repeated_text.hpp"

namespace zuno::core::library {
namespace {

using nlohmann::json;
using testing::RootCommandsRig;

// An enabled root at Music with one track. Both rows are written straight to the database, so no
// service runs and nothing is emitted until a test sends its first command; the counts of changes
// and services below start from zero.
class RootSwitches : public ::testing::Test {
  protected:
    RootSwitches() {
        music = rig.roots.folder("Music");
        id = rig.roots.add_root_row(music);
        rig.roots.sql().exec(
            "INSERT INTO tracks (root_id, path, rel_path, title, added_at, updated_at) VALUES (" +
            std::to_string(id) + ", '/m/a', 'a', 'A', 1, 1)");
    }
    std::string offline_mark() { return rig.roots.sql().one("SELECT root_offline FROM tracks"); }
    ipc::InvokeOutcome set_enabled(bool enabled) {
        return rig.call("root_set_enabled", {{"id", id}, {"enabled", enabled}});
    }

    RootCommandsRig rig;
    std::filesystem::path music;
    std::int64_t id = 0;
};

// The fixture's root is already enabled, so both calls set the value it already has. The first
// starts a service where none ran; the second cancels it and puts a new one in its place.
TEST_F(RootSwitches, SwitchingOnAgainStillRestartsTheSyncAndEmits) {
    ASSERT_TRUE(set_enabled(true).resolved());
    // Taken before the second call: afterwards the lookup by id would give the new service's
    // source, and the old one's cancellation could no longer be seen.
    const auto first = rig.roots.service_of(id);
    const auto again = set_enabled(true);
    ASSERT_TRUE(again.resolved()) << again.json;
    EXPECT_EQ(again.value()["enabled"], true);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->is_cancelled()) << "restarted";
    EXPECT_EQ(rig.roots.running(), (std::vector<std::int64_t>{id}));
    EXPECT_EQ(rig.library_changes(), 2u);
    EXPECT_EQ(offline_mark(), "0");
}

TEST_F(RootSwitches, SwitchingOffStopsTheSyncAndHidesTheTracksAlsoWhenAlreadyOff) {
    ASSERT_TRUE(set_enabled(true).resolved());
    const auto service = rig.roots.service_of(id);
    const auto off = set_enabled(false);
    ASSERT_TRUE(off.resolved());
    EXPECT_EQ(off.value()["enabled"], false);
    ASSERT_TRUE(service);
    EXPECT_TRUE(service->is_cancelled());
    EXPECT_TRUE(rig.roots.running().empty());
    EXPECT_EQ(offline_mark(), "1");
    EXPECT_TRUE(set_enabled(false).resolved()) << "the value already set";
    // One for each call: on, off, and the off that changed no value.
    EXPECT_EQ(rig.library_changes(), 3u);
}

TEST_F(RootSwitches, SwitchingOnAnOfflineRootKeepsItsTracksHidden) {
    // Plain SQL changes this row without any command, so the track's mark has to be set separately
    // to match an offline root. A switch-on that cleared the mark whatever the status would leave
    // 0 at the end.
    rig.roots.sql().exec("UPDATE library_roots SET status = 'offline', enabled = 0");
    rig.roots.sql().exec("UPDATE tracks SET root_offline = 1");
    const auto on = set_enabled(true);
    ASSERT_TRUE(on.resolved());
    EXPECT_EQ(on.value()["status"], "offline");
    EXPECT_EQ(offline_mark(), "1") << "until its service finds the folder";
    EXPECT_EQ(rig.roots.running(), (std::vector<std::int64_t>{id}));
}

TEST_F(RootSwitches, ARescanRestartsAnEnabledRootAndLeavesASwitchedOffOneAlone) {
    const auto rescanned = rig.call("root_rescan", {{"id", id}});
    ASSERT_TRUE(rescanned.resolved());
    EXPECT_EQ(rescanned.json, "null");
    EXPECT_EQ(rig.roots.running(), (std::vector<std::int64_t>{id}));
    EXPECT_EQ(rig.library_changes(), 0u) << "the command itself emits nothing";

    // The zero above has to be read before this call, since switching off emits a change of its
    // own.
    ASSERT_TRUE(set_enabled(false).resolved());
    const auto off = rig.call("root_rescan", {{"id", id}});
    ASSERT_TRUE(off.resolved());
    EXPECT_EQ(off.json, "null");
    EXPECT_TRUE(rig.roots.running().empty()) << "a switched-off root starts nothing";
}

TEST_F(RootSwitches, EveryCommandRefusesAnUnknownOrRemovedRoot) {
    // This root still has its row, so finding the id is not enough for a command to accept it; 404
    // and -1 have no row at all.
    const auto removed = rig.roots.add_root_row(rig.roots.folder("Old"), false, "removed");
    for (const std::int64_t bad : {std::int64_t{404}, std::int64_t{-1}, removed}) {
        EXPECT_EQ(rig.code_of(rig.call("root_set_enabled", {{"id", bad}, {"enabled", true}})),
                  "LIBRARY_ROOT_NOT_FOUND");
        EXPECT_EQ(rig.code_of(rig.call("root_rescan", {{"id", bad}})), "LIBRARY_ROOT_NOT_FOUND");
        EXPECT_EQ(rig.code_of(rig.call("excludes_set", {{"id", bad}, {"excludes", {"a"}}})),
                  "LIBRARY_ROOT_NOT_FOUND");
    }
    EXPECT_TRUE(rig.roots.running().empty());
    EXPECT_EQ(rig.library_changes(), 0u);
}

class ExcludesSet : public RootSwitches {
  protected:
    std::vector<std::string> stored() {
        return rig.roots.sql().rows("SELECT rel_path FROM library_excludes ORDER BY rel_path");
    }
    ipc::InvokeOutcome set(const std::vector<std::string>& entries) {
        return rig.call("excludes_set", {{"id", id}, {"excludes", entries}});
    }
};

TEST_F(ExcludesSet, EntriesAreNormalisedOrRefused) {
    struct Row {
        std::vector<std::string> entries;
        // Written in rel_path order, because the stored rows and the answer are both compared in
        // that order: a space sorts before a dot, so " lead" comes ahead of "..." and ".x".
        std::vector<std::string> expected;  // empty with `refused`
        bool refused;
        const char* reason;
    };
    const std::string max_bytes = zuno::testing::repeated_text("a", 1024);
    const std::string over_bytes = zuno::testing::repeated_text("a", 1025);
    // The limit counts bytes, not characters: 600 letters of two bytes each make 1,200 bytes, over
    // 1,024 although the character count is under it.
    const std::string two_byte = zuno::testing::repeated_text("é", 600);
    // The network path is refused as a whole, not shortened to server/share by the rule that
    // collapses doubled slashes. The U+007F text is split into two literals because a \x escape
    // takes every hex digit that follows, and b is one.
    const std::vector<Row> rows = {
        {{"Live\\2019\\"}, {"Live/2019"}, false, "backslashes are slashes; trailing ones vanish"},
        {{"Live//2019"}, {"Live/2019"}, false, "doubled slashes vanish"},
        {{"...", ".x", " lead"}, {" lead", "...", ".x"}, false, "ordinary names, kept as sent"},
        {{"Live", "live"}, {"Live", "live"}, false, "case stays: two entries"},
        {{"Live", "Live/"}, {"Live"}, false, "the same entry once normalised: one"},
        {{"a\u00a0b"}, {"a\u00a0b"}, false, "a no-break space is no control character"},
        {{"AC:DC/Live"}, {"AC:DC/Live"}, false, "a colon is an ordinary character on Linux"},
        {{"C:/Music"}, {"C:/Music"}, false, "a folder named C:"},
        {{max_bytes}, {max_bytes}, false, "1,024 bytes"},
        {{over_bytes}, {}, true, "1,025 bytes"},
        {{two_byte}, {}, true, "600 two-byte characters"},
        {{""}, {}, true, "empty"},
        {{"/"}, {}, true, "a lone slash"},
        {{"\\"}, {}, true, "a lone backslash"},
        {{"\\\\server\\share"}, {}, true, "a network path"},
        {{"/abs"}, {}, true, "a leading slash"},
        {{"a/./b"}, {}, true, "a single dot"},
        {{"a/../b"}, {}, true, "two dots"},
        {{".."}, {}, true, "two dots alone"},
        {{"a\tb"}, {}, true, "a tab"},
        {{"a\nb"}, {}, true, "a line break"},
        {{"a\x7f"
          "b"},
         {},
         true,
         "U+007F"},
        {{"a\u0085b"}, {}, true, "U+0085"},
        {{"Good", "a/../b", "Fine"}, {}, true, "one bad entry among good ones"},
    };
    for (const auto& row : rows) {
        // The rows share one root, so each starts again from a single known entry. If Before is
        // still there, nothing was written; if it is gone, the new list replaced the old one
        // instead of adding to it.
        rig.roots.sql().exec("DELETE FROM library_excludes");
        rig.roots.add_exclude(id, "Before");
        const auto outcome = set(row.entries);
        if (row.refused) {
            EXPECT_EQ(rig.code_of(outcome), "LIBRARY_EXCLUDE_INVALID") << row.reason;
            EXPECT_EQ(outcome.value()["message"],
                      "An excluded folder must be a plain relative path");
            // In the last row good entries stand on both sides of the bad one, so a command that
            // stored entries as it checked them would leave Good behind.
            EXPECT_EQ(stored(), (std::vector<std::string>{"Before"}))
                << row.reason << ": nothing stored";
        } else {
            ASSERT_TRUE(outcome.resolved()) << row.reason << ": " << outcome.json;
            EXPECT_EQ(stored(), row.expected) << row.reason;
            EXPECT_EQ(outcome.value()["excludes"], json(row.expected))
                << row.reason << ": the answer sorted by rel_path";
        }
    }
}

// The same name 200 times passes and is stored once. With 201 it is refused, although it would
// also shrink to one entry, so the limit applies to the list before duplicates are dropped.
TEST_F(ExcludesSet, AtMostTwoHundredEntriesCountedAsSent) {
    EXPECT_TRUE(set(std::vector<std::string>(200, "same")).resolved());
    EXPECT_EQ(stored(), (std::vector<std::string>{"same"}));
    EXPECT_EQ(rig.code_of(set(std::vector<std::string>(201, "same"))), "LIBRARY_EXCLUDE_INVALID");
}

TEST_F(ExcludesSet, AnEmptyListClearsAndTheSyncOfAnEnabledRootRestarts) {
    rig.roots.add_exclude(id, "Old");
    // Starts a service for the call below to cancel. A rescan emits nothing itself, which is why
    // the total at the end is 1.
    ASSERT_TRUE(rig.call("root_rescan", {{"id", id}}).resolved());
    const auto service = rig.roots.service_of(id);
    const auto cleared = set({});
    ASSERT_TRUE(cleared.resolved());
    // An empty list is answered as [], not as null.
    EXPECT_EQ(cleared.value()["excludes"], json::array());
    EXPECT_TRUE(stored().empty());
    ASSERT_TRUE(service);
    EXPECT_TRUE(service->is_cancelled()) << "a new service works with the new excludes";
    EXPECT_EQ(rig.roots.running(), (std::vector<std::int64_t>{id}));
    EXPECT_EQ(rig.library_changes(), 1u);
}

}  // namespace
}  // namespace zuno::core::library
