// The play queue model: replacing the queue, the shuffles around the current entry, the "play
// next" block, the snapshot, and the generator the shuffles draw from.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "zuno/core/queue/chacha_rng.hpp"
#include "zuno/core/queue/queue_model.hpp"

namespace zuno::core::queue {
namespace {

using domain::PlaySource;
using domain::PlaySourceKind;

// The seed depends on the salt alone, so a failing shuffle can be repeated exactly. The cast keeps
// the low eight bits: index 9 with salt 199 gives 262, stored as 6.
ChaChaRng::Seed queue_test_seed(std::uint8_t salt) {
    ChaChaRng::Seed seed{};
    for (std::size_t i = 0; i < seed.size(); ++i) {
        seed[i] = static_cast<std::uint8_t>(i * 7 + salt);
    }
    return seed;
}

// Ids count up from 1, so ids[i] is i + 1, and a count of 0 gives an empty list.
std::vector<std::int64_t> queue_test_ids(std::size_t count) {
    std::vector<std::int64_t> ids(count);
    std::iota(ids.begin(), ids.end(), 1);
    return ids;
}

PlaySource queue_test_source() {
    return PlaySource{PlaySourceKind::Album, 4, "Blue"};
}

std::vector<std::int64_t> queue_track_order(const QueueModel& model) {
    std::vector<std::int64_t> out;
    for (const auto& entry : model.entries) {
        out.push_back(entry.track_id);
    }
    return out;
}

// A model holding `tracks` in order with their own entries, current at `current`.
QueueModel queue_model_with(const std::vector<std::int64_t>& tracks,
                            std::optional<std::size_t> current, std::uint8_t salt = 1) {
    QueueModel model(queue_test_seed(salt));
    model.entries =
        make_queue_entries(tracks, std::make_shared<const PlaySource>(queue_test_source()), false);
    model.current = current;
    return model;
}

// Three checks run in a fixed order: no ids, then the start, then the size. With 250'001 ids and a
// start of 250'001 both later checks would fail, and the index error is the one reported.
TEST(QueueModelTest, ReplaceQueueChecksInOrder) {
    struct Row {
        const char* reason;
        std::size_t ids;
        std::size_t start;
        const char* code;  // nullptr: accepted
    };
    const Row rows[] = {
        {"no ids fails before the start is looked at", 0, 0, "QUEUE_EMPTY"},
        {"no ids with a large start is still empty", 0, 17, "QUEUE_EMPTY"},
        {"the start is checked before the size", 250'001, 250'001, "QUEUE_INDEX_OUT_OF_RANGE"},
        {"a valid start on too many ids is full", 250'001, 0, "QUEUE_FULL"},
        {"the limit itself is accepted", 250'000, 249'999, nullptr},
        {"a start one past the end", 3, 3, "QUEUE_INDEX_OUT_OF_RANGE"},
    };
    for (const auto& row : rows) {
        // A new queue for each row lets the revision be compared with fixed numbers: 1 after the
        // one accepted change, 0 after a refusal.
        PlayQueue queue(queue_test_seed(2));
        const auto ids = queue_test_ids(row.ids);
        auto result = replace_queue(queue, ids, row.start, queue_test_source());
        if (row.code == nullptr) {
            ASSERT_TRUE(result.has_value()) << row.reason;
            EXPECT_EQ(result->state.entries.size(), row.ids) << row.reason;
            EXPECT_EQ(result->state.current_index, static_cast<std::int32_t>(row.start));
            EXPECT_EQ(result->current_track_id, ids[row.start]) << row.reason;
            EXPECT_EQ(result->state.revision, 1u) << row.reason;
        } else {
            ASSERT_FALSE(result.has_value()) << row.reason;
            EXPECT_EQ(result.error().code(), row.code) << row.reason;
            EXPECT_EQ(result.error().severity(), domain::Severity::Warning) << row.reason;
            // A refusal must come before anything is written to the model, so the earlier queue
            // survives a bad request.
            EXPECT_TRUE(queue.model.entries.empty()) << row.reason << ": nothing changed";
            EXPECT_EQ(queue.model.revision, 0u) << row.reason;
        }
    }
}

// Entries are told apart by their own id and not by the track, so a track can stand in the queue
// twice. The source is shared by pointer between all entries of one call.
TEST(QueueModelTest, SameTrackTwiceGetsTwoEntriesSharingOneSource) {
    PlayQueue queue(queue_test_seed(3));
    const std::vector<std::int64_t> ids{9, 9};
    auto result = replace_queue(queue, ids, 0, queue_test_source());
    ASSERT_TRUE(result.has_value());
    ASSERT_EQ(result->state.entries.size(), 2u);
    EXPECT_NE(result->state.entries[0].entry_id, result->state.entries[1].entry_id);
    EXPECT_EQ(queue.model.entries[0].source.get(), queue.model.entries[1].source.get())
        << "one source per adding call, never copied per entry";
    // In the text form, 8 + 1 + 4 + 1 characters come before the version digit at index 14, and 5
    // more lead to the variant digit at index 19. The variant's top bits are 10, which leaves 8,
    // 9, a or b.
    const std::string text = result->state.entries[0].entry_id.to_string();
    EXPECT_EQ(text[14], '4') << "version 4: " << text;
    EXPECT_NE(std::string("89ab").find(text[19]), std::string::npos) << "variant: " << text;
}

// With shuffle on, the chosen start, here index 2 with track 13, moves to the front and becomes
// index 0. The order as given is remembered separately, so that turning shuffle off can bring it
// back.
TEST(QueueModelTest, ReplaceWithShuffleOnPutsStartFirstAndKeepsGivenOrder) {
    PlayQueue queue(queue_test_seed(4));
    queue.model.is_shuffle = true;
    const std::vector<std::int64_t> abcd{11, 12, 13, 14};
    auto result = replace_queue(queue, abcd, 2, queue_test_source());
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->state.current_index, 0);
    EXPECT_EQ(result->current_track_id, 13);
    EXPECT_EQ(queue.model.entries[0].track_id, 13);
    // abcd is already ascending, so sorting this copy and comparing shows that no track was lost
    // or doubled, whatever the draw was.
    auto order = queue_track_order(queue.model);
    std::sort(order.begin(), order.end());
    EXPECT_EQ(order, abcd) << "every entry, also those before the start, is behind it";
    ASSERT_TRUE(queue.model.original_order.has_value());
    ASSERT_EQ(queue.model.original_order->size(), 4u);
    // The remembered order holds entry ids, not track ids, so each one has to be looked up among
    // the shuffled entries. This also keeps two entries of one track apart.
    for (std::size_t i = 0; i < abcd.size(); ++i) {
        const auto& id = (*queue.model.original_order)[i];
        const auto entry = std::find_if(queue.model.entries.begin(), queue.model.entries.end(),
                                        [&](const QueueEntry& e) { return e.entry_id == id; });
        ASSERT_NE(entry, queue.model.entries.end());
        EXPECT_EQ(entry->track_id, abcd[i]) << "the unshuffled order is the given one";
    }
}

// The current entry goes to index 0 and its "play next" block follows unshuffled; everything else,
// played or not, is mixed behind them. Here track 4 is current and 5 and 6 are flagged, which
// leaves 1, 2, 3, 7 and 8 for the shuffle. The rule has to hold for any draw, so it is tried with
// 20 seeds.
TEST(QueueModelTest, ShuffleAroundCurrentKeepsTheBlockBehindIt) {
    for (std::uint8_t salt = 0; salt < 20; ++salt) {
        auto model = queue_model_with({1, 2, 3, 4, 5, 6, 7, 8}, 3, salt);
        model.entries[4].next_up = true;
        model.entries[5].next_up = true;
        // The ids are copied before the shuffle, because afterwards these indexes hold other
        // entries.
        const auto old_ids = std::vector<domain::EntryId>{
            model.entries[3].entry_id, model.entries[4].entry_id, model.entries[5].entry_id};
        model.shuffle_queue_order();
        ASSERT_EQ(model.current, 0u);
        EXPECT_EQ(model.entries[0].entry_id, old_ids[0]);
        EXPECT_EQ(model.entries[1].entry_id, old_ids[1]);
        EXPECT_EQ(model.entries[2].entry_id, old_ids[2]);
        EXPECT_TRUE(model.entries[1].next_up && model.entries[2].next_up) << "block keeps flags";
        // A multiset compares the tracks without their order, which is the one thing that differs
        // between seeds.
        std::multiset<std::int64_t> rest;
        for (std::size_t i = 3; i < model.entries.size(); ++i) {
            rest.insert(model.entries[i].track_id);
            EXPECT_FALSE(model.entries[i].next_up);
        }
        EXPECT_EQ(rest, (std::multiset<std::int64_t>{1, 2, 3, 7, 8}))
            << "history and the entries after the block, shuffled behind it";
    }
}

// The block must directly follow the current entry. Going forward from index 1 to 2 enters the
// block: that entry loses its flag, and index 3 still follows it. Going back from 2 to 1 puts the
// unflagged entry at index 2 in between, so the flags at 3 and 4 are cleared.
TEST(QueueModelTest, BlockIsConsumedForwardAndDissolvedBackward) {
    auto forward = queue_model_with({1, 2, 3, 4, 5}, 1);
    forward.entries[2].next_up = forward.entries[3].next_up = true;
    forward.select_entry(2);
    EXPECT_FALSE(forward.entries[2].next_up) << "the new current entry leaves the block";
    EXPECT_TRUE(forward.entries[3].next_up) << "the rest of the block stays";

    auto backward = queue_model_with({1, 2, 3, 4, 5}, 2);
    backward.entries[3].next_up = backward.entries[4].next_up = true;
    backward.select_entry(1);
    for (const auto& entry : backward.entries) {
        EXPECT_FALSE(entry.next_up) << "the old current entry now separates the block";
    }
    EXPECT_EQ(backward.revision, 1u);
}

// With no current entry the index is -1 and there is no source, but the modes and the revision are
// still reported from the model.
TEST(QueueModelTest, EmptyQueueSnapshotKeepsModesAndRevision) {
    QueueModel model(queue_test_seed(5));
    model.is_shuffle = true;
    model.repeat_mode = domain::RepeatMode::All;
    model.shuffle_mode = domain::ShuffleMode::DustOff;
    model.revision = 41;
    const auto state = model.queue_snapshot();
    EXPECT_TRUE(state.entries.empty());
    EXPECT_EQ(state.current_index, -1);
    EXPECT_FALSE(state.source.has_value());
    EXPECT_TRUE(state.is_shuffle);
    EXPECT_EQ(state.repeat_mode, domain::RepeatMode::All);
    EXPECT_EQ(state.shuffle_mode, domain::ShuffleMode::DustOff);
    EXPECT_EQ(state.revision, 41u);
}

TEST(QueueModelTest, SnapshotNarrowsRevisionAndIndex) {
    auto model = queue_model_with({1, 2}, 1);
    // The model counts in 64 bits and the snapshot keeps the low 32, so 2^32 comes out as 0. A
    // reader may compare revisions for equality but cannot rely on them growing forever.
    model.revision = std::uint64_t{1} << 32;
    auto state = model.queue_snapshot();
    EXPECT_EQ(state.revision, 0u) << "the revision wraps at 2^32";
    EXPECT_EQ(state.current_index, 1);
    ASSERT_TRUE(state.source.has_value());
    EXPECT_EQ(*state.source, queue_test_source());

    // This index is far beyond the two entries as well. The snapshot therefore has to reject it
    // before using it to look up the source, and it answers as if nothing were current.
    model.current = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()) + 1;
    state = model.queue_snapshot();
    EXPECT_EQ(state.current_index, -1) << "an index beyond a signed 32-bit integer";
    EXPECT_FALSE(state.source.has_value());
}

TEST(QueueModelTest, ReshuffleOnWrapAvoidsTheTrackJustPlayed) {
    // One track everywhere: the order is left exactly as shuffled.
    auto same = queue_model_with({5, 5, 5, 5}, 3, 6);
    // The copy is made after the model is built, so both hold the same entry ids and the same
    // generator state. Shuffling each once then gives the same order, unless the wrap adds a step
    // of its own.
    auto twin = same;
    same.entries[1].next_up = true;
    same.reshuffle_on_wrap();
    twin.shuffle_slice(twin.entries);
    for (std::size_t i = 0; i < same.entries.size(); ++i) {
        EXPECT_EQ(same.entries[i].entry_id, twin.entries[i].entry_id);
        // After a wrap no entry is flagged, including the one set above.
        EXPECT_FALSE(same.entries[i].next_up);
    }
    // Two tracks: the last one played never comes first, whatever the draw.
    for (std::uint8_t salt = 0; salt < 200; ++salt) {
        // Track 2 is current and so was just played. A plain shuffle of two would put it first
        // about half the time, so 200 seeds are sure to exercise the correction as well as the
        // draws that need none.
        auto two = queue_model_with({1, 2}, 1, salt);
        two.reshuffle_on_wrap();
        ASSERT_EQ(two.entries.front().track_id, 1) << "seed " << int(salt);
    }
}

// Each run shuffles the result of the one before, which does no harm: a uniform shuffle gives
// every order the same chance from any start.
TEST(QueueRandomTest, ShufflesOfFourAreUniform) {
    QueueModel model(queue_test_seed(7));
    auto entries = make_queue_entries(std::vector<std::int64_t>{0, 1, 2, 3}, nullptr, false);
    std::map<std::int64_t, int> counts;
    constexpr int kRuns = 240'000;
    for (int run = 0; run < kRuns; ++run) {
        model.shuffle_slice(entries);
        // The order is read as a number in base 4, so each order has its own key: 3, 0, 2, 1
        // becomes 3·64 + 0·16 + 2·4 + 1 = 201.
        std::int64_t key = 0;
        for (const auto& entry : entries) {
            key = key * 4 + entry.track_id;
        }
        ++counts[key];
    }
    // All 24 orders must have been seen before the sum below, since the map has no item for an
    // order that never came up and its share would be missing.
    ASSERT_EQ(counts.size(), 24u);
    // That is 10'000 runs for each order; one seen 10'100 times adds 100² / 10'000 = 1 to the sum.
    // The seed is fixed, so the result is the same on every run and cannot fail now and then by
    // chance.
    const double expected = kRuns / 24.0;
    double chi_square = 0;
    for (const auto& [order, seen] : counts) {
        chi_square += (seen - expected) * (seen - expected) / expected;
    }
    EXPECT_LT(chi_square, 49.7) << "23 degrees of freedom, p = 0.001";
}

TEST(QueueRandomTest, DrawsHaveNoModuloBias) {
    ChaChaRng rng(queue_test_seed(8));
    // The bound is three quarters of 2^32. Taking a 32-bit number modulo it would hit each value
    // below 2^30 twice and the others once, so the low third would get 2 of 4 parts instead of 1
    // of 3.
    constexpr std::uint64_t kBound = std::uint64_t{3} << 30;
    constexpr int kDraws = 60'000;
    int low = 0;
    for (int i = 0; i < kDraws; ++i) {
        const auto draw = rng.below(kBound);
        ASSERT_LT(draw, kBound);
        low += draw < (std::uint64_t{1} << 30) ? 1 : 0;
    }
    const double share = static_cast<double>(low) / kDraws;
    // The spread of this share over 60'000 draws is about 0.002, so a margin of 0.01 leaves ample
    // room for chance and still excludes one half.
    EXPECT_NEAR(share, 1.0 / 3.0, 0.01) << "a modulo draw would give one half";
    // A bound above 2^32 needs more than one 32-bit word for a draw. Only the range is checked
    // here, not the distribution.
    const std::uint64_t wide = (std::uint64_t{1} << 40) + 3;
    for (int i = 0; i < 1000; ++i) {
        ASSERT_LT(rng.below(wide), wide);
    }
}

// The input is four constant words, eight of key, the counter and three of nonce. Bytes are read
// as little-endian words, so key bytes 00 01 02 03 become 0x03020100 and nonce bytes 00 00 00 09
// become 0x09000000.
TEST(QueueRandomTest, BlockFunctionMatchesPublishedVectors) {
    // Key 00..1f, counter 1, nonce 00000009 0000004a 00000000, 20 rounds.
    const ChaChaBlock input{0x61707865, 0x3320646e, 0x79622d32, 0x6b206574, 0x03020100, 0x07060504,
                            0x0b0a0908, 0x0f0e0d0c, 0x13121110, 0x17161514, 0x1b1a1918, 0x1f1e1d1c,
                            0x00000001, 0x09000000, 0x4a000000, 0x00000000};
    const ChaChaBlock expected{0xe4e7f110, 0x15593bd1, 0x1fdd0f50, 0xc47120a3,
                               0xc7f4d1c7, 0x0368c033, 0x9aaa2204, 0x4e6cd4c3,
                               0x466482d2, 0x09aa9f07, 0x05d7c214, 0xa2028bd9,
                               0xd19c12b5, 0xb94e16de, 0xe883d0cb, 0x4e3c50a2};
    EXPECT_EQ(chacha_block(input, 20), expected);

    // Zero key and nonce, counter 0: the first keystream block, read as little-endian words.
    const ChaChaBlock zero_input{0x61707865, 0x3320646e, 0x79622d32, 0x6b206574};
    // The input above lists four words, and the other twelve are zero by initialisation. The
    // keystream begins with the bytes 76 b8 e0 ad, which read as a little-endian word give
    // 0xade0b876.
    const ChaChaBlock zero_expected{0xade0b876, 0x903df1a0, 0xe56a5d40, 0x28bd8653,
                                    0xb819d2bd, 0x1aed8da0, 0xccef36a8, 0xc70d778b,
                                    0x7c5941da, 0x8d485751, 0x3fe02477, 0x374ad8b8,
                                    0xf4b8436a, 0x1ca11815, 0x69b687c3, 0x8665eeb2};
    EXPECT_EQ(chacha_block(zero_input, 20), zero_expected);
}

}  // namespace
}  // namespace zuno::core::queue
