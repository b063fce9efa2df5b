// The whole health report read side by side: over a library whose ids spread over several ranges
// and whose duplicate members fill several member reads, it equals each part read alone on one
// connection, a commit landing before the other connections open the state is not seen, and the
// first connection reads what the others cannot.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "health/duplicate_candidates.hpp"
#include "health/health_report_parts.hpp"
#include "health_library.hpp"
#include "index/index_connection.hpp"
#include "zuno/store/health_report.hpp"

namespace zuno::store {
namespace {

using health_parts::IdRange;
using testing::HealthDb;

// 6,000 tracks with ids 17 apart (so that both passes split into ranges): pairs of tracks with
// one artist and title (more than the cap of pairs), file keys held three times, blank titles,
// unknown artists, albums left out, missing and offline tracks, and scan issues.
void fill_spread_library(HealthDb& db) {
    db.sql().exec(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 6000) "
        "INSERT INTO tracks (id, root_id, path, title, artist_text, album_title, file_key, "
        "duration_ms, size_bytes, missing_since, root_offline, added_at, updated_at) "
        "SELECT i * 17, 1, '/m/f' || (i % 97) || '/' || i || '.flac', "
        "CASE WHEN i % 11 = 0 THEN '' ELSE 'Song ' || (i / 2) END, "
        "CASE WHEN i % 13 = 0 THEN 'Unknown Artist' ELSE 'Artist ' || ((i / 2) % 50) END, "
        "CASE WHEN i % 7 = 0 THEN '' ELSE 'Album' END, "
        "CASE WHEN i % 3 = 0 THEN 'key' || (i % 1500) ELSE NULL END, "
        "200000 + (i % 5) * 1000, i * 10, CASE WHEN i % 29 = 0 THEN 5 ELSE NULL END, "
        "CASE WHEN i % 31 = 0 THEN 1 ELSE 0 END, 1, 1 FROM n");
    for (int i = 0; i < 120; ++i)
        db.issue(1, "/m/bad" + std::to_string(i) + ".flac", "failed", 10 + i);
}

// A write every part sees: tracks gone, titles blanked, a file key copied, an issue, a root.
constexpr std::string_view kWriteSeenEverywhere =
    "UPDATE tracks SET missing_since = 9 WHERE id % 5 = 0;\n"
    "UPDATE tracks SET title = '' WHERE id % 7 = 1;\n"
    "UPDATE tracks SET file_key = 'key1' WHERE id % 23 = 2;\n"
    "INSERT INTO scan_issues (root_id, path, reason, detected_at, checked_at) "
    "VALUES (1, '/m/new.flac', 'failed', 1, 1);\n"
    "INSERT INTO library_roots (id, path, added_at) VALUES (2, '/n', 1);";

void expect_same_report(const HealthReport& got, const HealthReport& want,
                        const std::string& what) {
    SCOPED_TRACE(what);
    EXPECT_EQ(got.issues.total, want.issues.total);
    EXPECT_EQ(got.issues.rows, want.issues.rows);
    EXPECT_EQ(got.missing.total, want.missing.total);
    EXPECT_EQ(got.missing.rows, want.missing.rows);
    EXPECT_EQ(got.incomplete.total, want.incomplete.total);
    EXPECT_EQ(got.incomplete.no_title, want.incomplete.no_title);
    EXPECT_EQ(got.incomplete.no_artist, want.incomplete.no_artist);
    EXPECT_EQ(got.incomplete.no_album, want.incomplete.no_album);
    EXPECT_EQ(got.incomplete.rows, want.incomplete.rows);
    EXPECT_EQ(got.duplicates.total, want.duplicates.total);
    EXPECT_EQ(got.duplicates.extra_files, want.duplicates.extra_files);
    ASSERT_EQ(got.duplicates.rows.size(), want.duplicates.rows.size());
    for (std::size_t i = 0; i < got.duplicates.rows.size(); ++i) {
        EXPECT_EQ(got.duplicates.rows[i].kind, want.duplicates.rows[i].kind) << "group " << i;
        EXPECT_EQ(got.duplicates.rows[i].total, want.duplicates.rows[i].total) << "group " << i;
        EXPECT_EQ(got.duplicates.rows[i].members, want.duplicates.rows[i].members) << "group " << i;
    }
    ASSERT_EQ(got.roots.size(), want.roots.size());
    for (std::size_t i = 0; i < got.roots.size(); ++i) {
        EXPECT_EQ(got.roots[i].root.id, want.roots[i].root.id);
        EXPECT_EQ(got.roots[i].root.track_count, want.roots[i].root.track_count);
        EXPECT_EQ(got.roots[i].missing, want.roots[i].missing);
        EXPECT_EQ(got.roots[i].issues, want.roots[i].issues);
        EXPECT_EQ(got.roots[i].last_scan, want.roots[i].last_scan);
    }
}

// Each part read alone, through the store's one-connection reads.
HealthReport each_part_alone(const Store& store) {
    HealthReport report;
    auto issues = read_health_issues(store);
    auto missing = read_health_missing(store);
    auto duplicates = read_health_duplicates(store);
    auto incomplete = read_health_incomplete(store);
    auto roots = read_health_roots(store);
    if (!issues || !missing || !duplicates || !incomplete || !roots)
        throw std::runtime_error("a part failed");
    return HealthReport{std::move(*roots), std::move(*issues), std::move(*missing),
                        std::move(*duplicates), std::move(*incomplete)};
}

class SideBySideHealthRead : public ::testing::Test {
  protected:
    void SetUp() override { fill_spread_library(db_); }

    sqlite::Connection open_reader(const std::filesystem::path& path) const {
        auto opened = index::open_index_connection(path);
        if (!opened)
            throw std::runtime_error(opened.error().text());
        return std::move(*opened);
    }

    void open_connections(const std::filesystem::path& path) {
        first_.emplace(open_reader(db_.path()));
        open_others(path);
    }

    void open_others(const std::filesystem::path& path) {
        others_.clear();
        for (std::size_t i = 0; i < health_parts::kSideConnections; ++i)
            others_.push_back(open_reader(path));
        pointers_.clear();
        for (auto& other : others_)
            pointers_.push_back(&other);
    }

    HealthReport read(std::span<sqlite::Connection* const> others, std::size_t* side = nullptr,
                      const std::function<void()>& before_others_open = {}) {
        auto report = health_parts::read_health_report(*first_, others, std::nullopt,
                                                       before_others_open, side);
        if (!report)
            throw std::runtime_error(report.error().debug());
        return std::move(*report);
    }

    HealthDb db_;
    std::optional<sqlite::Connection> first_;
    std::vector<sqlite::Connection> others_;
    std::vector<sqlite::Connection*> pointers_;
};

TEST_F(SideBySideHealthRead, EqualsEachPartReadAloneOnOneConnection) {
    const auto alone = each_part_alone(db_.store());
    ASSERT_GT(alone.duplicates.total, 100u);
    ASSERT_GT(alone.incomplete.total, 100u);
    ASSERT_EQ(alone.missing.rows.size(), 100u);
    ASSERT_EQ(alone.issues.rows.size(), 100u);
    expect_same_report(*health_report(db_.store()), alone, "through the store");

    open_connections(db_.path());
    std::size_t side = 0;
    expect_same_report(read(pointers_, &side), alone, "on own connections");
    EXPECT_EQ(side, health_parts::kSideConnections);
    EXPECT_FALSE(first_->in_transaction());
    for (auto& other : others_)
        EXPECT_FALSE(other.in_transaction());
}

TEST_F(SideBySideHealthRead, TheGroupsFindTheMembersTheTextsFind) {
    open_connections(db_.path());
    auto pass = health_candidates::CandidatePass::read(*first_);
    ASSERT_TRUE(pass) << pass.error().text();
    // Joined from ranges, the pass is the one pass's.
    std::vector<health_candidates::CandidatePass> pieces;
    for (const auto& [from, to] :
         {std::pair<std::int64_t, std::int64_t>{std::numeric_limits<std::int64_t>::min(), 30'000},
          {30'001, 30'001},
          {30'002, std::numeric_limits<std::int64_t>::max()}}) {
        auto piece = health_candidates::CandidatePass::read(*first_, from, to);
        ASSERT_TRUE(piece) << piece.error().text();
        pieces.push_back(std::move(*piece));
    }
    std::vector<const health_candidates::CandidatePass*> in_order;
    for (const auto& piece : pieces)
        in_order.push_back(&piece);
    const auto joined = health_candidates::CandidatePass::joined(in_order);
    ASSERT_EQ(joined.size(), pass->size());
    for (const std::size_t cap : {std::size_t{0}, std::size_t{10}, std::size_t{2'000}}) {
        SCOPED_TRACE(cap);
        const auto lists = pass->candidates(cap);
        const auto found = joined.candidates_with_members(cap);
        EXPECT_EQ(found.lists.keys, lists.keys);
        EXPECT_EQ(found.lists.pairs, lists.pairs);
        EXPECT_EQ(found.ids, pass->members(lists));
    }
}

TEST_F(SideBySideHealthRead, ACommitBeforeTheOthersOpenTheStateIsNotSeen) {
    // Every change in the database file itself, and the log emptied.
    db_.sql().exec("PRAGMA wal_checkpoint(TRUNCATE)");
    for (const bool frames : {true, false}) {
        const std::string what = frames ? "frames in the log" : "no frame in the log";
        // A copy of its own: with `frames` the writer's commit is still in its log; without, no
        // connection has written to it since it was opened, so the state is the file alone.
        const auto path = db_.path().parent_path() / (frames ? "frames.db" : "no-frame.db");
        std::filesystem::copy_file(db_.path(), path);
        auto writer = testing::connect(path);
        if (frames)
            testing::exec(writer, "UPDATE tracks SET title = title WHERE id = 17");
        first_.emplace(open_reader(path));
        open_others(path);
        const auto before = read({});
        std::size_t side = 0;
        const auto during = read(pointers_, &side, [&] {
            testing::exec(writer, "BEGIN");
            testing::exec(writer, kWriteSeenEverywhere);
            testing::exec(writer, "COMMIT");
        });
        expect_same_report(during, before, what);
        // On a place in the log the others read the first state; on the file alone they see the
        // commit's frames and leave every part to the first connection.
        EXPECT_EQ(side, frames ? health_parts::kSideConnections : 0u) << what;

        const auto after = read({});
        EXPECT_NE(after.issues.total, before.issues.total) << what;
        EXPECT_NE(after.missing.total, before.missing.total) << what;
        EXPECT_NE(after.incomplete.total, before.incomplete.total) << what;
        EXPECT_NE(after.duplicates.extra_files, before.duplicates.extra_files) << what;
        EXPECT_NE(after.roots.size(), before.roots.size()) << what;
        expect_same_report(read(pointers_), after, what + ", read again");
        others_.clear();
        pointers_.clear();
        first_.reset();
    }
}

TEST_F(SideBySideHealthRead, TheFirstConnectionReadsWhatTheOthersCannot) {
    // Connections on a copy of the file with a write of its own: its log is not the first
    // connection's, so SQLite refuses to open the state there.
    db_.sql().exec("UPDATE tracks SET title = title WHERE id = 17");
    const auto copy = db_.path().parent_path() / "copy.db";
    std::filesystem::copy_file(db_.path(), copy);
    {
        auto copy_writer = testing::connect(copy);
        testing::exec(copy_writer, std::string(kWriteSeenEverywhere));
    }
    open_connections(db_.path());
    const auto alone = read({});
    open_connections(copy);
    std::size_t side = 1;
    expect_same_report(read(pointers_, &side), alone, "the state not opened");
    EXPECT_EQ(side, 0u) << "no other connection opened the state";
    for (auto& other : others_)
        EXPECT_FALSE(other.in_transaction());
}

TEST(HealthIdRanges, CoverEveryIdInConsecutiveRanges) {
    constexpr auto kLow = std::numeric_limits<std::int64_t>::min();
    constexpr auto kHigh = std::numeric_limits<std::int64_t>::max();
    const struct {
        const char* reason;
        const char* ids;  // the ids written, as a VALUES list; "" for none
        std::int64_t span;
        std::size_t most;
        std::vector<std::pair<std::int64_t, std::int64_t>> want;
    } cases[] = {
        {"no track: one range of every id", "", 10, 3, {{kLow, kHigh}}},
        {"one track", "(5)", 10, 3, {{kLow, kHigh}}},
        {"ids within one span", "(1), (10)", 10, 3, {{kLow, kHigh}}},
        {"two spans", "(1), (15)", 10, 3, {{kLow, 8}, {9, kHigh}}},
        {"cut to the most", "(1), (1001)", 10, 3, {{kLow, 334}, {335, 667}, {668, kHigh}}},
        {"ids at both ends of the range",
         "(-9223372036854775807), (9223372036854775807)",
         1,
         2,
         {{kLow, 0}, {1, kHigh}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        HealthDb db;
        if (std::string_view(c.ids).size() > 0)
            db.sql().exec(std::string("WITH v(id) AS (VALUES ") + c.ids +
                          ") INSERT INTO tracks (id, root_id, path, title, added_at, updated_at) "
                          "SELECT id, 1, '/m/' || id || '.flac', 'T', 1, 1 FROM v");
        auto connection = testing::connect(db.path());
        auto ranges = health_parts::track_id_ranges(connection, c.span, c.most);
        ASSERT_TRUE(ranges) << ranges.error().text();
        std::vector<std::pair<std::int64_t, std::int64_t>> got;
        for (const auto& range : *ranges)
            got.emplace_back(range.first, range.last);
        EXPECT_EQ(got, c.want);
    }
}

}  // namespace
}  // namespace zuno::store
