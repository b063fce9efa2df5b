// The radio's pick and smart shuffle's order from the catalogue index against the store's
// statements on the benchmark's 100,000-track library: every mode and the radio seeds the
// benchmark walks, each with the same seeded generator on both paths.
#include <gtest/gtest.h>

#include "index/current_snapshot.hpp"
#include "zuno/store/catalog_index.hpp"
#include "zuno/store/radio.hpp"
#include "zuno/store/smart_shuffle.hpp"
#include "zuno/testing/track_library_builder.hpp"

namespace zuno::store::radio_draws_large {
namespace {

// Returns the answer or throws with the error's own message, so a failed draw stops the test
// instead of being compared.
template <class T>
T must_answer(std::expected<T, domain::AppError> value, const std::string& what) {
    if (!value)
        throw std::runtime_error(what + ": " + value.error().message());
    return std::move(*value);
}

TEST(RadioShuffleLibrary, DrawsAsTheStatementsOnTheLargeLibrary) {
    auto ours = open_store(zuno::testing::track_library_path());
    ASSERT_TRUE(ours) << ours.error().debug();
    auto reference = open_store(zuno::testing::track_library_path());
    ASSERT_TRUE(reference) << reference.error().debug();
    start_catalog_index(ours->store);
    ASSERT_TRUE(ours->store.index->wait_until_current(std::chrono::seconds(120)));
    // Kept to the end, where the same pointer must come back: a dropped or replaced snapshot would
    // fail the last check.
    const auto snapshot = index::current_snapshot(ours->store);
    ASSERT_NE(snapshot, nullptr);

    // One fixed time goes to both paths, so the order can't depend on the clock.
    const std::int64_t now = 1'765'800'000'000;
    // The loop ends at DustOff, so a mode numbered after it would not be covered.
    for (int mode = 0; mode <= static_cast<int>(domain::ShuffleMode::DustOff); ++mode) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        const auto shuffle = static_cast<domain::ShuffleMode>(mode);
        // Drawing advances a generator, so each path gets its own from the same seed; with a
        // shared one the second call would start from different numbers.
        auto r1 = RandomSource::from_seed(5);
        auto r2 = RandomSource::from_seed(5);
        const auto ids = must_answer(smart_shuffle_ids(ours->store, shuffle, now, r1), "ours");
        EXPECT_FALSE(ids.empty());
        EXPECT_EQ(ids,
                  must_answer(smart_shuffle_ids(reference->store, shuffle, now, r2), "statements"));
    }
    std::int64_t seed = 1;
    for (int round = 0; round < 12; ++round) {
        RadioRequest request;
        request.seed_ids = {seed};
        request.exclude_ids = {seed};
        // Rounds 3, 7 and 11 set seed_recent and rounds 5 and 11 ask for 500 tracks, so round 11
        // combines both.
        request.seed_recent = round % 4 == 3;
        request.count = round % 6 == 5 ? 500 : 20;
        // The step grows each round: 1, 998, 2,992, 5,983, up to 65,803 in the last round.
        seed = seed % 100'000 + 997 * (round + 1);
        SCOPED_TRACE("radio round " + std::to_string(round));
        auto r1 = RandomSource::from_seed(static_cast<std::uint64_t>(round));
        auto r2 = RandomSource::from_seed(static_cast<std::uint64_t>(round));
        const auto picked = must_answer(choose_radio_tracks(ours->store, request, r1), "ours");
        // Equal lists could both be short, so the full count is checked separately.
        EXPECT_EQ(picked.size(), request.count);
        EXPECT_EQ(picked,
                  must_answer(choose_radio_tracks(reference->store, request, r2), "statements"));
    }
    EXPECT_EQ(index::current_snapshot(ours->store), snapshot) << "the index answered throughout";
    close_store_pools(ours->store);
    close_store_pools(reference->store);
}

}  // namespace
}  // namespace zuno::store::radio_draws_large
