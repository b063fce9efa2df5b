// The radio's choice of tracks over a real library file, with seeded generators, and the
// weighted order it shares with smart shuffle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "track_library.hpp"
#include "zuno/store/radio.hpp"

namespace zuno::store {
namespace {

using testing::exec;

// Every order is drawn from a seeded generator, so the counts come out the same on every run and
// the tolerances can't make the test flaky. The result holds indices into the weights, not the
// weights themselves.
TEST(WeightedOrder, EdgesAndBias) {
    auto random = RandomSource::from_seed(1);
    EXPECT_TRUE(weighted_order({}, random).empty());
    const std::vector<double> one = {3.0};
    EXPECT_EQ(weighted_order(one, random), std::vector<std::size_t>{0});

    // These two pairs are checked for each of the 3000 seeds, not on average: the floor has to be
    // so small that the entry with weight 1 wins every one of these draws.
    const std::vector<double> zero_second = {1.0, 0.0};
    const std::vector<double> heavy_first = {30.0, 1.0};
    const std::vector<double> equal = {1.0, 1.0, 1.0};
    const std::vector<double> nan_first = {std::nan(""), 1.0};
    int heavy_wins = 0;
    std::array<int, 3> equal_firsts{};
    for (std::uint64_t seed = 0; seed < 3000; ++seed) {
        // The calls below share this one generator, so adding, removing or reordering a call can
        // change what the later ones draw for the same seed.
        auto r = RandomSource::from_seed(seed);
        EXPECT_EQ(weighted_order(zero_second, r).front(), 0u)
            << "a zero weight counts as the floor, far below 1";
        EXPECT_EQ(weighted_order(nan_first, r).front(), 1u) << "NaN counts as the floor";
        // The expected share is 30 / 31, about 2903 wins in 3000. The bound of 2800 lies roughly
        // ten standard deviations below that.
        heavy_wins += weighted_order(heavy_first, r).front() == 0 ? 1 : 0;
        auto order = weighted_order(equal, r);
        ++equal_firsts[order.front()];
        std::sort(order.begin(), order.end());
        EXPECT_EQ(order, (std::vector<std::size_t>{0, 1, 2})) << "a permutation";
    }
    EXPECT_GT(heavy_wins, 2800) << "30 against 1 comes first about 97% of the time";
    // Each index should lead about 3000 / 3 = 1000 times with a standard deviation near 26, so 120
    // allows over four deviations yet still catches a skewed shuffle.
    for (int firsts : equal_firsts)
        EXPECT_NEAR(firsts, 1000, 120) << "equal weights: a uniform shuffle";
}

TEST(WeightedOrder, SameSeedSameOrder) {
    const std::vector<double> weights = {1, 2, 3, 4, 5, 6, 7, 8};
    // Two generators are needed because a draw advances its generator; calling twice on one would
    // compare different stretches of the sequence.
    auto a = RandomSource::from_seed(42);
    auto b = RandomSource::from_seed(42);
    EXPECT_EQ(weighted_order(weights, a), weighted_order(weights, b));
}

TEST(RadioScore, IdListsAndSimilarity) {
    // Spaces around a number are ignored, while the empty entry and "x" are dropped without
    // failing the rest of the list.
    EXPECT_EQ(parse_id_list("3, 5,,x,7"), (std::vector<std::int64_t>{3, 5, 7}));
    EXPECT_EQ(parse_id_list(std::nullopt), std::vector<std::int64_t>{});
    EXPECT_EQ(parse_id_list("+4,-2,99999999999999999999,1.5, 8 ,8"),
              (std::vector<std::int64_t>{4, -2, 8, 8}))
        << "a sign is allowed; overflow and fractions skipped; repeats kept";

    // The 198 stands for the decade, year / 10. With a single seed, each trait it has gets the
    // full share of 1.0.
    RadioCandidate seed{1, {10, 10}, {20}, std::nullopt, std::nullopt, 198, 0};
    const auto profile = taste_profile({seed});
    EXPECT_DOUBLE_EQ(profile.artists.at(10), 1.0) << "an artist listed twice counts once";
    RadioCandidate same{2, {10}, {20}, std::nullopt, std::nullopt, std::nullopt, 0};
    // The shared artist brings 4 and the shared entry of the second list 2. This candidate has no
    // decade, so that term adds nothing.
    EXPECT_DOUBLE_EQ(radio_similarity(profile, same), 6.0);
    EXPECT_DOUBLE_EQ(radio_weight(0, 6.0), 6.0);
    // The weight is (ln(1 + count) + 1) * similarity: a count of 0 gives a factor of 1 and leaves
    // 6.0, while a count of 10 gives about 3.4 * 6 = 20.4.
    EXPECT_DOUBLE_EQ(radio_weight(10, 6.0), (std::log(11.0) + 1.0) * 6.0);
    EXPECT_DOUBLE_EQ(radio_weight(-3, 6.0), 6.0) << "a negative count is 0";
    RadioCandidate eighties{3, {}, {}, std::nullopt, std::nullopt, 198, 0};
    RadioCandidate nineties{4, {}, {}, std::nullopt, std::nullopt, 199, 0};
    EXPECT_DOUBLE_EQ(radio_similarity(profile, eighties), 1.0);
    EXPECT_DOUBLE_EQ(radio_similarity(profile, nineties), 0.0);

    RadioCandidate other{5, {11}, {21}, 30, 40, 199, 0};
    const auto two = taste_profile({seed, other});
    EXPECT_DOUBLE_EQ(two.artists.at(10), 0.5) << "the share of the seeds";
    RadioCandidate both{6, {11, 10}, {21}, 30, 40, 199, 0};
    // Artists 10 and 11 each hold a share of 0.5, yet the artist term is 4 * 0.5 and not 4 * 1.0,
    // so matches within one list are not summed. The total is 5.0.
    EXPECT_DOUBLE_EQ(radio_similarity(two, both), 4 * 0.5 + 2 * 0.5 + 2 * 0.5 + 0.5 + 0.5);
}

class Radio : public testing::TrackLibrary {
  protected:
    // The request lists the seeds, the excluded ids, the number wanted and whether recent plays
    // serve as seeds. An error is recorded as a test failure before the empty list is returned, so
    // a test that expects no tracks can't pass on an error.
    std::vector<std::int64_t> choose(RadioRequest request, std::uint64_t seed = 7) {
        auto random = RandomSource::from_seed(seed);
        auto chosen = choose_radio_tracks(store(), request, random);
        EXPECT_TRUE(chosen) << (chosen ? "" : std::string(chosen.error().message()));
        return chosen ? *chosen : std::vector<std::int64_t>{};
    }
    void play(std::int64_t track, std::int64_t at, bool counted = true) {
        exec(db(), "INSERT INTO play_events (track_id, started_at, counted) VALUES (" +
                       std::to_string(track) + ", " + std::to_string(at) + ", " +
                       (counted ? "1" : "0") + ")");
    }
};

TEST_F(Radio, NoProfileGivesNothing) {
    const auto bare = add({"Bare", "", "", "", 0});
    add({"Other", "A", "Al", "", 1990, "Rock"});
    EXPECT_TRUE(choose({{999}, {}, 20, false}).empty()) << "seeds without rows";
    EXPECT_TRUE(choose({{bare}, {}, 20, false}).empty()) << "a seed with nothing to share";
    EXPECT_TRUE(choose({{}, {}, 20, true}).empty()) << "no plays, no recent seeds";
}

TEST_F(Radio, NeverChoosesExcludedMissingOrOfflineTracks) {
    // The excluded, missing and offline tracks share the seed's artist, the heaviest trait, so
    // only the filters keep them out. "Eighties" matches by decade alone (1987 and 1980 both give
    // 198), and "Nineties" matches nothing.
    const auto seed = add({"Seed", "A", "", "", 1987, "Rock"});
    const auto excluded = add({"Excluded", "A"});
    const auto missing = add({"Missing", "A", "", "", std::nullopt, "", "mp3", true});
    const auto offline = add({"Offline", "A", "", "", std::nullopt, "", "mp3", false, true});
    const auto eighties = add({"Eighties", "Z", "", "", 1980});
    add({"Nineties", "Z", "", "", 1990});
    for (std::uint64_t s = 0; s < 20; ++s) {
        // Twenty tracks are asked for and one qualifies, so the result is short instead of being
        // filled up with repeats or unrelated tracks.
        const auto chosen = choose({{seed, missing}, {excluded, seed}, 20, false}, s);
        EXPECT_EQ(std::set<std::int64_t>(chosen.begin(), chosen.end()),
                  std::set<std::int64_t>{eighties})
            << "the missing seed shapes the taste but is never chosen";
        (void)offline;
    }
}

TEST_F(Radio, RecentTracksComeOnlyInTheLastPass) {
    // All seven tracks share the genre and each has its own artist, so the limit per artist
    // doesn't affect the order tested here.
    const auto seed = add({"Seed", "A", "", "", std::nullopt, "Rock"});
    std::vector<std::int64_t> others;
    for (int i = 0; i < 6; ++i)
        others.push_back(
            add({"T" + std::to_string(i), "B" + std::to_string(i), "", "", std::nullopt, "Rock"}));
    play(seed, 100);
    play(others[0], 200, false);  // any play counts as recent, counted or not
    for (std::uint64_t s = 0; s < 20; ++s) {
        // Asking for all seven forces the last pass: five tracks without plays come first, then
        // the two played ones. Their order between themselves is left open, hence the set.
        const auto chosen = choose({{seed}, {}, 7, false}, s);
        ASSERT_EQ(chosen.size(), 7u);
        const std::set<std::int64_t> last_two(chosen.end() - 2, chosen.end());
        EXPECT_EQ(last_two, (std::set<std::int64_t>{seed, others[0]}));
        // Five unplayed tracks are enough for a request of five, so the seed, which was played,
        // must not appear.
        EXPECT_EQ(choose({{seed}, {}, 5, false}, s).size(), 5u);
        const auto few = choose({{seed}, {}, 5, false}, s);
        EXPECT_EQ(std::count(few.begin(), few.end(), seed), 0);
    }
    const auto extended = choose({{}, {}, 20, true});
    EXPECT_EQ(extended.size(), 7u) << "the recent plays seed the radio";
    EXPECT_EQ(std::set<std::int64_t>(extended.end() - 2, extended.end()),
              (std::set<std::int64_t>{seed, others[0]}))
        << "recent seeds are still avoided until the last pass";
}

TEST_F(Radio, TakesAtMostFourOfOneArtistInTheFirstPass) {
    // The seed is not excluded and can be chosen itself, so it counts among the 30 tracks by A.
    const auto seed = add({"Seed", "A", "", "", std::nullopt, "Rock"});
    std::set<std::int64_t> by_a = {seed};
    std::set<std::int64_t> by_others;
    for (int i = 0; i < 29; ++i)
        by_a.insert(add({"A" + std::to_string(i), "A", "", "", std::nullopt, "Rock"}));
    for (int i = 0; i < 10; ++i)
        by_others.insert(
            add({"B" + std::to_string(i), "B" + std::to_string(i), "", "", std::nullopt, "Rock"}));
    for (std::uint64_t s = 0; s < 10; ++s) {
        const auto chosen = choose({{seed}, {}, 20, false}, s);
        ASSERT_EQ(chosen.size(), 20u);
        // The first pass can yield 4 tracks by A and one from each of the 10 other artists, 14 in
        // all. The remaining 6 of the 20 can then only come from A, in a later pass.
        const auto first_pass = std::vector<std::int64_t>(chosen.begin(), chosen.begin() + 14);
        EXPECT_EQ(std::count_if(first_pass.begin(), first_pass.end(),
                                [&](auto id) { return by_a.contains(id); }),
                  4);
        EXPECT_EQ(std::count_if(chosen.begin(), chosen.end(),
                                [&](auto id) { return by_others.contains(id); }),
                  10);
    }
}

TEST_F(Radio, ADatabaseFailureCarriesItsCode) {
    add({"Seed", "A"});
    exec(db(), "DROP TABLE play_events");
    auto random = RandomSource::from_seed(1);
    // This calls the function directly because the fixture's helper would report the expected
    // error as a failure.
    auto chosen = choose_radio_tracks(store(), {{1}, {}, 20, false}, random);
    ASSERT_FALSE(chosen);
    EXPECT_EQ(chosen.error().code(), "DB_RADIO_FAILED");
}

}  // namespace
}  // namespace zuno::store
