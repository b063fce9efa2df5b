// Registering folders as library roots on a real library.db with real folders: what is refused
// and why, what an accepted folder leaves in the store and in the running services, and the
// root read back as the commands answer it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

#include "library/roots_rig.hpp"
#include "zuno/core/library/library_roots.hpp"

namespace zuno::core::library {
namespace {

using testing::RootsRig;

// Drives register_library_root on a fresh rig for each test, then looks at what it left behind
// through direct SQL and the syncer's running services. Tests that need the returned root or the
// whole error use add, while refusal reduces the result to one string that a table can compare.
// States that registering cannot produce by itself, such as a removed or disabled root, are
// written straight into library_roots.
class RegisterRoot : public ::testing::Test {
  protected:
    std::expected<domain::RootDto, domain::AppError> add(const std::filesystem::path& path) {
        return register_library_root(rig.store(), rig.syncer(), path);
    }
    // This registers for real: an accepted path leaves its row and its service behind, so later
    // calls in the same test are judged against it.
    std::string refusal(const std::filesystem::path& path) {
        auto added = add(path);
        return std::string(added ? "accepted" : added.error().code());
    }
    // Changes the row alone and always switches it off as well. The syncer is not told and the
    // root's tracks keep their flags, so this is less than what root_remove does.
    void set_status(std::int64_t id, const std::string& status) {
        rig.sql().exec("UPDATE library_roots SET status = '" + status +
                       "', enabled = 0 WHERE id = " + std::to_string(id));
    }

    RootsRig rig;
};

TEST_F(RegisterRoot, FoldersInsideOrAroundAPresentRootOverlapIt) {
    const auto music = rig.folder("Music");
    const auto rock = rig.folder("Music/Rock");
    auto added = add(music);
    ASSERT_TRUE(added) << added.error().code();
    const auto roots_before = rig.root_count();

    struct Row {
        std::filesystem::path path;
        std::string expected;
        const char* reason;
    };
    // The row for / expects the overlap code although is_system_folder is true for that path, so
    // with a root present the overlap is what the caller hears about.
    const std::vector<Row> rows = {
        {rock, "LIBRARY_ROOT_OVERLAPS", "inside the root"},
        {"/", "LIBRARY_ROOT_OVERLAPS", "around the root"},
        {rig.disk(), "LIBRARY_ROOT_OVERLAPS", "the root's own parent"},
        {music / "Rock" / ".." / "Rock", "LIBRARY_ROOT_OVERLAPS", "compared in canonical form"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(refusal(row.path), row.expected) << row.reason;
    }
    EXPECT_EQ(rig.root_count(), roots_before) << "a refusal writes nothing";

    // No WHERE is needed, since Music is the only root here; its status stays as it was and only
    // the switch changes.
    rig.sql().exec("UPDATE library_roots SET enabled = 0");
    EXPECT_EQ(refusal(rock), "LIBRARY_ROOT_OVERLAPS") << "a disabled root takes part";
    EXPECT_EQ(refusal(rig.folder("Music2")), "accepted")
        << "a sibling whose name starts the same is beside it, not inside";
}

TEST_F(RegisterRoot, ARemovedRootIsLeftOutOfTheOverlapCheckUntilItsInnerFolderIsARoot) {
    const auto music = rig.folder("Music");
    auto first = add(music);
    ASSERT_TRUE(first);
    set_status(first->id, "removed");
    // The order carries the test. Rock is accepted because the removed Music no longer counts, and
    // from then on Rock is the present root that makes Music overlap.
    EXPECT_EQ(refusal(rig.folder("Music/Rock")), "accepted") << "the removed root is gone";
    EXPECT_EQ(refusal(music), "LIBRARY_ROOT_OVERLAPS") << "now it lies around a present root";
    // The row reads as path, enabled flag and status, so the refused attempt neither switched the
    // old root on nor changed its status.
    EXPECT_EQ(rig.root_row(first->id), music.string() + "|0|removed") << "left as it was";
}

TEST_F(RegisterRoot, TheSameFolderAgainKeepsItsIdAndExcludesAndRestartsItsSync) {
    const auto music = rig.folder("Music");
    auto first = add(music);
    ASSERT_TRUE(first);
    rig.add_exclude(first->id, "Live");
    // Taken before the second add, because afterwards service_of gives the replacement.
    auto old_service = rig.service_of(first->id);
    ASSERT_TRUE(old_service);

    auto second = add(music);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->id, first->id);
    EXPECT_EQ(second->excludes, (std::vector<std::string>{"Live"}));
    // An unchanged added time shows that the row was kept, not deleted and inserted again.
    EXPECT_EQ(second->added_at_ms, first->added_at_ms);
    EXPECT_TRUE(old_service->is_cancelled()) << "the old service is told to stop";
    auto new_service = rig.service_of(first->id);
    ASSERT_TRUE(new_service);
    EXPECT_FALSE(new_service->is_cancelled());
    EXPECT_EQ(rig.running(), (std::vector<std::int64_t>{first->id})) << "one entry for the root";
}

TEST_F(RegisterRoot, ARemovedRootsFolderComesBackWithItsIdSwitchedOn) {
    const auto music = rig.folder("Music");
    auto first = add(music);
    ASSERT_TRUE(first);
    rig.add_exclude(first->id, "Live");
    set_status(first->id, "removed");
    // set_status leaves tracks alone, so the track is written as offline by hand. The 0 read at
    // the end can then only come from the registration.
    rig.sql().exec(
        "INSERT INTO tracks (root_id, path, rel_path, title, added_at, updated_at, "
        "root_offline) VALUES (" +
        std::to_string(first->id) + ", '/m/a.mp3', 'a.mp3', 'A', 1, 1, 1)");

    auto again = add(music);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->id, first->id);
    EXPECT_EQ(again->status, "ok");
    EXPECT_TRUE(again->enabled);
    EXPECT_EQ(again->excludes, (std::vector<std::string>{"Live"}));
    EXPECT_EQ(rig.sql().one("SELECT root_offline FROM tracks"), "0") << "its tracks are back";
}

TEST_F(RegisterRoot, ALinkIsStoredAsItsTargetsCanonicalPathSoTheTargetIsTheSameRoot) {
    const auto target = rig.folder("Real");
    const auto link = rig.disk() / "Link";
    std::filesystem::create_directory_symlink(target, link);

    // The link goes first, so the stored path has to come from resolving it and not from an
    // earlier row for the target.
    auto through_link = add(link);
    ASSERT_TRUE(through_link) << through_link.error().code();
    EXPECT_EQ(through_link->path, target.string());
    auto direct = add(target);
    ASSERT_TRUE(direct);
    EXPECT_EQ(direct->id, through_link->id);
    EXPECT_EQ(rig.root_count(), 1);
}

TEST_F(RegisterRoot, WhatIsNotAReadableFolderIsRefusedByItsCode) {
    const auto empty = rig.folder("Empty");
    const auto file = rig.disk() / "f.txt";
    std::ofstream(file) << "text";
    // The bytes ff and fe never occur in valid UTF-8, but a Linux file name may hold them, so the
    // folder really exists.
    const auto not_utf8 = rig.folder("bad-\xff\xfe-name");

    struct Row {
        std::filesystem::path path;
        std::string expected;
        const char* reason;
    };
    // For a path through a file the system reports ENOTDIR and not ENOENT, yet the caller must get
    // the same code as for a missing path.
    const std::vector<Row> rows = {
        {empty, "accepted", "an empty folder"},
        {file, "LIBRARY_PATH_NOT_DIR", "a file"},
        {rig.disk() / "missing", "LIBRARY_PATH_NOT_FOUND", "a path that does not exist"},
        {file / "x", "LIBRARY_PATH_NOT_FOUND", "a path through a file"},
        {"", "LIBRARY_PATH_EMPTY", "no path at all"},
        {not_utf8, "LIBRARY_PATH_OPEN_FAILED",
         "a name that is not UTF-8 could only be stored as a path naming no folder"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(refusal(row.path), row.expected) << row.reason;
    }
    EXPECT_EQ(rig.root_count(), 1) << "only the empty folder was stored";
    EXPECT_EQ(rig.running().size(), 1u);

    // Asked again through add, because refusal keeps only the code and drops the message and
    // severity.
    auto refused = add(not_utf8);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message(), "Could not access the selected folder");
    EXPECT_EQ(refused.error().severity(), domain::Severity::Warning);
}

TEST_F(RegisterRoot, ARootWhoseExcludesCannotBeReadIsStoredButNotStarted) {
    // Set before the add so that the first read of the excludes fails. The row is written by then,
    // so the caller gets an error for a root that is nevertheless in the table.
    rig.sync().fail_excludes_of = [](std::int64_t) { return true; };
    const auto music = rig.folder("Music");
    auto added = add(music);
    ASSERT_FALSE(added);
    EXPECT_EQ(added.error().code(), "DB_LIST_ROOTS_FAILED");
    EXPECT_EQ(rig.root_count(), 1) << "the row stays written";
    EXPECT_TRUE(rig.running().empty());
}

TEST_F(RegisterRoot, LoadAndReloadAnswerOnlyRootsThatAreNotRemoved) {
    const auto id = rig.add_root_row(rig.folder("Music"));
    const auto removed = rig.add_root_row(rig.folder("Old"), false, "removed");
    for (const std::int64_t unknown : {std::int64_t{999}, std::int64_t{-1}, removed}) {
        auto loaded = load_library_root(rig.store(), unknown);
        ASSERT_FALSE(loaded);
        EXPECT_EQ(loaded.error().code(), "LIBRARY_ROOT_NOT_FOUND") << unknown;
        EXPECT_EQ(loaded.error().message(), "This library folder does not exist");
        EXPECT_EQ(reload_root_config(rig.store(), unknown).error().code(),
                  "LIBRARY_ROOT_NOT_FOUND");
    }
    // Tracks a and b are present and c has been missing since 5, so the trackCount below is 2 and
    // not 3.
    for (const auto& [name, missing] :
         std::vector<std::pair<std::string, bool>>{{"a", false}, {"b", false}, {"c", true}}) {
        rig.sql().exec(
            "INSERT INTO tracks (root_id, path, rel_path, title, added_at, updated_at, "
            "missing_since) VALUES (" +
            std::to_string(id) + ", '/m/" + name + "', '" + name + "', 'T', 1, 1, " +
            (missing ? "5" : "NULL") + ")");
    }
    auto dto = reload_root_config(rig.store(), id);
    ASSERT_TRUE(dto);
    // Compared as text, which also fixes the order of the keys and that a root never scanned gives
    // null.
    EXPECT_EQ(domain::wire::write_json(*dto),
              R"({"id":)" + std::to_string(id) + R"(,"path":")" + (rig.disk() / "Music").string() +
                  R"(","enabled":true,"status":"ok","addedAtMs":1000,"lastScanAtMs":null,)"
                  R"("trackCount":2,"excludes":[]})");
    // Inserted as b/c and then a, so the expected a, b/c shows sorting and not insertion order.
    rig.add_exclude(id, "b/c");
    rig.add_exclude(id, "a");
    EXPECT_EQ(reload_root_config(rig.store(), id)->excludes,
              (std::vector<std::string>{"a", "b/c"}));
}

}  // namespace
}  // namespace zuno::core::library
