/*
 * Covers three steps of handling cue tracks. cue_index_timestamp turns minutes:seconds:frames into
 * milliseconds or refuses the text, cue_track_bounds turns a file's track starts into
 * non-overlapping ranges, and virtual_path joins an audio path and a track number into one string
 * that split_cue_track_path takes apart. The first and last are tested against tables of boundary
 * values, the last also by a round trip.
 */
#include <gtest/gtest.h>

#include <string>

#include "zuno/domain/cue/cue_bounds.hpp"
#include "zuno/domain/cue/cue_path.hpp"
#include "zuno/domain/cue/cue_time.hpp"

namespace zuno::domain::cue {
namespace {

TEST(CueTime, ReadsOrRefuses) {
    // A second has 75 frames, so 74 frames are 986.67 ms and round to 987. The largest time is
    // 1439:59:74, or 86,399,000 + 987 ms. Each part must consist of digits only, and the minutes
    // may have at most six of them, leading zeros included.
    const struct {
        const char* text;
        std::optional<std::uint64_t> ms;
        const char* reason;
    } cases[] = {
        {"00:00:00", 0, "the start"},
        {"0:2:0", 2'000, "single digits"},
        {"03:12:40", 192'533, "frames round to the nearest millisecond"},
        {"00:00:74", 987, "the last frame"},
        {"00:00:01", 13, "one frame"},
        {"1439:59:74", 86'399'987, "the largest time"},
        {"000001:00:00", 60'000, "six digits with leading zeros"},
        {"1440:00:00", std::nullopt, "minutes above 1439"},
        {"00:60:00", std::nullopt, "seconds above 59"},
        {"00:00:75", std::nullopt, "frames above 74"},
        {"00:00", std::nullopt, "two parts"},
        {"00:00:00:00", std::nullopt, "four parts"},
        {"0000000:00:00", std::nullopt, "seven digits"},
        {"+1:00:00", std::nullopt, "a sign"},
        {"00::00", std::nullopt, "an empty part"},
        {"0a:00:00", std::nullopt, "a letter"},
        {"", std::nullopt, "nothing"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cue_index_timestamp(c.text), c.ms) << c.text << ": " << c.reason;
    }
}

CueTrack at(std::uint8_t number, std::optional<std::uint64_t> start) {
    CueTrack t;
    t.number = number;
    t.start_ms = start;
    return t;
}

TEST(CueBounds, AcceptsOnlyLaterStartsAndNewNumbers) {
    // Each bound holds the position in the input, the track number, the start and the end. Track 3
    // starts before track 2 and is dropped, so track 2 runs to track 4's start. Track 4 keeps
    // position 3, as dropped entries still count, and has no end because it is the last.
    const std::vector<CueTrack> out_of_order = {at(1, 0), at(2, 180'000), at(3, 150'000),
                                                at(4, 400'000)};
    EXPECT_EQ(cue_track_bounds(out_of_order),
              (std::vector<CueBound>{
                  {0, 1, 0, 180'000}, {1, 2, 180'000, 400'000}, {3, 4, 400'000, std::nullopt}}));

    // The second track 1 is dropped entirely: its start at 60,000 does not end the first, which
    // runs to 120,000.
    const std::vector<CueTrack> repeated = {at(1, 0), at(1, 60'000), at(2, 120'000)};
    EXPECT_EQ(cue_track_bounds(repeated),
              (std::vector<CueBound>{{0, 1, 0, 120'000}, {2, 2, 120'000, std::nullopt}}));

    // A start has to be strictly later than the one accepted before it, so track 2 is dropped
    // here.
    const std::vector<CueTrack> same_start = {at(1, 5'000), at(2, 5'000), at(3, 9'000)};
    EXPECT_EQ(cue_track_bounds(same_start),
              (std::vector<CueBound>{{0, 1, 5'000, 9'000}, {2, 3, 9'000, std::nullopt}}));

    EXPECT_TRUE(
        cue_track_bounds(std::vector<CueTrack>{at(1, std::nullopt), at(2, std::nullopt)}).empty())
        << "no track has an INDEX 01";
    EXPECT_TRUE(cue_track_bounds(std::vector<CueTrack>{at(1, 0), at(2, std::nullopt)}).empty())
        << "a single usable track does not divide the file";
    EXPECT_TRUE(cue_track_bounds(std::vector<CueTrack>{}).empty());
}

TEST(CuePath, VirtualPathsSplitBack) {
    // The literal is split after the separator because \x1F would otherwise take the c of cue as
    // another hex digit.
    EXPECT_EQ(virtual_path("D:\\Music\\Album.flac", 3),
              "D:\\Music\\Album.flac\x1F"
              "cue=3");
    for (const std::string p : {"/music/a.flac", "", "D:\\a b\\\u00E9.flac", "cue=4"}) {
        // The counter is wider than the track number on purpose: a uint8_t would wrap from 255 to
        // 0 and the loop would not end.
        for (unsigned n = 0; n <= 255; ++n) {
            const auto split = split_cue_track_path(virtual_path(p, static_cast<std::uint8_t>(n)));
            ASSERT_EQ(split.file, p);
            ASSERT_EQ(split.number, n);
        }
    }
    // A suffix that does not parse leaves the whole text as the file, with no number. Leading
    // zeros do not count towards the limit of 255.
    const struct {
        std::string path;
        CueTrackPath split;
        const char* reason;
    } cases[] = {
        {"D:\\a.flac", {"D:\\a.flac", std::nullopt}, "an ordinary file"},
        {"a\x1F"
         "cue=",
         {"a\x1F"
          "cue=",
          std::nullopt},
         "no digits"},
        {"a\x1F"
         "cue=256",
         {"a\x1F"
          "cue=256",
          std::nullopt},
         "above 255"},
        {"a\x1F"
         "cue=1x",
         {"a\x1F"
          "cue=1x",
          std::nullopt},
         "a non-digit"},
        {"a\x1F"
         "track=1",
         {"a\x1F"
          "track=1",
          std::nullopt},
         "another suffix"},
        {"a\x1F"
         "cue=007",
         {"a", 7},
         "leading zeros"},
        {"a\x1F"
         "cue=00000000000000000009",
         {"a", 9},
         "many leading zeros"},
        {"a\x1F"
         "b\x1F"
         "cue=2",
         {"a\x1F"
          "b",
          2},
         "the last separator counts"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(split_cue_track_path(c.path), c.split) << c.reason;
    }
    // A path that already contains the separator is not cue-safe, since it could be mistaken for a
    // virtual path.
    EXPECT_TRUE(is_cue_safe_path("/music/a.flac"));
    EXPECT_FALSE(is_cue_safe_path("/music/a\x1F.flac"));
}

}  // namespace
}  // namespace zuno::domain::cue
