// The windows and totals of a smart playlist: the arithmetic before any statement, the rows,
// the totals of a cut list, and the failures.
#include <gtest/gtest.h>

#include "smart_library.hpp"
#include "zuno/store/smart_playlists.hpp"
#include "zuno/testing/sql_failures.hpp"

namespace zuno::store {
namespace {

using domain::Field;
using domain::Op;
using domain::Rule;
using domain::RuleValue;
using domain::SmartRules;

// Runs the three smart playlist calls, for ids, rows and totals, and checks the window each
// returns, the statements it starts and the error it gives. Tests that only read share one library
// and its statement log, so a test that counts statements empties the log first. The two that
// alter the tables build their own library, as the change would spoil the counts of the others.
// This clock fixes now; the last test passes its own clocks instead.
const SmartClock kQueriesClock = [] { return testing::kSmartNow; };

// Every present track of the small library, by title: eight of them.
SmartRules by_title(std::optional<std::uint32_t> limit = std::nullopt) {
    // With no rules the document matches each present track, and without a limit the list is not
    // cut.
    SmartRules doc;
    doc.sort.by = domain::SortBy::Title;
    doc.sort.limit = limit;
    return doc;
}

// One library for the tests that only read; a test that changes the file makes its own.
class SmartQueries : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { shared_ = new testing::SmartLibrary(); }
    static void TearDownTestSuite() { delete shared_; }

    static testing::SmartLibrary* shared_;
    // gtest makes a fixture object for each test after SetUpTestSuite has run, so the pointer is
    // set by the time it is dereferenced here.
    testing::SmartLibrary& library_ = *shared_;
};

testing::SmartLibrary* SmartQueries::shared_ = nullptr;

TEST_F(SmartQueries, TheWindowIsCutBeforeAnyStatement) {
    const auto all = smart_playlist_track_ids(library_.pool(), by_title(), 0, 100, kQueriesClock);
    ASSERT_TRUE(all);
    // The expected windows are cut out of this list by position, up to index 8, so a shorter list
    // would put the iterators out of range.
    ASSERT_EQ(all->size(), 8u);
    // Drops the statement of the query above, and those of earlier tests on the shared library,
    // before counting starts.
    library_.statements();
    // With limit 5 and offset 2, three places are left, so a count of 10 becomes 3. An offset at
    // or past the limit is answered without a statement. Offset 20 without a limit still runs one,
    // because only the database knows where the matches end. The largest offset would overflow if
    // the count were added to it.
    const struct {
        const char* why;
        std::optional<std::uint32_t> limit;
        std::int64_t offset, count;
        std::size_t from, size;  // the expected window of `all`
        bool runs;
    } cases[] = {
        {"an offset at the limit", 3, 3, 10, 0, 0, false},
        {"an offset past the limit", 3, 7, 10, 0, 0, false},
        {"the limit cuts the count", 5, 2, 10, 2, 3, true},
        {"a count of 0 asks for one", std::nullopt, 1, 0, 1, 1, true},
        {"a negative count asks for one", std::nullopt, 0, -5, 0, 1, true},
        {"a negative offset counts as 0", std::nullopt, -3, 2, 0, 2, true},
        {"past the end of the matches", std::nullopt, 20, 5, 8, 0, true},
        {"the largest offset with a limit", 1, std::numeric_limits<std::int64_t>::max(), 1, 0, 0,
         false},
    };
    for (const auto& c : cases) {
        const auto ids = smart_playlist_track_ids(library_.pool(), by_title(c.limit), c.offset,
                                                  c.count, kQueriesClock);
        ASSERT_TRUE(ids) << c.why;
        const std::vector<std::int64_t> want(
            all->begin() + static_cast<std::ptrdiff_t>(c.from),
            all->begin() + static_cast<std::ptrdiff_t>(c.from + c.size));
        EXPECT_EQ(*ids, want) << c.why;
        // The same window is asked for as rows, which must hold the same tracks in the same order
        // as the ids.
        const auto rows = smart_playlist_rows(library_.pool(), by_title(c.limit), c.offset, c.count,
                                              kQueriesClock);
        ASSERT_TRUE(rows) << c.why;
        std::vector<std::int64_t> row_ids;
        for (const auto& row : *rows)
            row_ids.push_back(row.id);
        EXPECT_EQ(row_ids, want) << c.why;
        const auto ran = library_.statements();
        // Two statements, one for the ids and one for the rows. Taking the log also empties it for
        // the next case.
        EXPECT_EQ(ran.size(), c.runs ? 2u : 0u) << c.why;
    }
}

TEST(SmartQueryWindow, StopsAtTenThousandIdsOrFiveHundredRows) {
    testing::SmartLibrary library_;
    // Adds 10,001 present tracks to the eight, so both caps are reached by real matches and not by
    // the end of the list.
    library_.sql().exec(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10001) "
        "INSERT INTO tracks (root_id, path, rel_path, title, added_at, updated_at) "
        "SELECT 1, '/m/bulk/' || i, 'bulk/' || i, 'Bulk ' || i, i, i FROM n");
    // Asks for more than either cap allows; the count is cut without an error.
    const auto ids =
        smart_playlist_track_ids(library_.pool(), by_title(), 0, 20'000, kQueriesClock);
    ASSERT_TRUE(ids);
    EXPECT_EQ(ids->size(), 10'000u);
    const auto rows = smart_playlist_rows(library_.pool(), by_title(), 0, 20'000, kQueriesClock);
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->size(), 500u);
    // A limit of 30 from offset 25, ten asked for: the five from 25 to 29.
    const auto tail =
        smart_playlist_track_ids(library_.pool(), by_title(30), 25, 10, kQueriesClock);
    ASSERT_TRUE(tail);
    EXPECT_EQ(*tail, std::vector<std::int64_t>(ids->begin() + 25, ids->begin() + 30));
}

TEST_F(SmartQueries, RowsAreListRowsOfPresentTracks) {
    SmartRules doc;
    doc.rules.emplace_back(Rule{Field::Liked, Op::Is, RuleValue{true}});
    const auto rows = smart_playlist_rows(library_.pool(), doc, 0, 10, kQueriesClock);
    ASSERT_TRUE(rows) << rows.error().debug();
    // The missing and the offline track are liked as well, so a single row shows that the row
    // query leaves them out too.
    ASSERT_EQ(rows->size(), 1u);
    const auto& row = rows->front();
    EXPECT_EQ(row.id, library_.id("abc"));
    EXPECT_EQ(row.title, "ABC");
    EXPECT_EQ(row.artist, "Ann");
    EXPECT_EQ(row.album, "First");
    EXPECT_EQ(row.album_artist, "Ann");
    EXPECT_EQ(row.genre, "Jazz");
    EXPECT_EQ(row.year, 1990);
    EXPECT_EQ(row.duration_ms, 300'000);
    EXPECT_EQ(row.codec, "flac");
    EXPECT_TRUE(row.lossless);
    EXPECT_TRUE(row.liked);
    EXPECT_EQ(row.rating, 8);
    // abc was added ten days before now: 1,700,000,000,000 - 864,000,000 = 1,699,136,000,000.
    EXPECT_EQ(row.added_at_ms, testing::kSmartNow - 10 * testing::kSmartDay);
    EXPECT_FALSE(row.unavailable);
}

TEST_F(SmartQueries, TotalsCountAndSumTheMatchesOrTheFirstNInOrder) {
    // Descending order puts lower (300,001) and abc (300,000) first, so a limit of 2 sums to
    // 600,001. Cutting before sorting could pick other tracks and give another sum.
    SmartRules by_duration;
    by_duration.sort.by = domain::SortBy::Duration;
    by_duration.sort.dir = domain::SortDirection::Desc;
    const struct {
        const char* why;
        SmartRules rules;
        SmartTotals totals;
    } cases[] = {
        {"every present track", by_title(), {8, 300'000 + 300'001 + 200'000 + 1'000}},
        {"the first two by descending duration",
         [&] {
             // Works on a copy, so by_duration itself stays without a limit.
             auto d = by_duration;
             d.sort.limit = 2;
             return d;
         }(),
         {2, 600'001}},
        {"a limit past the matches", by_title(100), {8, 801'001}},
        {"no match is (0, 0)",
         [] {
             // In SQL a SUM over no rows is NULL, so the empty result has to be turned into 0.
             SmartRules d;
             d.rules.emplace_back(Rule{Field::Title, Op::Is, RuleValue{std::string("none")}});
             return d;
         }(),
         {0, 0}},
    };
    for (const auto& c : cases) {
        const auto totals = smart_playlist_totals(library_.pool(), c.rules, kQueriesClock);
        ASSERT_TRUE(totals) << c.why << ": " << totals.error().debug();
        EXPECT_EQ(*totals, c.totals) << c.why;
    }
}

TEST_F(SmartQueries, InvalidRulesRunNoStatement) {
    SmartRules bad;
    // A limit of 0 is refused as BadLimit; it means neither an empty list nor one without a limit.
    bad.sort.limit = 0;
    // The log is shared with the other tests, so their statements must be gone before the check
    // for an empty one.
    library_.statements();
    const auto ids = smart_playlist_track_ids(library_.pool(), bad, 0, 10, kQueriesClock);
    const auto rows = smart_playlist_rows(library_.pool(), bad, 0, 10, kQueriesClock);
    const auto totals = smart_playlist_totals(library_.pool(), bad, kQueriesClock);
    ASSERT_FALSE(ids);
    ASSERT_FALSE(rows);
    ASSERT_FALSE(totals);
    // The three results hold different value types but the same error type, so pointers to the
    // errors let one loop check them all.
    for (const auto* error : {&ids.error(), &rows.error(), &totals.error()}) {
        EXPECT_EQ(error->kind(), StoreErrorKind::Rules);
        EXPECT_EQ(error->rules_error()->kind, domain::SmartRulesError::Kind::BadLimit);
    }
    EXPECT_TRUE(library_.statements().empty());
}

TEST(SmartQueryFailure, AFailingReadIsAPlaylistsReadFailure) {
    testing::SmartLibrary library_;
    // Makes reading this column of tracks fail. All three calls fail through it, since each has to
    // tell whether a track is present.
    zuno::testing::fail_reads(library_.sql(), "tracks", "missing_since");
    const auto ids = smart_playlist_track_ids(library_.pool(), by_title(), 0, 10, kQueriesClock);
    const auto rows = smart_playlist_rows(library_.pool(), by_title(), 0, 10, kQueriesClock);
    const auto totals = smart_playlist_totals(library_.pool(), by_title(), kQueriesClock);
    ASSERT_FALSE(ids);
    ASSERT_FALSE(rows);
    ASSERT_FALSE(totals);
    for (const auto* error : {&ids.error(), &rows.error(), &totals.error()}) {
        EXPECT_EQ(error->kind(), StoreErrorKind::Failed);
        EXPECT_EQ(error->code(), "DB_PLAYLISTS_READ_FAILED");
        // The code is the general one for playlist reads; SQLite's own message must survive in the
        // debug text.
        EXPECT_NE(error->debug().find("malformed JSON"), std::string::npos) << error->debug();
    }
}

TEST_F(SmartQueries, TheClockIsReadOnceForTheDateRules) {
    SmartRules recent;
    recent.rules.emplace_back(Rule{Field::Added, Op::InLastDays, RuleValue{std::int64_t{7}}});
    int reads = 0;
    // Counts its calls through a captured reference, so reads shows how often the query asked for
    // the time.
    const SmartClock counting = [&] {
        ++reads;
        return testing::kSmartNow;
    };
    const auto ids = smart_playlist_track_ids(library_.pool(), recent, 0, 10, counting);
    ASSERT_TRUE(ids);
    // One reading gives the whole query a single now; a second could move the edge of the window
    // between two uses.
    EXPECT_EQ(reads, 1);
    // Seven days back from a clock a year later holds nothing of the library.
    const auto later = smart_playlist_totals(
        library_.pool(), recent, [] { return testing::kSmartNow + 365 * testing::kSmartDay; });
    ASSERT_TRUE(later);
    // The window now starts 358 days after kSmartNow, while the newest tracks were added at
    // kSmartNow itself.
    EXPECT_EQ(later->tracks, 0);
    EXPECT_EQ(ids->size(), 3u);  // composed, labelled and the other root's track
}

}  // namespace
}  // namespace zuno::store
