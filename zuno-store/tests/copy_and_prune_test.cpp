/*
 * Starts the store on databases built at a chosen schema version and checks what happens to the
 * numbered copies beside library.db. The tests plant files in a fresh temporary folder, call
 * open_store, then read its report or error and the folder. Together they pin the order of a start
 * on an older database: a copy named after the old version, pruning down to three copies, then the
 * migrations. A start with nothing to migrate leaves the copies alone.
 */
#include <gtest/gtest.h>

#include "store_test_support.hpp"
#include "zuno/store/store.hpp"
#include "zuno/testing/recording_sink.hpp"

namespace zuno::store {
namespace {

using testing::TempFolder;
namespace fs = std::filesystem;

// Matches ".bak" anywhere in the name, so files that pruning must ignore (library.db.bak-x,
// other.db.bak-1) are listed too and their survival can be checked. The sort is needed because
// directory_iterator gives no fixed order.
std::vector<std::string> copies_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        auto name = entry.path().filename().string();
        if (name.find(".bak") != std::string::npos)
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(CopyBeforeMigrating, ADatabaseBehindIsCopiedThenMigrated) {
    TempFolder folder;
    auto path = folder / "library.db";
    testing::make_database_at(path, 12);
    // Read before open_store, which migrates this same file in place; afterwards there would be
    // nothing to compare the copy with.
    auto before = testing::content_of(path);
    zuno::testing::ScopedRecordingSink sink;

    auto opened = open_store(path, {});
    ASSERT_TRUE(opened) << opened.error().debug();
    EXPECT_EQ(opened->report.from_version, 12);
    EXPECT_EQ(opened->report.backup, folder / "library.db.bak-12");
    EXPECT_TRUE(sink->has_message("Database backed up before migration"));
    // The has_message check above keeps this loop from passing with no matching record.
    for (const auto& record : sink->records()) {
        if (record.message != "Database backed up before migration")
            continue;
        ASSERT_EQ(record.fields.size(), 2u);
        EXPECT_EQ(record.fields[1].name, "from_version");
        EXPECT_EQ(std::get<std::int64_t>(record.fields[1].value), 12);
    }
    EXPECT_EQ(testing::content_of(folder / "library.db.bak-12"), before)
        << "the copy is the database before";
    auto lease = opened->store.reader->acquire();
    EXPECT_EQ(
        testing::rows(**lease, "SELECT version FROM _schema_migrations WHERE version > 12").size(),
        13u);
}

TEST(CopyBeforeMigrating, AnExistingCopyIsKeptAndNotReplaced) {
    TempFolder folder;
    auto path = folder / "library.db";
    testing::make_database_at(path, 12);
    // Plain text rather than a database, so a rewrite of the copy would show in the bytes.
    testing::write_bytes(folder / "library.db.bak-12", "the earlier copy");
    auto opened = open_store(path, {});
    ASSERT_TRUE(opened) << opened.error().debug();
    EXPECT_EQ(opened->report.from_version, 12);
    EXPECT_FALSE(opened->report.backup);
    EXPECT_EQ(testing::read_bytes(folder / "library.db.bak-12"), "the earlier copy");
}

TEST(CopyBeforeMigrating, AStalePartialCopyIsNeverTakenForTheBackup) {
    TempFolder folder;
    auto path = folder / "library.db";
    testing::make_database_at(path, 12);
    testing::write_bytes(folder / "library.db.bak-12.partial", "cut short");
    auto opened = open_store(path, {});
    ASSERT_TRUE(opened) << opened.error().debug();
    EXPECT_EQ(opened->report.backup, folder / "library.db.bak-12");
    EXPECT_FALSE(fs::exists(folder / "library.db.bak-12.partial"));
    auto copy = testing::connect(folder / "library.db.bak-12", sqlite::OpenMode::ReadOnly);
    // The planted bytes are no database, so "ok" shows that the backup was written afresh.
    EXPECT_EQ(testing::one(copy, "PRAGMA integrity_check"), "ok");
}

TEST(CopyBeforeMigrating, ADatabaseUpToDateIsNeitherCopiedNorPruned) {
    TempFolder folder;
    auto path = folder / "library.db";
    testing::make_database_at(path, static_cast<std::int64_t>(migrations::all_migrations().size()));
    // Four copies are one more than pruning keeps; had it run, three would be left.
    for (const char* name :
         {"library.db.bak-1", "library.db.bak-2", "library.db.bak-3", "library.db.bak-4"}) {
        testing::write_bytes(folder / name, name);
    }
    auto opened = open_store(path, {});
    ASSERT_TRUE(opened);
    EXPECT_FALSE(opened->report.from_version);
    EXPECT_EQ(copies_in(folder.path()).size(), 4u);
}

// The files in present are planted before the start, and version names the copy the start adds.
// The order of remaining is free, since the test sorts it.
struct PruneCase {
    const char* reason;
    std::vector<std::string> present;
    std::int64_t version;
    std::vector<std::string> remaining;
};

// Copies are ranked by number, not by name: with 3, 7 and 12 planted and 15 added, 3 goes,
// although bak-12 sorts first as text. The new copy is exempt from the ranking: with 16, 17 and 18
// planted and 12 added, 16 goes instead of 12. Names whose number doesn't parse neither count
// towards the three nor get deleted.
TEST(PruneCopies, KeepsThreeCopiesWithThisStartsCopyAlwaysAmongThem) {
    const PruneCase cases[] = {
        {"the oldest beyond three is deleted, other names are ignored",
         {"library.db.bak-3", "library.db.bak-7", "library.db.bak-12", "library.db.bak-x"},
         15,
         {"library.db.bak-12", "library.db.bak-15", "library.db.bak-7", "library.db.bak-x"}},
        {"a sign before the number counts: +5 is 5",
         {"library.db.bak-+5", "library.db.bak-9", "library.db.bak-2"},
         10,
         {"library.db.bak-10", "library.db.bak-9", "library.db.bak-+5"}},
        {"with three newer copies (an older database put back) the copy just made stays",
         {"library.db.bak-16", "library.db.bak-17", "library.db.bak-18"},
         12,
         {"library.db.bak-12", "library.db.bak-17", "library.db.bak-18"}},
        {"numbers too large for 64 bits and empty numbers are not copies",
         {"library.db.bak-99999999999999999999", "library.db.bak-", "library.db.bak-1",
          "library.db.bak-2", "library.db.bak-3"},
         4,
         {"library.db.bak-", "library.db.bak-2", "library.db.bak-3", "library.db.bak-4",
          "library.db.bak-99999999999999999999"}},
        {"copies of another database file are not ours",
         {"other.db.bak-1", "other.db.bak-2", "other.db.bak-3"},
         4,
         {"library.db.bak-4", "other.db.bak-1", "other.db.bak-2", "other.db.bak-3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        TempFolder folder;
        auto path = folder / "library.db";
        testing::make_database_at(path, c.version);
        for (const auto& name : c.present)
            testing::write_bytes(folder / name, name);
        auto opened = open_store(path, {});
        ASSERT_TRUE(opened) << opened.error().debug();
        auto remaining = c.remaining;
        std::sort(remaining.begin(), remaining.end());
        EXPECT_EQ(copies_in(folder.path()), remaining);
    }
}

TEST(PruneCopies, ACopyThatCannotBeRemovedStopsTheStartBeforeMigrating) {
    TempFolder folder;
    auto path = folder / "library.db";
    testing::make_database_at(path, 12);
    // With the folder bak-1 below and the copy of version 12 this makes four, so bak-1 is the one
    // to delete.
    for (const char* name : {"library.db.bak-13", "library.db.bak-14"})
        testing::write_bytes(folder / name, name);
    // A non-empty folder where the oldest copy would be cannot be removed as a file.
    fs::create_directory(folder / "library.db.bak-1");
    testing::write_bytes(folder / "library.db.bak-1" / "inside", "x");
    auto opened = open_store(path, {});
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error().kind(), StoreErrorKind::Io);
    EXPECT_EQ(opened.error().path(), (folder / "library.db.bak-1").string());
    auto connection = testing::connect(path, sqlite::OpenMode::ReadOnly);
    // Still 12, so pruning runs before the first migration and its failure leaves the schema
    // version as it was.
    EXPECT_EQ(testing::one(connection, "SELECT MAX(version) FROM _schema_migrations"), "12")
        << "not migrated";
}

}  // namespace
}  // namespace zuno::store
