// The gain-ramp hand-over under load: one thread posts ramps as fast as it can while another
// takes them the way the output callback does; every ramp taken must be one that was posted,
// never the fields of two posts mixed.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <thread>

#include "output_shared.hpp"

namespace zuno::audio {
namespace {

// Post k carries start k, target 2k and length k: any mix of two posts breaks the relation.
// Floats hold these integers exactly (k stays below 2^22).
constexpr std::uint32_t kPosts = 300000;

TEST(GainRampHandover, EveryRampTakenIsOnePosted) {
    GainRamp ramp;
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (std::uint32_t k = 1; k <= kPosts; ++k) {
            publish_gain_ramp(ramp, static_cast<float>(k), static_cast<float>(2 * k), k, k % 2);
        }
        done.store(true, std::memory_order_release);
    });

    std::uint32_t seen = 0;
    std::uint64_t taken = 0;
    std::uint64_t mixed = 0;
    std::uint32_t first_mixed_generation = 0;
    bool went_back = false;
    const auto take = [&] {
        const auto posted = read_posted_ramp(ramp, seen);
        if (!posted) {
            return;
        }
        ++taken;
        const float k = static_cast<float>(posted->generation);
        if (posted->start != k || posted->target != 2 * k ||
            posted->length_frames != posted->generation) {
            if (mixed++ == 0) {
                first_mixed_generation = posted->generation;
            }
        }
        went_back = went_back || posted->generation < seen;
        seen = posted->generation;
    };
    while (!done.load(std::memory_order_acquire)) {
        take();
    }
    writer.join();
    take();

    EXPECT_EQ(mixed, 0u) << "first mixed ramp at generation " << first_mixed_generation << " of "
                         << taken << " taken";
    EXPECT_FALSE(went_back) << "a ramp older than one already taken";
    EXPECT_EQ(seen, kPosts) << "the last post is taken once the writer is done";
    EXPECT_FALSE(read_posted_ramp(ramp, seen).has_value()) << "nothing new after the last";
}

TEST(GainRampHandover, ReadingWhileTheWriterIsMidwayKeepsTheOldRamp) {
    GainRamp ramp;
    publish_gain_ramp(ramp, 0.0f, 1.0f, 10, false);
    // The writer has made the sequence odd and stored one field of the next post.
    ramp.sequence.fetch_add(1);
    ramp.start.store(0.5f);
    ramp.generation.fetch_add(1);
    EXPECT_FALSE(read_posted_ramp(ramp, 1).has_value()) << "half a post is not taken";
    ramp.sequence.fetch_add(1);
    const auto posted = read_posted_ramp(ramp, 1);
    ASSERT_TRUE(posted.has_value()) << "taken once the writer has finished";
    EXPECT_EQ(posted->generation, 2u);
    EXPECT_EQ(posted->start, 0.5f);
}

}  // namespace
}  // namespace zuno::audio
