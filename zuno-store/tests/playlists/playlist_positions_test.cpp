// The fractional positions of a playlist's entries: the run for n entries at a place between
// the neighbours that exist, and the one case that renumbers the playlist first; each row also
// checks that nothing else rewrites an entry.
#include <gtest/gtest.h>

#include <cmath>

#include "playlists/playlist_library.hpp"
#include "zuno/store/track_rows.hpp"

namespace zuno::store {
namespace {

// Recognises a renumbering by how a statement begins, so an INSERT of new entries does not count
// as one.
bool renumbers(const std::vector<std::string>& statements) {
    return std::ranges::any_of(
        statements, [](const auto& sql) { return sql.starts_with("UPDATE playlist_items"); });
}

TEST(PlaylistPositions, RunsBetweenNeighbours) {
    // `index` counts among the entries left after the exclusions. With 1, 2, 3, 4 and places 1 and
    // 2 excluded, index 1 lies between 1 and 4, so the single entry lands at 2.5. Three entries
    // between 1 and 2 divide the gap by four, a step of 0.25.
    const struct {
        const char* why;
        std::vector<double> existing;
        std::vector<std::size_t> excluded;  // places among `existing`
        std::int64_t index;
        std::uint64_t n;
        std::vector<double> placed;
        bool renumbered;
    } cases[] = {
        {"an empty playlist starts at 1", {}, {}, 0, 3, {1, 2, 3}, false},
        {"appending after the last", {1, 2, 3}, {}, 3, 2, {4, 5}, false},
        {"one in front", {1, 2, 3}, {}, 0, 1, {0}, false},
        {"two in front go below the first", {1, 2, 3}, {}, 0, 2, {-1, 0}, false},
        {"one between two", {1, 2, 3}, {}, 1, 1, {1.5}, false},
        {"three share the gap evenly", {1, 2, 3}, {}, 1, 3, {1.25, 1.5, 1.75}, false},
        {"equal neighbours renumber first", {1, 1, 1}, {}, 1, 1, {1.5}, true},
        {"excluded entries are no neighbours", {1, 2, 3}, {0, 1}, 0, 1, {2}, false},
        {"excluded entries between the neighbours", {1, 2, 3, 4}, {1, 2}, 1, 1, {2.5}, false},
        {"an index past the end finds no neighbours", {1, 2}, {}, 5, 1, {1}, false},
    };
    for (const auto& c : cases) {
        // Each case gets a library of its own, so neither its entries nor a renumbering can reach
        // the next one.
        testing::PlaylistLibrary lib;
        const auto track = lib.track(1);
        const auto playlist = lib.playlist("p");
        std::vector<std::int64_t> items;
        for (const double position : c.existing)
            items.push_back(lib.item(playlist, track, position));
        std::vector<std::int64_t> excluded;
        // The table names places; the store wants item ids, so each place is looked up among the
        // ids just inserted.
        for (const auto place : c.excluded)
            excluded.push_back(items[place]);
        // Empties the log, so the later check sees only statements started from here on.
        lib.statements();
        std::optional<PositionRun> run;
        auto done = in_playlist_transaction(
            lib.store(), [&](PlaylistTransaction& transaction) -> std::expected<void, StoreError> {
                auto made =
                    gap_positions(transaction, ids_json_array(excluded), playlist, c.index, c.n);
                if (!made)
                    return std::unexpected(made.error());
                // The transaction's callback returns no value, so the run is carried out through
                // the captured optional.
                run = *made;
                return {};
            });
        ASSERT_TRUE(done) << c.why;
        ASSERT_TRUE(run) << c.why;
        std::vector<double> placed;
        // `start` lies one step before the first entry, hence k + 1: start 1 and step 0.25 give
        // 1.25, 1.5 and 1.75. The expected values are exact in binary, so plain equality is
        // enough.
        for (std::uint64_t k = 0; k < c.n; ++k)
            placed.push_back(run->start + run->step * static_cast<double>(k + 1));
        EXPECT_EQ(placed, c.placed) << c.why;
        EXPECT_EQ(renumbers(lib.statements()), c.renumbered) << c.why;
        if (c.renumbered) {
            std::vector<double> whole;
            // gap_positions inserts nothing, so after a renumbering the playlist holds just its
            // old entries at 1 to n: 1, 1, 1 becomes 1, 2, 3.
            for (std::size_t i = 1; i <= c.existing.size(); ++i)
                whole.push_back(static_cast<double>(i));
            EXPECT_EQ(lib.positions(playlist), whole) << c.why;
        } else {
            EXPECT_EQ(lib.positions(playlist), c.existing) << c.why << ": nothing rewritten";
        }
    }
}

TEST(PlaylistPositions, RepeatedInsertionHalvesTheGapUntilTheRenumbering) {
    testing::PlaylistLibrary lib;
    const auto first = lib.track(1);
    const auto last = lib.track(1);
    const auto playlist = lib.playlist("p");
    lib.item(playlist, first, 1);
    lib.item(playlist, last, 2);
    std::vector<std::int64_t> expected = {first, last};
    int renumbered_at = 0;
    // The rounds run past the renumbering to show that it happens once. It widens the gap to 1
    // again, and the few rounds left cannot bring it back down to the limit.
    for (int round = 1; round <= 24; ++round) {
        const auto track = lib.track(1);
        lib.statements();
        auto done = in_playlist_transaction(
            lib.store(), [&](PlaylistTransaction& transaction) -> std::expected<void, StoreError> {
                // Index 1 puts every new track directly after the first entry, so each round
                // splits the gap the round before left.
                const std::int64_t ids[] = {track};
                auto added = add_playlist_items(transaction, playlist, ids, 1,
                                                domain::OnDuplicateDto::Add, round);
                if (!added)
                    return std::unexpected(added.error());
                return {};
            });
        ASSERT_TRUE(done) << round;
        if (renumbers(lib.statements())) {
            EXPECT_EQ(renumbered_at, 0) << "one renumbering only";
            renumbered_at = round;
        }
        expected.insert(expected.begin() + 1, track);
        EXPECT_EQ(lib.entries(playlist), expected) << "the order holds after round " << round;
        const auto positions = lib.positions(playlist);
        if (renumbered_at == 0) {
            // Round 1 gives 1.5, round 2 gives 1.25 and round 3 gives 1.125. Each is exact in a
            // double, so no tolerance is needed.
            EXPECT_EQ(positions[1], 1 + std::ldexp(1.0, -round)) << round;
        } else if (renumbered_at == round) {
            // Renumbered 1, 2, …, 21 first; the new entry lands halfway between 1 and 2.
            EXPECT_EQ(positions[0], 1);
            EXPECT_EQ(positions[1], 1.5);
            EXPECT_EQ(positions[2], 2);
            // Before this round the playlist held round + 1 entries, the two first ones and one
            // from each earlier round, so the last is renumbered to round + 1, which is 21 at
            // round 20.
            EXPECT_EQ(positions.back(), static_cast<double>(round + 1));
        }
    }
    // The gap after k rounds is 2^-k; the step of the next one falls below 0.000001 at round 20.
    EXPECT_EQ(renumbered_at, 20);
}

}  // namespace
}  // namespace zuno::store
