/*
 * Starts the store on databases whose migration record is damaged, incomplete or blocked, and
 * checks what is left on disk afterwards. Each test builds a database file in its own temporary
 * folder, alters it through a separate connection, closes that where the alteration is done in an
 * inner scope, and then calls open_store. The first group compares the content before and after a
 * refused start, the next looks at a script that fails midway, and the last two at the copy named
 * after version 0.
 */
#include <gtest/gtest.h>

#include "store_test_support.hpp"
#include "zuno/store/store.hpp"

namespace zuno::store {
namespace {

using testing::TempFolder;
namespace fs = std::filesystem;

// A database at version 12 with user content whose newest rows live only in its -wal file.
void make_user_database(const fs::path& path) {
    // The first rows are checkpointed into the main file, which empties the log. What is inserted
    // after that, track B and its like, stays in the log, so a copy of the main file alone would
    // miss it.
    testing::make_database_at(path, 12);
    auto connection = testing::connect(path);
    testing::exec(connection, R"sql(
        INSERT INTO library_roots (path, added_at) VALUES ('/music', 1);
        INSERT INTO tracks (root_id, path, title, added_at, updated_at) VALUES (1, '/music/a.flac', 'A', 1, 1);
        INSERT INTO ratings (track_id, stars, updated_at) VALUES (1, 8, 2);
        PRAGMA wal_checkpoint(TRUNCATE);
    )sql");
    // Without this, SQLite would checkpoint the log and delete it when the last connection closes,
    // and no row would be left only in the log.
    testing::keep_wal(connection);
    testing::exec(connection, R"sql(
        INSERT INTO tracks (root_id, path, title, added_at, updated_at) VALUES (1, '/music/b.flac', 'B', 3, 3);
        INSERT INTO favorites (entity, entity_id, created_at) VALUES ('track', 2, 4);
    )sql");
}

struct FailureCase {
    const char* reason;
    const char* tamper;  // SQL run on the version-12 database before the start
    bool copy_expected;
};

TEST(MigrationFailure, LeavesTheUsersContentAsItWasAndKeepsTheCopy) {
    // In the partially applied case the version 13 row has success = 0, so it does not count as
    // reached and the copy is still named after version 12. The unknown version 999 is refused
    // without a "bak-12" copy.
    const FailureCase cases[] = {
        {"a recorded migration whose text has changed since",
         "UPDATE _schema_migrations SET checksum = zeroblob(48) WHERE version = 5", true},
        {"a version this program does not know",
         "INSERT INTO _schema_migrations (version, description, success, checksum, execution_time) "
         "VALUES (999, 'from the future', 1, zeroblob(48), 1)",
         false},
        {"a partially applied migration",
         "INSERT INTO _schema_migrations (version, description, success, checksum, execution_time) "
         "VALUES (13, 'lyrics online skip', 0, zeroblob(48), -1)",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        TempFolder folder;
        auto path = folder / "library.db";
        make_user_database(path);
        {
            auto connection = testing::connect(path);
            // Needed again on this connection, or closing it would fold the log into the main file
            // before the start under test.
            testing::keep_wal(connection);
            testing::exec(connection, c.tamper);
        }
        // Read after the tampering, so the later comparison shows only what open_store did.
        auto before = testing::content_of(path);
        ASSERT_EQ(before["table favorites"].size(), 1u) << "the fixture keeps rows in its log";

        auto opened = open_store(path, {});
        ASSERT_FALSE(opened);
        EXPECT_EQ(opened.error().kind(), StoreErrorKind::Migrate);
        EXPECT_EQ(store_error_to_app_error(opened.error()).code(), "DB_MIGRATION_FAILED");

        EXPECT_EQ(testing::content_of(path), before);
        EXPECT_EQ(fs::exists(folder / "library.db.bak-12"), c.copy_expected);
        if (c.copy_expected) {
            // Track B and the like are in the copy only if the log was taken into account.
            auto copy = testing::content_of(folder / "library.db.bak-12");
            EXPECT_EQ(copy["table tracks"], before["table tracks"])
                << "the copy holds the rows of the log too";
            EXPECT_EQ(copy["table favorites"], before["table favorites"]);
        }
    }
}

// Migration 13 fails on a healthy version 12 database. Its own work must be undone without
// touching the twelve versions recorded before it.
TEST(MigrationFailure, AFailingScriptUndoesItselfAndKeepsTheMigrationsBeforeIt) {
    TempFolder folder;
    auto path = folder / "library.db";
    testing::make_database_at(path, 12);
    {
        // A table in the way of migration 13's CREATE TABLE makes its script fail.
        auto connection = testing::connect(path);
        testing::exec(connection, "CREATE TABLE lyrics_online_skip (x INTEGER)");
    }
    auto opened = open_store(path, {});
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error().kind(), StoreErrorKind::Migrate);
    // The source is dereferenced on the next line, so it must exist. It carries the detail, here
    // the number of the failing migration.
    ASSERT_TRUE(opened.error().source());
    EXPECT_NE(opened.error().source()->text().find("migration 13"), std::string::npos)
        << opened.error().source()->text();

    auto connection = testing::connect(path, sqlite::OpenMode::ReadOnly);
    // Still 12, and no row with success = 0: the failed script leaves no trace in the record that
    // would make the next start see a partial migration.
    EXPECT_EQ(testing::one(connection, "SELECT MAX(version) FROM _schema_migrations"), "12");
    EXPECT_EQ(testing::one(connection, "SELECT count(*) FROM _schema_migrations WHERE success = 0"),
              "0");
}

// With every row marked as failed no version counts as reached, so the copy is named "bak-0". The
// error names migration 1, the lowest of the failed ones.
TEST(MigrationCopy, AllRowsFailedGivesVersionZeroACopyAndThePartialError) {
    TempFolder folder;
    auto path = folder / "library.db";
    testing::make_database_at(path, 2);
    {
        auto connection = testing::connect(path);
        testing::exec(connection, "UPDATE _schema_migrations SET success = 0");
    }
    auto opened = open_store(path, {});
    ASSERT_FALSE(opened);
    EXPECT_TRUE(fs::exists(folder / "library.db.bak-0"));
    EXPECT_NE(opened.error().source()->text().find("migration 1 was partially applied"),
              std::string::npos);
}

// A record table without rows counts as version 0. The database is copied and migrated in place,
// and all 25 migrations end up recorded.
TEST(MigrationCopy, AnEmptyRecordTableGivesVersionZeroACopyAndAllMigrations) {
    TempFolder folder;
    auto path = folder / "library.db";
    {
        auto connection = testing::connect(path);
        testing::exec(
            connection,
            "CREATE TABLE _schema_migrations (version BIGINT PRIMARY KEY, description TEXT NOT "
            "NULL, "
            "installed_on TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP, success BOOLEAN NOT NULL, "
            "checksum BLOB NOT NULL, execution_time BIGINT NOT NULL)");
    }
    auto opened = open_store(path, {});
    ASSERT_TRUE(opened) << opened.error().debug();
    EXPECT_EQ(opened->report.from_version, 0);
    EXPECT_EQ(opened->report.backup, folder / "library.db.bak-0");
    // Two dereferences: one for the result of acquire, one for the connection held by the lease.
    auto lease = opened->store.reader->acquire();
    EXPECT_EQ(testing::one(**lease, "SELECT count(*) FROM _schema_migrations"), "25");
}

}  // namespace
}  // namespace zuno::store
