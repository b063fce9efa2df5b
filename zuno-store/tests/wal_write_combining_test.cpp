// The store's file layer writes the log's frames in long writes. What it must keep: the log holds
// what SQLite's default layer writes for the same work, frame for frame; a program killed at any
// write of a commit leaves the commit whole or absent and the file sound; frames a rolled-back
// cache spill left never land over what another connection committed since; and a commit that
// wrote over its own spilled frames survives the log's recovery.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "store_test_support.hpp"
#include "zuno/store/history_pages.hpp"
#include "zuno/store/store.hpp"
#include "zuno/testing/child_process.hpp"
#include "zuno/testing/library_builder.hpp"
#include "zuno/testing/sql_file.hpp"

namespace zuno::store {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

constexpr int kPlays = 20'000;

// Where a child kills itself among the log writes of a removal's commit.
enum class KillAt {
    HalfwayThroughTheFirstLongWrite,
    AfterThreeLongWrites,
    BeforeTheCommitMark,
    BetweenTheCommitMarkAndItsPage,
    AfterTheCommitPage,
};

// The default layer's pwrite, replaced in the child by one that kills the process at the chosen
// write to the log once armed. The hook is a plain function, so its plan lives here; only the
// forked child ever sets it.
using Pwrite = ssize_t (*)(int, const void*, size_t, off_t);
struct KillPlan {
    Pwrite real = nullptr;
    KillAt at = KillAt::AfterTheCommitPage;
    bool armed = false;
    int long_writes = 0;
    bool after_commit_mark = false;
};
KillPlan plan;

bool is_log(int fd) {
    std::array<char, 4096> target{};
    const auto link = "/proc/self/fd/" + std::to_string(fd);
    const auto length = ::readlink(link.c_str(), target.data(), target.size() - 1);
    return length > 4 &&
           std::string_view(target.data(), static_cast<std::size_t>(length)).ends_with("-wal");
}

ssize_t killing_pwrite(int fd, const void* data, size_t amount, off_t offset) {
    if (!plan.armed || !is_log(fd))
        return plan.real(fd, data, amount, offset);
    const auto* bytes = static_cast<const unsigned char*>(data);
    const bool commit_mark = amount == 24 && (bytes[4] | bytes[5] | bytes[6] | bytes[7]) != 0;
    const bool commit_page = plan.after_commit_mark;
    plan.after_commit_mark = commit_mark;
    // More than one frame (a header and its 4 KiB page) in one write.
    const bool long_write = amount > 24 + 4096;
    switch (plan.at) {
        case KillAt::HalfwayThroughTheFirstLongWrite:
            if (long_write) {
                plan.real(fd, data, amount / 2, offset);
                std::raise(SIGKILL);
            }
            break;
        case KillAt::AfterThreeLongWrites:
            if (long_write && ++plan.long_writes > 3)
                std::raise(SIGKILL);
            break;
        case KillAt::BeforeTheCommitMark:
            if (commit_mark)
                std::raise(SIGKILL);
            break;
        case KillAt::BetweenTheCommitMarkAndItsPage:
            if (commit_page)
                std::raise(SIGKILL);
            break;
        case KillAt::AfterTheCommitPage:
            if (commit_page) {
                plan.real(fd, data, amount, offset);
                std::raise(SIGKILL);
            }
            break;
    }
    return plan.real(fd, data, amount, offset);
}

class WalWriteCombining : public ::testing::Test {
  protected:
    WalWriteCombining() {
        auto opened = open_store(path());
        if (!opened)
            throw std::runtime_error(opened.error().debug());
        close_store_pools(opened->store);
        zuno::testing::SqlFile sql(path());
        sql.exec("INSERT INTO library_roots (id, path, added_at) VALUES (1, '/m', 0)");
        zuno::testing::LibraryBuilder library(sql);
        for (int t = 0; t < 50; ++t)
            library.add({"Track " + std::to_string(t), "Artist", "Album"});
        sql.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                 std::to_string(kPlays) +
                 ") INSERT INTO play_events (id, track_id, started_at, played_ms, completed, "
                 "skipped, counted) SELECT i, (SELECT MIN(id) FROM tracks) + i % 50, i * 1000, "
                 "1000, i % 10 <> 0, i % 10 = 0, i % 10 <> 0 FROM n");
    }

    fs::path path() const { return folder_.path() / "library.db"; }

    // What any kill must leave: a sound file and statistics equal to a recount of the plays.
    static void expect_sound(const fs::path& library) {
        zuno::testing::SqlFile sql(library);
        EXPECT_EQ(sql.one("PRAGMA integrity_check"), "ok");
        EXPECT_EQ(
            sql.rows("SELECT track_id, play_count, skip_count, COALESCE(last_played_at, -1) FROM "
                     "track_play_stats WHERE play_count > 0 OR skip_count > 0 ORDER BY track_id"),
            sql.rows("SELECT track_id, SUM(counted), SUM(skipped), "
                     "COALESCE(MAX(CASE WHEN counted = 1 THEN started_at END), -1) FROM "
                     "play_events GROUP BY track_id HAVING SUM(counted) > 0 OR SUM(skipped) > 0 "
                     "ORDER BY track_id"));
    }

    TempFolder folder_;
};

TEST_F(WalWriteCombining, AProgramKilledAtAnyWriteOfACommitLeavesItWholeOrAbsent) {
    // Every fourth play: 5,000 plays on pages all over the table and its indexes, some hundreds
    // of frames, so the commit takes several long writes.
    std::vector<std::int64_t> ids;
    for (std::int64_t id = 4; id <= kPlays; id += 4)
        ids.push_back(id);
    const std::string all_kept = std::to_string(kPlays);
    const std::string all_gone = std::to_string(kPlays - static_cast<int>(ids.size()));
    struct Case {
        const char* reason;
        KillAt at;
        std::string plays_left;
    };
    const Case cases[] = {
        {"half of a long write on disk: no commit mark in the log",
         KillAt::HalfwayThroughTheFirstLongWrite, all_kept},
        {"between long writes", KillAt::AfterThreeLongWrites, all_kept},
        {"every frame before the commit's own written, the commit's not",
         KillAt::BeforeTheCommitMark, all_kept},
        {"the commit mark written without its page: its checksum fails",
         KillAt::BetweenTheCommitMarkAndItsPage, all_kept},
        {"the whole commit in the log, the index not yet told: recovery finds it",
         KillAt::AfterTheCommitPage, all_gone},
    };
    for (const auto& [reason, at, plays_left] : cases) {
        SCOPED_TRACE(reason);
        TempFolder copy_folder;
        const auto library = copy_folder.path() / "library.db";
        fs::copy_file(path(), library);
        const auto end = zuno::testing::run_in_child([&, at] {
            auto* below = sqlite3_vfs_find(nullptr);
            plan.real = reinterpret_cast<Pwrite>(below->xGetSystemCall(below, "pwrite"));
            plan.at = at;
            if (plan.real == nullptr || below->xSetSystemCall(below, "pwrite",
                                                              reinterpret_cast<sqlite3_syscall_ptr>(
                                                                  killing_pwrite)) != SQLITE_OK)
                ::_exit(6);
            // Armed as the removal starts: its frames reach the log at its commit.
            OpenOptions options;
            options.hooks.statement_observer = [](std::string_view sql) {
                if (sql.starts_with("DELETE FROM play_events"))
                    plan.armed = true;
            };
            auto opened = open_store(library, options);
            if (!opened)
                ::_exit(3);
            (void)remove_play_events(opened->store, ids);
            ::_exit(4);  // never killed
        });
        ASSERT_TRUE(end.signaled) << "exit code " << end.exit_code;
        EXPECT_EQ(end.signal, SIGKILL);
        {
            zuno::testing::SqlFile sql(library);
            EXPECT_EQ(sql.one("SELECT COUNT(*) FROM play_events"), plays_left);
        }
        expect_sound(library);
        // The store opens on what the kill left and removes the plays whole.
        auto opened = open_store(library);
        ASSERT_TRUE(opened) << opened.error().debug();
        auto removed = remove_play_events(opened->store, ids);
        ASSERT_TRUE(removed) << removed.error().debug();
        EXPECT_EQ(*removed, plays_left == all_kept ? ids.size() : 0u);
        close_store_pools(opened->store);
        {
            zuno::testing::SqlFile sql(library);
            EXPECT_EQ(sql.one("SELECT COUNT(*) FROM play_events"), all_gone);
        }
        expect_sound(library);
    }
}

// Rows of 3,000 bytes: one to a page.
constexpr std::string_view kBulkTable =
    "CREATE TABLE IF NOT EXISTS bulk(id INTEGER PRIMARY KEY, body BLOB)";

std::string insert_rows(int from, int count, std::string_view fill) {
    return "WITH RECURSIVE n(i) AS (SELECT " + std::to_string(from) +
           " UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(from + count - 1) +
           ") INSERT INTO bulk(id, body) SELECT i, replace(printf('%3000d', i), ' ', '" +
           std::string(fill) + "') FROM n";
}

// The same work on a database through the store's connection (the layer) and on one through
// SQLite's default layer, leaving both logs in place for a comparison.
const std::vector<std::string>& logged_work() {
    static const std::vector<std::string> work = {
        "PRAGMA journal_mode = WAL",
        "PRAGMA wal_autocheckpoint = 0",
        "PRAGMA synchronous = NORMAL",
        std::string(kBulkTable),
        // Spilled frames, then written over in the same transaction.
        "PRAGMA cache_size = 5",
        "BEGIN IMMEDIATE",
        insert_rows(1, 300, "a"),
        "UPDATE bulk SET body = replace(printf('%3000d', id * 7), ' ', 'b')",
        "COMMIT",
        // Spilled frames rolled back, then written over by the next commit.
        "BEGIN IMMEDIATE",
        insert_rows(1'000, 120, "c"),
        "ROLLBACK",
        // Long commits of many frames, a commit of one, and a delete.
        "PRAGMA cache_size = 2000",
        insert_rows(2'000, 90, "d"),
        "UPDATE bulk SET body = 'short' WHERE id = 7",
        "DELETE FROM bulk WHERE id % 3 = 0",
        "CREATE INDEX bulk_by_body ON bulk(substr(body, 1, 20))",
    };
    return work;
}

TEST(WalWriteCombiningLog, HoldsTheFramesTheDefaultLayerWritesForTheSameWork) {
    TempFolder folder;
    const auto layered = folder.path() / "layered.db";
    const auto plain = folder.path() / "plain.db";
    std::ofstream{plain};  // the plain connection opens an existing (empty) file
    auto through_layer = testing::connect(layered);
    zuno::testing::SqlFile through_default(plain);
    for (const auto& sql : logged_work()) {
        SCOPED_TRACE(sql);
        testing::exec(through_layer, sql);
        through_default.exec(sql);
    }
    const auto logged = testing::read_bytes(layered.string() + "-wal");
    const auto expected = testing::read_bytes(plain.string() + "-wal");
    ASSERT_EQ(logged.size(), expected.size());
    constexpr std::size_t kLogHeader = 32;
    constexpr std::size_t kFrameHeader = 24;
    ASSERT_GT(expected.size(), kLogHeader);
    // The log's header up to its salts: magic, format, page size, checkpoint count.
    EXPECT_EQ(logged.substr(0, 16), expected.substr(0, 16));
    const std::size_t page = std::stoul(testing::one(through_layer, "PRAGMA page_size"));
    const std::size_t frames = (expected.size() - kLogHeader) / (kFrameHeader + page);
    EXPECT_GT(frames, 300u);
    // Each frame's page number, commit size and page; its salts and checksums come from each
    // log's own random salts.
    for (std::size_t frame = 0; frame < frames; ++frame) {
        const std::size_t at = kLogHeader + frame * (kFrameHeader + page);
        ASSERT_EQ(logged.substr(at, 8), expected.substr(at, 8)) << "frame " << frame;
        ASSERT_EQ(logged.substr(at + kFrameHeader, page), expected.substr(at + kFrameHeader, page))
            << "frame " << frame;
    }
    EXPECT_EQ(testing::one(through_layer, "PRAGMA integrity_check"), "ok");
}

TEST(WalWriteCombiningSpills, ARolledBackSpillNeverLandsOverAnotherConnectionsCommit) {
    TempFolder folder;
    const auto path = folder.path() / "spill.db";
    auto first = testing::connect(path);
    testing::exec(first, "PRAGMA journal_mode = WAL");
    testing::exec(first, kBulkTable);
    testing::exec(first, insert_rows(1, 300, "k"));
    // Every page in the database file and the log empty: the update below reads no page from
    // the log, so nothing hands its last spilled frames on before the rollback.
    testing::exec(first, "PRAGMA wal_checkpoint(TRUNCATE)");
    // A cache of a few pages: the transaction spills its frames into the log as it goes.
    testing::exec(first, "PRAGMA cache_size = 5");
    testing::exec(first, "BEGIN IMMEDIATE");
    testing::exec(first, "UPDATE bulk SET body = replace(printf('%3000d', id), ' ', 's')");
    testing::exec(first, "ROLLBACK");

    // Another connection commits frames where the spill's were.
    auto second = testing::connect(path);
    testing::exec(second, "BEGIN IMMEDIATE");
    testing::exec(second, insert_rows(1'000, 40, "o"));
    testing::exec(second,
                  "UPDATE bulk SET body = replace(printf('%3000d', id), ' ', 'o') "
                  "WHERE id <= 300");
    testing::exec(second, "COMMIT");
    // The first connection writes again after them.
    testing::exec(first, insert_rows(2'000, 1, "f"));

    zuno::testing::SqlFile sql(path);
    EXPECT_EQ(sql.one("PRAGMA integrity_check"), "ok");
    EXPECT_EQ(sql.one("SELECT COUNT(*) FROM bulk"), "341");
    EXPECT_EQ(sql.one("SELECT COUNT(*) FROM bulk WHERE body = replace(printf('%3000d', id), ' ', "
                      "CASE WHEN id < 2000 THEN 'o' ELSE 'f' END)"),
              "341");
}

TEST(WalWriteCombiningSpills, ACommitOverItsOwnSpilledFramesSurvivesTheLogsRecovery) {
    TempFolder folder;
    const auto path = folder.path() / "rewrite.db";
    const auto end = zuno::testing::run_in_child([&] {
        auto connection = testing::connect(path);
        testing::exec(connection, "PRAGMA journal_mode = WAL");
        testing::exec(connection, "PRAGMA wal_autocheckpoint = 0");
        testing::exec(connection, kBulkTable);
        testing::exec(connection, "PRAGMA cache_size = 5");
        // The rows spill, then each page is written again in the same transaction: SQLite writes
        // over its own frames and sets their checksums again at the commit.
        testing::exec(connection, "BEGIN IMMEDIATE");
        testing::exec(connection, insert_rows(1, 300, "a"));
        testing::exec(connection,
                      "UPDATE bulk SET body = replace(printf('%3000d', id * 7), ' ', 'b')");
        testing::exec(connection, "COMMIT");
        // Killed with the commit in the log alone: the next opening recovers it from there.
        std::raise(SIGKILL);
    });
    ASSERT_TRUE(end.signaled) << "exit code " << end.exit_code;
    ASSERT_TRUE(fs::exists(path.string() + "-wal"));
    zuno::testing::SqlFile sql(path);
    EXPECT_EQ(sql.one("PRAGMA integrity_check"), "ok");
    EXPECT_EQ(sql.one("SELECT COUNT(*) FROM bulk WHERE body = replace(printf('%3000d', id * 7), "
                      "' ', 'b')"),
              "300");
}

}  // namespace
}  // namespace zuno::store
