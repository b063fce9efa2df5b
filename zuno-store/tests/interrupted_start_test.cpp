/*
 * Kills a child process with SIGKILL while it opens or writes a store, then lets the parent open
 * the same file and check what survived. The two share only the files on disk, as memory is copied
 * at the fork. SIGKILL cannot be caught, so no destructor, rollback or close runs in the child.
 * The two start-up tests first build a library at version 12 and pick the moment through the hooks
 * in OpenOptions; the last one dies inside a transaction it opened itself.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include "lib/sqlite/transaction.hpp"
#include "store_test_support.hpp"
#include "zuno/store/settings_rows.hpp"
#include "zuno/store/store.hpp"

namespace zuno::store {
namespace {

using testing::TempFolder;
namespace fs = std::filesystem;

// Runs `body` in a child process and expects the child to die by SIGKILL inside it.
template <class F>
void expect_killed_in(F body) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        body();
        ::_exit(3);  // the kill point was never reached
    }
    // Waiting for the child's end also keeps the parent off the database until the child is gone.
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Must come before WTERMSIG, which has a meaning only for a child ended by a signal. The exit
    // code in the message tells which step gave up.
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
    ASSERT_EQ(WTERMSIG(status), SIGKILL);
}

void kill_self() {
    ::raise(SIGKILL);
}

// A database at version 12 with enough rows that copying it takes many engine steps.
void make_library(const fs::path& path) {
    testing::make_database_at(path, 12);
    auto connection = testing::connect(path);
    // Tracks get ids 1 to 3000 in a new database, and the stars, id % 11, run from 0 to 10.
    testing::exec(connection, R"sql(
        INSERT INTO library_roots (path, added_at) VALUES ('/music', 1);
        WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000)
        INSERT INTO tracks (root_id, path, title, added_at, updated_at)
        SELECT 1, '/music/' || i || '.flac', 'Track ' || i, i, i FROM n;
        INSERT INTO ratings (track_id, stars, updated_at) SELECT id, id % 11, 1 FROM tracks;
    )sql");
}

void expect_sound(const fs::path& path) {
    auto connection = testing::connect(path, sqlite::OpenMode::ReadOnly);
    EXPECT_EQ(testing::one(connection, "PRAGMA integrity_check"), "ok");
}

TEST(InterruptedStart, AKillDuringTheCopyLeavesNoCopyThatCountsAsTheBackup) {
    TempFolder folder;
    auto path = folder / "library.db";
    make_library(path);
    auto before = testing::content_of(path);

    expect_killed_in([&] {
        int steps = 0;
        OpenOptions options;
        options.hooks.during_copy = [&] {
            // The copy must take at least 200 steps. With fewer the child would live on and exit
            // with 3, so make_library must stay large enough.
            if (++steps == 200)
                kill_self();
        };
        (void)open_store(path, options);
    });
    EXPECT_FALSE(fs::exists(folder / "library.db.bak-12")) << "only a partial copy may remain";
    expect_sound(path);

    auto opened = open_store(path, {});
    ASSERT_TRUE(opened) << opened.error().debug();
    EXPECT_EQ(opened->report.backup, folder / "library.db.bak-12")
        << "the next start makes the copy anew";
    close_store_pools(opened->store);
    expect_sound(folder / "library.db.bak-12");
    // The new backup must hold the version 12 content from before the kill, not that of the
    // migrated library.
    EXPECT_TRUE(testing::content_of(folder / "library.db.bak-12") == before);
}

TEST(InterruptedStart, AKillInsideAMigrationLeavesTheEarlierOnesAndEveryRow) {
    TempFolder folder;
    auto path = folder / "library.db";
    make_library(path);
    auto before = testing::content_of(path);

    expect_killed_in([&] {
        OpenOptions options;
        // Runs before the commit of version 15, so 13 and 14 are already committed and only 15 is
        // lost.
        options.hooks.before_migration_commit = [](std::int64_t version) {
            if (version == 15)
                kill_self();
        };
        (void)open_store(path, options);
    });
    expect_sound(path);
    {
        auto connection = testing::connect(path, sqlite::OpenMode::ReadOnly);
        EXPECT_EQ(testing::one(connection, "SELECT MAX(version) FROM _schema_migrations"), "14");
        EXPECT_EQ(
            testing::one(connection,
                         "SELECT count(*) FROM sqlite_master WHERE name = 'album_cover_choice'"),
            "0");
        EXPECT_EQ(testing::one(connection, "SELECT count(*) FROM tracks"), "3000");
        auto ratings = testing::rows(connection, "SELECT * FROM ratings");
        // The query has no ORDER BY, so the rows are sorted before they are compared.
        std::sort(ratings.begin(), ratings.end());
        EXPECT_TRUE(ratings == before["table ratings"]);
    }
    auto opened = open_store(path, {});
    ASSERT_TRUE(opened) << opened.error().debug();
    // The second start goes on from 14 and does not repeat the migrations from 12.
    EXPECT_EQ(opened->report.from_version, 14);
    auto lease = opened->store.reader->acquire();
    EXPECT_EQ(testing::one(**lease, "SELECT MAX(version) FROM _schema_migrations"),
              std::to_string(migrations::newest_version()));
}

TEST(InterruptedStart, AKillInsideAWriteTransactionKeepsEveryCommittedRow) {
    TempFolder folder;
    auto path = folder / "library.db";
    expect_killed_in([&] {
        auto opened = open_store(path, {});
        if (!opened)
            ::_exit(4);
        // Each call is its own finished write, so all 50 rows are committed before the transaction
        // below begins.
        for (int i = 0; i < 50; ++i) {
            SettingsUpsert upsert{"committed-" + std::to_string(i), "{}"};
            if (!write_settings_row(opened->store, std::span(&upsert, 1), {}))
                ::_exit(5);
        }
        auto lease = opened->store.writer->acquire();
        if (!lease)
            ::_exit(6);
        // Still open at the kill: nothing commits it, and its destructor never runs.
        auto transaction = sqlite::Transaction::begin(**lease);
        for (int i = 0; i < 50; ++i) {
            (void)(*lease)->run(
                R"sql(INSERT INTO settings ("group", json, updated_at) VALUES (?1, '{}', 1))sql",
                "uncommitted-" + std::to_string(i));
        }
        kill_self();
    });
    auto opened = open_store(path, {});
    ASSERT_TRUE(opened) << opened.error().debug();
    auto lease = opened->store.reader->acquire();
    EXPECT_EQ(testing::one(**lease, "PRAGMA integrity_check"), "ok");
    // The pattern is anchored at the start of the name, so it does not match "uncommitted-" rows.
    EXPECT_EQ(
        testing::one(**lease, "SELECT count(*) FROM settings WHERE \"group\" LIKE 'committed-%'"),
        "50");
    EXPECT_EQ(
        testing::one(**lease, "SELECT count(*) FROM settings WHERE \"group\" LIKE 'uncommitted-%'"),
        "0");
}

}  // namespace
}  // namespace zuno::store
