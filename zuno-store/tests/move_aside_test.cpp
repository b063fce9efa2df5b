#include <gtest/gtest.h>

#include "store_test_support.hpp"
#include "zuno/store/store.hpp"
#include "zuno/testing/recording_sink.hpp"

namespace zuno::store {
namespace {

using testing::TempFolder;
namespace fs = std::filesystem;

// A database from before the migration plan: tables, no record of migrations. With `in_wal`, its
// newest rows are only in its -wal file (and its -shm file is present too).
void make_pre_plan(const fs::path& path, bool in_wal) {
    auto connection = testing::connect(path);
    testing::exec(connection, "PRAGMA journal_mode = WAL");
    testing::exec(connection,
                  "CREATE TABLE tracks (id INTEGER PRIMARY KEY, title TEXT); "
                  "INSERT INTO tracks (title) VALUES ('checkpointed')");
    testing::exec(connection, "PRAGMA wal_checkpoint(TRUNCATE)");
    if (in_wal) {
        testing::keep_wal(connection);
        testing::exec(connection, "INSERT INTO tracks (title) VALUES ('only in the log')");
    }
}

std::map<std::string, std::string> folder_bytes(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        files[entry.path().filename().string()] = testing::read_bytes(entry.path());
    }
    return files;
}

struct MoveCase {
    const char* reason;
    bool in_wal;
    bool drop_shm;                     // a -wal left without its -shm
    std::vector<std::string> present;  // files already in the folder, never touched
    std::string expected_name;
    std::vector<std::string> expected_side_files;
};

TEST(MoveAside, APrePlanDatabaseGoesToTheFirstFreeNameWithItsSideFiles) {
    const MoveCase cases[] = {
        {"a plain file takes the base name", false, false, {}, "library.db.pre-0.2.bak", {}},
        {"side files move along with it",
         true,
         false,
         {},
         "library.db.pre-0.2.bak",
         {"-wal", "-shm"}},
        {"a -wal without -shm moves alone", true, true, {}, "library.db.pre-0.2.bak", {"-wal"}},
        {"an earlier moved-aside file is kept",
         false,
         false,
         {"library.db.pre-0.2.bak"},
         "library.db.pre-0.2.bak.1",
         {}},
        {"two earlier ones give .2",
         false,
         false,
         {"library.db.pre-0.2.bak", "library.db.pre-0.2.bak.1"},
         "library.db.pre-0.2.bak.2",
         {}},
        {"a stray side file makes its name taken",
         true,
         false,
         {"library.db.pre-0.2.bak-wal"},
         "library.db.pre-0.2.bak.1",
         {"-wal", "-shm"}},
        {"a stray -shm alone does too",
         false,
         false,
         {"library.db.pre-0.2.bak-shm"},
         "library.db.pre-0.2.bak.1",
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        TempFolder folder;
        auto path = folder / "library.db";
        make_pre_plan(path, c.in_wal);
        if (c.drop_shm)
            fs::remove(folder / "library.db-shm");
        for (const auto& name : c.present)
            testing::write_bytes(folder / name, "earlier file " + name);
        auto old_files = folder_bytes(folder.path());

        zuno::testing::ScopedRecordingSink sink;
        auto opened = open_store(path, {});
        ASSERT_TRUE(opened) << opened.error().debug();
        ASSERT_TRUE(opened->report.moved_aside);
        EXPECT_EQ(opened->report.moved_aside->filename(), c.expected_name);
        EXPECT_TRUE(sink->has_message("Pre-plan database moved aside; starting a fresh one"));
        close_store_pools(opened->store);

        for (const auto& name : c.present) {
            EXPECT_EQ(testing::read_bytes(folder / name), "earlier file " + name)
                << name << " untouched";
        }
        // The moved files are the old bytes under their new names.
        EXPECT_TRUE(testing::read_bytes(folder / c.expected_name) == old_files["library.db"]);
        for (const char* suffix : {"-wal", "-shm"}) {
            bool expected = std::find(c.expected_side_files.begin(), c.expected_side_files.end(),
                                      suffix) != c.expected_side_files.end();
            bool stray = std::find(c.present.begin(), c.present.end(), c.expected_name + suffix) !=
                         c.present.end();
            EXPECT_EQ(fs::exists(folder / (c.expected_name + suffix)), expected || stray) << suffix;
            // The -shm file is only the engine's shared index of the log; its bytes may change.
            if (expected && std::string_view(suffix) == "-wal") {
                EXPECT_TRUE(testing::read_bytes(folder / (c.expected_name + suffix)) ==
                            old_files["library.db-wal"]);
            }
        }
        // The moved database still holds every row, the ones in its log included.
        auto moved = testing::connect(folder / c.expected_name, sqlite::OpenMode::ReadOnly);
        EXPECT_EQ(testing::rows(moved, "SELECT title FROM tracks ORDER BY id").size(),
                  c.in_wal ? 2u : 1u);

        auto fresh = testing::connect(path, sqlite::OpenMode::ReadOnly);
        EXPECT_EQ(testing::one(fresh, "SELECT count(*) FROM _schema_migrations"), "25");
    }
}

TEST(MoveAside, AFolderNamedLikeASideFileMakesTheNameTaken) {
    // A folder named like the side file of the first candidate: not free, so the next name.
    TempFolder folder;
    auto path = folder / "library.db";
    make_pre_plan(path, false);
    fs::create_directory(folder / "library.db.pre-0.2.bak-wal");
    auto opened = open_store(path, {});
    ASSERT_TRUE(opened) << opened.error().debug();
    EXPECT_EQ(opened->report.moved_aside->filename(), "library.db.pre-0.2.bak.1");
    EXPECT_TRUE(fs::is_directory(folder / "library.db.pre-0.2.bak-wal"));
}

}  // namespace
}  // namespace zuno::store
