// get_smart_shuffle through the headless host over a real library.db: each mode answers each of
// its candidates once, never an absent track; empty answers are arrays; the mode is decoded.
#include <gtest/gtest.h>

#include <chrono>
#include <set>

#include "catalog_library.hpp"
#include "zuno/testing/sql_failures.hpp"

namespace zuno::core::catalog {
namespace {

using nlohmann::json;
using zuno::testing::TrackSpec;

// Fills a real library with tracks and plays, asks `get_smart_shuffle` for each mode and compares
// the ids answered with those an SQL query finds in the same database. The size of the query's own
// result is checked as well, so that command and query can't agree on a wrong set. Order is not
// compared. The other tests hold the reply to its wire form: an empty array, the exact track keys,
// and two kinds of refusal, a text for a bad mode and an object for a failed read.
constexpr std::int64_t kDayMs = 86'400'000;

// Plays are dated back from this clock, so the gaps of 100 and 200 days hold on whatever day the
// test runs.
std::int64_t now_ms() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

class SmartShuffleCommand : public CatalogLibrary {
  protected:
    // A multiset keeps a track answered twice as two entries, which a set would hide, and drops
    // the order. Ids become text to compare with the rows of `counted`.
    std::multiset<std::string> answered_ids(const std::string& mode) {
        auto outcome = host().invoke("get_smart_shuffle", json{{"mode", mode}});
        EXPECT_TRUE(outcome.resolved()) << mode << ": " << outcome.json;
        std::multiset<std::string> ids;
        for (const auto& track : outcome.value()) {
            ids.insert(std::to_string(track["id"].get<std::int64_t>()));
        }
        return ids;
    }
    // `condition` is appended to the WHERE clause, so it must be empty or start with " AND ".
    std::multiset<std::string> counted(const std::string& condition) {
        auto rows = sql().rows(
            "SELECT t.id FROM tracks t WHERE t.missing_since IS NULL AND t.root_offline = 0" +
            condition);
        return {rows.begin(), rows.end()};
    }
};

TEST_F(SmartShuffleCommand, EachModeAnswersEachCandidateOnce) {
    const auto now = now_ms();
    const auto never = library().add(TrackSpec("never played"));
    const auto recent = library().add(TrackSpec("played today"));
    const auto old = library().add(TrackSpec("played 200 days ago"));
    const auto mid = library().add(TrackSpec("played 100 days ago"));
    const auto uncounted = library().add(TrackSpec("a play that did not count"));
    TrackSpec missing("missing");
    missing.missing = true;
    TrackSpec offline("offline");
    offline.offline = true;
    const auto gone = library().add(missing);
    const auto unplugged = library().add(offline);
    // Ten counted plays of one track: `favorites` must still answer it once.
    for (int i = 0; i < 10; ++i) {
        library().play(recent, now - i * 60'000);
    }
    library().play(old, now - 200 * kDayMs);
    library().play(mid, now - 100 * kDayMs);
    library().play(uncounted, now - kDayMs, false);
    // Both absent tracks have a counted play 300 days old, so they meet every play condition below
    // and only their absence keeps them out.
    library().play(gone, now - 300 * kDayMs);
    library().play(unplugged, now - 300 * kDayMs);
    (void)never;

    const std::string played = " AND t.id IN (SELECT track_id FROM play_events WHERE counted = 1)";
    // Judged by the last counted play: 200 days ago is older than 183, 100 days ago is not.
    const std::string long_ago =
        played +
        " AND (SELECT MAX(started_at) FROM play_events p WHERE p.counted = 1 AND "
        "p.track_id = t.id) < " +
        std::to_string(now - 183 * kDayMs);
    // Five tracks are present; three of them have a counted play (today, 100 and 200 days ago),
    // and one of those is old enough for `time_machine`.
    const struct {
        const char* mode;
        std::string condition;
        std::size_t size;
    } cases[] = {
        {"standard", "", 5},
        {"dust_off", "", 5},
        {"favorites", played, 3},
        {"time_machine", long_ago, 1},
    };
    for (const auto& c : cases) {
        const auto expected = counted(c.condition);
        EXPECT_EQ(expected.size(), c.size) << c.mode << ": the counting query itself";
        EXPECT_EQ(answered_ids(c.mode), expected) << c.mode;
    }
}

TEST_F(SmartShuffleCommand, EmptyAnswersAreArrays) {
    for (const char* mode : {"standard", "favorites", "dust_off", "time_machine"}) {
        auto outcome = host().invoke("get_smart_shuffle", json{{"mode", mode}});
        ASSERT_TRUE(outcome.resolved()) << outcome.json;
        EXPECT_EQ(outcome.json, "[]") << mode << ": an empty library";
    }
    // `standard` and `dust_off` are left out below, since they would answer this track.
    library().add(TrackSpec("never played"));
    for (const char* mode : {"favorites", "time_machine"}) {
        EXPECT_EQ(host().invoke("get_smart_shuffle", json{{"mode", mode}}).json, "[]")
            << mode << ": a library never played";
    }
}

TEST_F(SmartShuffleCommand, TheModeIsDecodedAndTheAnswerHasTheTrackKeys) {
    const auto refused = host().invoke("get_smart_shuffle", json{{"mode", "Standard"}});
    EXPECT_EQ(refused.kind, ipc::ReplyKind::Reject);
    EXPECT_EQ(refused.value().get<std::string>(),
              "invalid args `mode` for command `get_smart_shuffle`: unknown variant `Standard`, "
              "expected one of `standard`, `favorites`, `dust_off`, `time_machine`");
    EXPECT_TRUE(statements().empty()) << "refused before any database work";

    library().add(TrackSpec("Song", "Singer", "Album"));
    auto outcome = host().invoke("get_smart_shuffle", json{{"mode", "standard"}});
    ASSERT_TRUE(outcome.resolved()) << outcome.json;
    // Named, so that the object `items()` refers to lives through the loop.
    const auto answer = outcome.value();
    std::set<std::string> keys;
    for (const auto& [key, value] : answer.at(0).items()) {
        keys.insert(key);
    }
    EXPECT_EQ(keys, (std::set<std::string>{"id", "path", "title", "artist", "album", "albumArtist",
                                           "composer", "genre", "year", "trackNum", "trackTotal",
                                           "discNum", "discTotal", "comment", "durationMs",
                                           "coverHash", "createdAt"}));
}

TEST_F(SmartShuffleCommand, AFailingPickIsTheWireError) {
    library().add(TrackSpec("Song"));
    // `dust_off` reads which plays counted, so a failure on that column makes its pick fail.
    zuno::testing::fail_reads(sql(), "play_events", "counted");
    auto outcome = host().invoke("get_smart_shuffle", json{{"mode", "dust_off"}});
    ASSERT_EQ(outcome.kind, ipc::ReplyKind::Reject);
    // The whole object is compared, so an additional key fails the test too.
    EXPECT_EQ(outcome.value(),
              (json{{"code", "DB_SMART_SHUFFLE_FAILED"},
                    {"message", "database operation failed (DB_SMART_SHUFFLE_FAILED)"},
                    {"severity", "high"}}));
}

}  // namespace
}  // namespace zuno::core::catalog
