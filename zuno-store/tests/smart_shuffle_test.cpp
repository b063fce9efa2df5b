// Smart shuffle: the weight of a track in each mode, and the TimeMachine window.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "radio/smart_shuffle_rows.hpp"
#include "track_library.hpp"
#include "zuno/store/smart_shuffle.hpp"

namespace zuno::store {
namespace {

using domain::ShuffleMode;

// Milliseconds in a day, 24 * 60 * 60 * 1000; stamps, cutoffs and plays in these tests share that
// unit.
constexpr std::int64_t kDay = 86'400'000;
// A fixed present, passed in wherever a result depends on time, so no expectation moves with the
// clock.
constexpr std::int64_t kNow = 1'765'800'000'000;

TEST(SmartShuffleWeight, EachModeWeighsAsItSays) {
    struct Case {
        std::string reason;
        ShuffleMode mode;
        std::int64_t plays;
        std::optional<std::int64_t> last;
        double weight;
    };
    // DustOff expects the whole days since the last play plus one, held between 1 and 1826 (5 *
    // 365 + 1). A play at kNow - 2 * kDay + 1 is one millisecond short of two days, so it counts
    // one whole day and weighs 2. The count-based modes have a floor of 1, which is why -4 plays
    // still weigh 1.
    const std::vector<Case> cases = {
        {"standard is uniform", ShuffleMode::Standard, 30, kNow - kDay, 1.0},
        {"favorites by counted plays", ShuffleMode::Favorites, 30, kNow, 30.0},
        {"favorites never weigh less than 1", ShuffleMode::Favorites, 0, std::nullopt, 1.0},
        {"a negative count is 0", ShuffleMode::TimeMachine, -4, kNow - 300 * kDay, 1.0},
        {"time machine by counted plays", ShuffleMode::TimeMachine, 5, kNow - 200 * kDay, 5.0},
        {"dust off: never played", ShuffleMode::DustOff, 0, std::nullopt, 1826.0},
        {"dust off: played two days ago", ShuffleMode::DustOff, 3, kNow - 2 * kDay, 3.0},
        {"dust off: whole days only", ShuffleMode::DustOff, 3, kNow - 2 * kDay + 1, 2.0},
        {"dust off: a year ago", ShuffleMode::DustOff, 1, kNow - 365 * kDay, 366.0},
        {"dust off: five years or more is as never played", ShuffleMode::DustOff, 1,
         kNow - 4000 * kDay, 1826.0},
        {"dust off: a play stamped in the future", ShuffleMode::DustOff, 1, kNow + 9 * kDay, 1.0},
        {"dust off: the subtraction saturates", ShuffleMode::DustOff, 1,
         std::numeric_limits<std::int64_t>::min(), 1826.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(smart_shuffle_weight(c.mode, c.plays, c.last, kNow), c.weight) << c.reason;
}

TEST(SmartShuffleWeight, TimeMachineWindow) {
    // The window is 183 days, and the condition below compares with a strict less-than: a last
    // play exactly at the cutoff does not qualify.
    EXPECT_EQ(time_machine_cutoff(kNow), kNow - 183 * kDay);
    // Only 5 ms above the smallest value, so a plain subtraction of 183 days would overflow the
    // signed integer.
    EXPECT_EQ(time_machine_cutoff(std::numeric_limits<std::int64_t>::min() + 5),
              std::numeric_limits<std::int64_t>::min())
        << "saturates instead of wrapping";
    // The text opens with AND because it is appended to a WHERE clause that already has a
    // condition; ?1 is the place of the cutoff.
    EXPECT_EQ(smart_shuffle_condition(ShuffleMode::TimeMachine),
              " AND h.plays > 0 AND h.last_played < ?1");
    EXPECT_EQ(smart_shuffle_condition(ShuffleMode::Favorites), " AND h.plays > 0");
    // DustOff has to keep tracks without plays, since they carry its highest weight.
    EXPECT_EQ(smart_shuffle_condition(ShuffleMode::DustOff), "");
    EXPECT_EQ(smart_shuffle_condition(ShuffleMode::Standard), "");
}

// The rows each mode draws from, in order, over a real library file (ids stand in for the rows).
class SmartShuffleOrder : public testing::TrackLibrary {
  protected:
    // Ids in the order drawn for this seed at kNow. A failed draw is reported here and comes back
    // as an empty list, so a test that expects an empty list cannot pass on an error.
    std::vector<std::int64_t> order(ShuffleMode mode, std::uint64_t seed) {
        auto random = RandomSource::from_seed(seed);
        auto lease = store().reader->acquire();
        EXPECT_TRUE(lease);
        // The column list and the row reader belong together: the reader takes column 0, which is
        // the id selected here.
        auto ids = radio::smart_shuffle_order<std::int64_t>(
            **lease, mode, kNow, "t.id AS id", [](sqlite::Statement& s) { return s.int64_at(0); },
            random);
        EXPECT_TRUE(ids) << (ids ? "" : ids.error().text());
        return ids ? *ids : std::vector<std::int64_t>{};
    }
    // Records one play at a time in milliseconds. An uncounted one must neither add to a track's
    // plays nor move its last play, and the tests below check both.
    void play(std::int64_t track, std::int64_t at, bool counted = true) {
        testing::exec(db(), "INSERT INTO play_events (track_id, started_at, counted) VALUES (" +
                                std::to_string(track) + ", " + std::to_string(at) + ", " +
                                (counted ? "1" : "0") + ")");
    }
};

TEST_F(SmartShuffleOrder, DrawsFromPresentTracksOnly) {
    EXPECT_TRUE(order(ShuffleMode::Standard, 1).empty()) << "an empty library";
    const auto a = add({"A"});
    const auto b = add({"B"});
    const auto c = add({"C"});
    // The two flags at the end differ between this track and the next; either one alone must keep
    // a track out of the draw.
    add({"Gone", "", "", "", std::nullopt, "", "mp3", true});
    add({"Offline", "", "", "", std::nullopt, "", "mp3", false, true});
    std::set<std::vector<std::int64_t>> orders;
    // Three tracks have 3! = 6 orders. If all are equally likely, 60 draws miss a given one with a
    // chance of (5/6)^60, about 0.00002, and fixed seeds make the outcome repeatable.
    for (std::uint64_t seed = 0; seed < 60; ++seed) {
        auto ids = order(ShuffleMode::Standard, seed);
        // The order is kept before the sort; sorting first would leave one single order in the
        // set. The sorted copy then checks membership alone.
        orders.insert(ids);
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids, (std::vector<std::int64_t>{a, b, c}));
    }
    EXPECT_EQ(orders.size(), 6u) << "every order of three tracks turns up";
}

TEST_F(SmartShuffleOrder, FavoritesLeanOnCountedPlays) {
    const auto often = add({"Often"});
    const auto once = add({"Once"});
    const auto never = add({"Never"});
    const auto uncounted = add({"Uncounted"});
    for (int i = 0; i < 30; ++i)
        play(often, kNow - i);
    play(once, kNow);
    play(uncounted, kNow, false);
    int often_first = 0;
    for (std::uint64_t seed = 0; seed < 200; ++seed) {
        const auto ids = order(ShuffleMode::Favorites, seed);
        // An ASSERT, because ids.front() below needs a list that is not empty.
        ASSERT_EQ(std::set<std::int64_t>(ids.begin(), ids.end()),
                  (std::set<std::int64_t>{often, once}))
            << "no unplayed track, and uncounted plays are no plays";
        often_first += ids.front() == often ? 1 : 0;
    }
    // The expected share is 30 / 31, about 194 of 200 draws, so 180 leaves room for chance.
    EXPECT_GT(often_first, 180) << "30 plays against 1 comes first about 97% of the time";
    (void)never;
}

TEST_F(SmartShuffleOrder, TimeMachineTakesOnlyTracksNotPlayedForHalfAYear) {
    const auto old = add({"Old favourite"});
    const auto recent = add({"Recent"});
    const auto fresh_uncounted = add({"Old, with an uncounted recent play"});
    add({"Never played"});
    for (int i = 0; i < 5; ++i)
        play(old, kNow - 200 * kDay - i);
    // One day inside the 183-day window. The latest counted play decides, so the play 400 days ago
    // does not bring this track back.
    play(recent, kNow - 182 * kDay);
    play(recent, kNow - 400 * kDay);
    play(fresh_uncounted, kNow - 300 * kDay);
    // Were this play counted, the last play would move from 300 days ago to yesterday and the
    // track would drop out.
    play(fresh_uncounted, kNow - kDay, false);
    for (std::uint64_t seed = 0; seed < 10; ++seed) {
        const auto ids = order(ShuffleMode::TimeMachine, seed);
        // Compared as sets, since the seed may change the order but not which tracks qualify.
        EXPECT_EQ(std::set<std::int64_t>(ids.begin(), ids.end()),
                  (std::set<std::int64_t>{old, fresh_uncounted}));
    }
}

TEST_F(SmartShuffleOrder, DustOffFavoursTracksNotHeardForLong) {
    const auto never = add({"Never"});
    const auto today = add({"Today"});
    // Played at kNow means zero whole days, so the weight is 1 and the track can still be drawn.
    play(today, kNow);
    int never_first = 0;
    for (std::uint64_t seed = 0; seed < 200; ++seed) {
        const auto ids = order(ShuffleMode::DustOff, seed);
        ASSERT_EQ(ids.size(), 2u) << "every present track is drawn from";
        never_first += ids.front() == never ? 1 : 0;
    }
    EXPECT_GT(never_first, 195) << "1826 against 1";
}

// The store operation: whole track records, in the order the weights give for the generator.
TEST_F(SmartShuffleOrder, GivesTrackRecordsInTheWeightedOrder) {
    const auto a = add({"Alpha", "Ann", "First"});
    add({"Beta", "Bob"});
    add({"Gamma"});
    add({"Gone", "", "", "", std::nullopt, "", "mp3", true});
    for (std::uint64_t seed = 0; seed < 5; ++seed) {
        auto random = RandomSource::from_seed(seed);
        auto tracks = smart_shuffle_tracks(store(), ShuffleMode::Standard, kNow, random);
        ASSERT_TRUE(tracks) << tracks.error().message();
        std::vector<std::int64_t> ids;
        for (const auto& t : *tracks)
            ids.push_back(t.id);
        // order() starts its own generator from the seed. The one above has already been advanced
        // by its draw and could not repeat the result.
        EXPECT_EQ(ids, order(ShuffleMode::Standard, seed)) << "same seed, same order";
        for (const auto& t : *tracks)
            if (t.id == a) {
                EXPECT_EQ(t.title, "Alpha");
                EXPECT_EQ(t.artist, "Ann");
                EXPECT_EQ(t.album, "First");
                // The track was added with a title, an artist and an album; its artist is expected
                // to stand as the album artist too.
                EXPECT_EQ(t.album_artist, "Ann");
                EXPECT_EQ(t.path, "/m/t1.flac");
            }
    }
    auto favorites = smart_shuffle_tracks(store(), ShuffleMode::Favorites);
    ASSERT_TRUE(favorites);
    EXPECT_TRUE(favorites->empty()) << "nothing played: an empty list, not an error";
}

TEST_F(SmartShuffleOrder, ADatabaseFailureCarriesItsCode) {
    add({"A"});
    testing::exec(db(), "DROP TABLE play_events");
    auto tracks = smart_shuffle_tracks(store(), ShuffleMode::DustOff);
    ASSERT_FALSE(tracks);
    EXPECT_EQ(tracks.error().code(), "DB_SMART_SHUFFLE_FAILED");
    auto source = make_smart_shuffle_source(store());
    // Standard weighs every track alike, yet it must fail as well: its read also depends on the
    // dropped table.
    auto through_source = source->smart_shuffle_tracks(ShuffleMode::Standard);
    ASSERT_FALSE(through_source);
    EXPECT_EQ(through_source.error().code(), "DB_SMART_SHUFFLE_FAILED");
}

}  // namespace
}  // namespace zuno::store
