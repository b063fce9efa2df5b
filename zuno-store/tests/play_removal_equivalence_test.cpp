// The removal of chosen plays (one statement, the statistics followed once per track) leaves
// every table, the statistics and the schema exactly as the row-by-row removal with the
// statistics trigger run per play does on the same seeded library, with the same count; and a
// removal that fails at any of its steps leaves the whole database as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "injected_faults.hpp"
#include "store_test_support.hpp"
#include "zuno/store/history_pages.hpp"
#include "zuno/testing/library_builder.hpp"
#include "zuno/testing/play_removal_reference.hpp"

namespace zuno::store {
namespace {

namespace stdfs = std::filesystem;
using testing::content_of;
using Content = std::map<std::string, std::vector<std::string>>;

// The first 3,000 play ids come from this count, and the constructor adds plays 3001 and 3002
// after them. The literal counts in the case table depend on it: ids with id % 37 = 5 are 82
// because 3002 is one of them, and ids with id % 7 = 5 are 429 because 3001 is one.
constexpr int kPlays = 3'000;

// Ids of a query on the seeded library.
std::vector<std::int64_t> ids_of(const stdfs::path& path, const std::string& sql) {
    zuno::testing::SqlFile file(path);
    std::vector<std::int64_t> ids;
    // Each row arrives as text and stoll reads its leading number, so the query must select one
    // integer column. The ids keep the query's order, which lets a case hand them over in
    // descending order.
    for (const auto& row : file.rows(sql))
        ids.push_back(std::stoll(row));
    return ids;
}

// Googletest builds a new fixture for each test, so each test seeds its own library once. Removals
// never run on the seed itself: both ways of removing work on copies of it and hand back an
// Outcome that can be compared directly.
class PlayRemovalEquivalence : public ::testing::Test {
  protected:
    PlayRemovalEquivalence() {
        auto opened = open_store(seed());
        // The ASSERT macros return from the function they stand in, which a constructor does not
        // allow; an exception ends the test instead. The helpers that return an Outcome throw for
        // the same reason.
        if (!opened)
            throw std::runtime_error(opened.error().debug());
        // The store is opened just to create the schema. It is closed before the seeding because
        // copy() takes seed.db alone, and SQLite moves a write-ahead log back into the main file
        // when the last connection closes.
        close_store_pools(opened->store);
        zuno::testing::SqlFile sql(seed());
        sql.exec("INSERT INTO library_roots (id, path, added_at) VALUES (1, '/m', 1)");
        zuno::testing::LibraryBuilder library(sql);
        // The insert below computes a play's track as the first id plus an offset from 0 to 39, so
        // the forty tracks need consecutive ids.
        std::vector<std::int64_t> tracks;
        for (int t = 0; t < 40; ++t)
            tracks.push_back(library.add({"Track " + std::to_string(t), "Artist", "Album"}));
        // Plays spread unevenly over the forty tracks, two in each millisecond, four in five
        // counted, one in ten skipped, with sources (some the recent-sources index holds).
        sql.exec(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
            std::to_string(kPlays) +
            ") INSERT INTO play_events (id, track_id, started_at, played_ms, completed, skipped, "
            "counted, source_kind, source_id) SELECT i, " +
            std::to_string(tracks.front()) +
            " + ((i * 7919) % 97) % 40, (i / 2) * 1000, 60000, i % 10 < 8, i % 10 = 8, i % 10 < 8, "
            "CASE i % 4 WHEN 0 THEN 'album' WHEN 1 THEN 'artist' WHEN 2 THEN 'playlist' END, "
            "CASE WHEN i % 3 = 0 THEN i % 17 + 1 END FROM n");
        // A track with one counted play and one with a skipped play only.
        solo_ = library.add({"Solo", "Artist", "Album"});
        skips_ = library.add({"Skips", "Artist", "Album"});
        library.play(solo_, 5'000'000);
        sql.exec("INSERT INTO play_events (track_id, started_at, skipped) VALUES (" +
                 std::to_string(skips_) + ", 5000500, 1)");
        // The offset is a remainder from 0 to 96 taken modulo 40, so offsets 0 to 16 are hit by
        // three remainders and the others by two. Offset 1 gets 1, 41 and 81, which makes this one
        // of the tracks with more plays.
        busy_ = tracks[1];
    }

    stdfs::path seed() const { return folder_.path() / "seed.db"; }

    // A fresh copy of the seeded library.
    stdfs::path copy(const std::string& name) const {
        const auto path = folder_.path() / (name + ".db");
        // The cases of a loop reuse the same names, and copy_file fails when its target exists.
        // Removing a file that is not there is no error, so the first case passes here too.
        stdfs::remove(path);
        stdfs::copy_file(seed(), path);
        return path;
    }

    // Errors are kept as text so that both ways of removing, whose error types differ, fit one
    // type. The two `again` fields keep their defaults, 0 and empty, when no second removal is
    // asked.
    struct Outcome {
        std::expected<std::uint64_t, std::string> removed;
        Content content;
        // After the same removal asked once more on the same store, when `again`.
        std::expected<std::uint64_t, std::string> removed_again = 0;
        Content content_again;
    };

    // The failure test searches this debug text for the error code, so the text has to go on
    // containing it.
    static std::expected<std::uint64_t, std::string> as_outcome(
        const std::expected<std::uint64_t, StoreError>& removed) {
        if (!removed)
            return std::unexpected(removed.error().debug());
        return *removed;
    }

    // The removal through the store, on a copy prepared by `prepare`; with `again`, asked a
    // second time on the same store after the first answer, a raising trigger "fail_on" dropped
    // in between.
    Outcome remove_through_store(std::span<const std::int64_t> ids, const OpenOptions& options = {},
                                 const std::function<void(zuno::testing::SqlFile&)>& prepare = {},
                                 bool again = false) const {
        const auto path = copy("store");
        // An empty function counts as false, so `{}` means no preparation. The SQL connection ends
        // with this block, so the prepared rows and triggers are in the file before the store
        // opens it.
        if (prepare) {
            zuno::testing::SqlFile sql(path);
            prepare(sql);
        }
        auto opened = open_store(path, options);
        if (!opened)
            throw std::runtime_error(opened.error().debug());
        Outcome outcome;
        outcome.removed = as_outcome(remove_play_events(opened->store, ids));
        // Read by path while the store is still open, so the content is what the removal has
        // committed, not what the writer alone can see.
        outcome.content = content_of(path);
        if (again) {
            // The store stays open across this drop: the second removal has to meet the writer
            // that has just failed, since a reopened store would hide a transaction left behind.
            // IF EXISTS covers the cases whose fault comes from the options and which have no such
            // trigger.
            zuno::testing::SqlFile(path).exec("DROP TRIGGER IF EXISTS fail_on");
            outcome.removed_again = as_outcome(remove_play_events(opened->store, ids));
            outcome.content_again = content_of(path);
        }
        close_store_pools(opened->store);
        return outcome;
    }

    // The row-by-row removal on the store's writer, on another copy prepared by `prepare`.
    Outcome remove_one_by_one(
        std::span<const std::int64_t> ids,
        const std::function<void(zuno::testing::SqlFile&)>& prepare = {}) const {
        const auto path = copy("reference");
        if (prepare) {
            zuno::testing::SqlFile sql(path);
            prepare(sql);
        }
        auto opened = open_store(path);
        if (!opened)
            throw std::runtime_error(opened.error().debug());
        // This error stands unless a writer is leased below, so a failed lease is reported as a
        // failed removal and not as a count of 0.
        std::expected<std::uint64_t, std::string> removed = std::unexpected("no writer");
        {
            // The inner block gives the writer back before the pools are closed.
            auto lease = opened->store.writer->acquire();
            if (lease) {
                auto done = zuno::testing::remove_plays_one_by_one(**lease, ids);
                removed = done ? std::expected<std::uint64_t, std::string>(*done)
                               : std::unexpected(done.error().text());
            }
        }
        close_store_pools(opened->store);
        Outcome outcome;
        outcome.removed = removed;
        outcome.content = content_of(path);
        return outcome;
    }

    zuno::testing::TempFolder folder_;
    std::int64_t solo_ = 0;
    std::int64_t skips_ = 0;
    std::int64_t busy_ = 0;
};

TEST_F(PlayRemovalEquivalence, EveryTableIsWhatTheRowByRowRemovalLeaves) {
    std::vector<std::int64_t> every_play;
    for (std::int64_t id = 1; id <= kPlays + 2; ++id)
        every_play.push_back(id);
    const std::string busy = std::to_string(busy_);
    const auto busy_plays = ids_of(seed(), "SELECT id FROM play_events WHERE track_id = " + busy);
    const auto seeded = content_of(seed());
    // Ids 1, 1, 12, 12, 23, 23 and so on: the list is twice the threshold long but names exactly
    // that many plays. The highest id must not pass 3002, which holds for a threshold up to 273
    // (272 * 11 + 1 = 2993).
    std::vector<std::int64_t> twice;
    for (std::size_t n = 0; n < kStatsOncePerTrackFrom; ++n) {
        twice.push_back(static_cast<std::int64_t>(n) * 11 + 1);
        twice.push_back(static_cast<std::int64_t>(n) * 11 + 1);
    }
    struct Case {
        const char* reason;
        std::vector<std::int64_t> ids;
        // Distinct ids that name a play in the prepared copy: {3100, 42, 2^40, 43} gives 2, and
        // {500, 20, 500, 7, 20, 7} gives 3.
        std::size_t removed;
        // Plays added to both copies first (through the statistics triggers).
        std::string added = {};
    };
    // Every seventh play and those of `more`: a list long enough for the statistics to follow
    // once per track.
    const auto many_and = [&](const std::vector<std::int64_t>& more) {
        auto ids = ids_of(seed(), "SELECT id FROM play_events WHERE id % 7 = 5");
        ids.insert(ids.end(), more.begin(), more.end());
        // std::unique drops only neighbouring repeats, hence the sort. Repeats have to go because
        // the cases use the size of this list as the expected count. With 900001, which the seed
        // does not hold, the 429 ids become 430.
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        return ids;
    };
    const auto newest_counted = ids_of(
        seed(),
        "SELECT id FROM play_events p WHERE counted = 1 AND started_at = (SELECT MAX(started_at) "
        "FROM play_events WHERE track_id = p.track_id AND counted = 1)");
    // Of each ten seeded ids, the one ending in 8 is skipped and the one ending in 9 is neither
    // counted nor skipped, which gives 600 of the first 3,000 plays.
    const auto not_counted = ids_of(seed(), "SELECT id FROM play_events WHERE counted = 0");
    // Seeded plays that share a millisecond never share a track: 7919 leaves 62 when divided by
    // 97, so the offsets of plays i and i + 1 differ by 22 or 5 modulo 40. The tie case therefore
    // adds play 900001 with this play's track and time, and leaves it out of the removal.
    const auto busy_newest = ids_of(seed(), "SELECT id FROM play_events WHERE track_id = " + busy +
                                                " AND counted = 1 ORDER BY started_at DESC, id "
                                                "DESC LIMIT 1");
    const std::string skips = std::to_string(skips_);
    // In the case before 1970, play 900002 at -3000 stays. The plain maximum of the remaining
    // times would be -3000 where the triggers hold 0, so the two ways would differ if the
    // per-track statistics took it unchanged.
    const Case cases[] = {
        {"the newest counted play of every track among many: each last play moves back",
         many_and(newest_counted), many_and(newest_counted).size()},
        {"only plays not counted, many: every last play stays", not_counted, not_counted.size()},
        {"a busy track's newest counted play tied in its millisecond with a kept one, among many",
         many_and(busy_newest), many_and(busy_newest).size(),
         "INSERT INTO play_events (id, track_id, started_at, played_ms, completed, counted) "
         "SELECT 900001, track_id, started_at, 60000, 1, 1 FROM play_events WHERE id = " +
             std::to_string(busy_newest.front())},
        {"counted plays before 1970, whose last play the triggers hold at 0, among many",
         many_and({900001}), many_and({900001}).size(),
         "INSERT INTO play_events (id, track_id, started_at, played_ms, completed, counted) "
         "VALUES (900001, " +
             skips + ", -5000, 60000, 1, 1), (900002, " + skips + ", -3000, 60000, 1, 1)"},
        {"a few plays spread over every track, each keeping other plays",
         ids_of(seed(), "SELECT id FROM play_events WHERE id % 37 = 5 ORDER BY id DESC"), 82},
        {"many plays spread over every track: the statistics follow once per track",
         ids_of(seed(), "SELECT id FROM play_events WHERE id % 7 = 5 ORDER BY id DESC"), 429},
        {"a busy track's newest counted plays: its last play moves back",
         ids_of(seed(), "SELECT id FROM play_events WHERE track_id = " + busy +
                            " AND counted = 1 ORDER BY started_at DESC LIMIT 3"),
         3},
        {"every play of one track, counted, skipped and partial", busy_plays, busy_plays.size()},
        {"the only counted play of a track: zeros and no last play",
         ids_of(seed(), "SELECT id FROM play_events WHERE track_id = " + std::to_string(solo_)), 1},
        {"a skipped play: the skips only",
         ids_of(seed(), "SELECT id FROM play_events WHERE track_id = " + std::to_string(skips_)),
         1},
        {"the same ids twice, out of order", {500, 20, 500, 7, 20, 7}, 3},
        {"many ids, each twice", twice, kStatsOncePerTrackFrom},
        {"ids naming no play beside plays", {kPlays + 100, 42, std::int64_t{1} << 40, 43}, 2},
        {"ids naming no play only", {kPlays + 100, kPlays + 101}, 0},
        {"every play", every_play, kPlays + 2},
        {"nothing asked", {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        const auto add = [&](zuno::testing::SqlFile& sql) {
            if (!c.added.empty())
                sql.exec(c.added);
        };
        const auto reference = remove_one_by_one(c.ids, add);
        const auto faster = remove_through_store(c.ids, {}, add);
        // These checks come before the dereferences below, since reading the value of an expected
        // that holds an error is undefined.
        ASSERT_TRUE(reference.removed.has_value()) << reference.removed.error();
        ASSERT_TRUE(faster.removed.has_value()) << faster.removed.error();
        // Both counts are compared with the case's own number as well, so two removals that are
        // wrong in the same way do not pass.
        EXPECT_EQ(*faster.removed, c.removed) << "the plays the statement deleted";
        EXPECT_EQ(*reference.removed, c.removed);
        EXPECT_EQ(faster.content, reference.content);
        // With added plays the copy differs from the seed before anything is removed, so the
        // comparison with the seed would say nothing.
        if (c.added.empty()) {
            EXPECT_EQ(faster.content == seeded, c.removed == 0)
                << "only a removal changes anything";
        }
    }
}

TEST_F(PlayRemovalEquivalence, AFailureAtAnyStepLeavesTheDatabaseAsItWas) {
    // A long list (the statistics follow once per track) and a short one (the trigger per play),
    // both with play 1501.
    const auto many = ids_of(seed(), "SELECT id FROM play_events WHERE id % 3 = 1");
    // 34 ids, against 1,001 in the long list. Play 1501 is the 18th here and the 501st there, so
    // both lists have plays on either side of the one that raises.
    const auto few = ids_of(seed(),
                            "SELECT id FROM play_events WHERE id % 3 = 1 AND id BETWEEN "
                            "1450 AND 1550");
    // If the threshold moves out of the range 35 to 1,001, these stop the test instead of letting
    // both lists take the same path.
    ASSERT_GE(many.size(), kStatsOncePerTrackFrom);
    ASSERT_LT(few.size(), kStatsOncePerTrackFrom);
    const auto track_of_1501 =
        zuno::testing::SqlFile(seed()).one("SELECT track_id FROM play_events WHERE id = 1501");
    using zuno::store::testing::fail_statement_once;
    using zuno::store::testing::raise_on;
    struct Case {
        const char* reason;
        // A reference, so `many` and `few` must outlive the table.
        const std::vector<std::int64_t>& ids;
        OpenOptions options;
        std::function<void(zuno::testing::SqlFile&)> prepare;
    };
    const Case cases[] = {
        {"a play's delete raises halfway",
         many,
         {},
         raise_on("DELETE ON play_events", "OLD.id = 1501")},
        {"a play's delete raises halfway, few ids",
         few,
         {},
         raise_on("DELETE ON play_events", "OLD.id = 1501")},
        {"the statistics of a track fail to follow",
         many,
         {},
         raise_on("UPDATE ON track_play_stats", "OLD.track_id = " + track_of_1501)},
        {"the statistics of a track fail to follow, few ids",
         few,
         {},
         raise_on("UPDATE ON track_play_stats", "OLD.track_id = " + track_of_1501)},
        {"the delete is interrupted", many, fail_statement_once("DELETE FROM play_events"), {}},
        {"the statistics trigger cannot be made again",
         many,
         fail_statement_once("CREATE TRIGGER"),
         {}},
        {"the commit is refused", many, fail_statement_once("COMMIT"), {}},
        {"the commit is refused, few ids", few, fail_statement_once("COMMIT"), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        const auto reference = remove_one_by_one(c.ids);
        ASSERT_TRUE(reference.removed.has_value()) << reference.removed.error();
        const auto path = copy("before");
        // The raising trigger is part of the schema being compared, so the "before" copy needs it
        // as well. This copy is never opened as a store, so the comparison also requires that
        // opening one changes nothing.
        if (c.prepare) {
            zuno::testing::SqlFile sql(path);
            c.prepare(sql);
        }
        const auto before = content_of(path);
        const auto outcome = remove_through_store(c.ids, c.options, c.prepare, true);
        ASSERT_FALSE(outcome.removed.has_value());
        EXPECT_NE(outcome.removed.error().find("DB_HISTORY_WRITE_FAILED"), std::string::npos)
            << outcome.removed.error();
        EXPECT_EQ(outcome.content, before) << "nothing of the failed removal stays";
        // The writer goes on as before: the same removal asked again (the raising trigger gone)
        // leaves what the row-by-row removal leaves.
        ASSERT_TRUE(outcome.removed_again.has_value()) << outcome.removed_again.error();
        // The reference ran without any fault, so the repeated removal must reach its count and
        // content even though the store was opened with the fault options.
        EXPECT_EQ(*outcome.removed_again, *reference.removed);
        EXPECT_EQ(outcome.content_again, reference.content);
    }
}

}  // namespace
}  // namespace zuno::store
