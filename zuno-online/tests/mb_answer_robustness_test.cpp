// The two answer readers over damaged answers: every cut of the fixtures, a bit flipped in
// every byte, and the fixtures nested past the depth bound. Nothing may crash, and whatever is
// read keeps every rule of the records.
#include <gtest/gtest.h>

#include <string>

#include "mb_answer_texts.hpp"
#include "zuno/domain/text/unicode.hpp"
#include "zuno/online/musicbrainz/recording_answers.hpp"
#include "zuno/online/text/mbid.hpp"

namespace zuno::online {
namespace {

namespace text = domain::text;

bool in_chars(const std::string& value, std::size_t low, std::size_t high) {
    const auto n = text::count_code_points(value);
    return text::is_valid_utf8(value) && n >= low && n <= high;
}

bool canonical(const std::string& id) {
    return id.size() == 36 && wire_mbid(id) == id;
}

// The rules of a usable recording and its parts.
void expect_recording_rules(const MbRecording& r) {
    EXPECT_TRUE(canonical(r.id));
    EXPECT_TRUE(in_chars(r.title, 1, 200));
    EXPECT_TRUE(in_chars(r.artist, 1, 400));
    EXPECT_GE(r.credits.size(), 1u);
    EXPECT_LE(r.credits.size(), 8u);
    for (const auto& c : r.credits) {
        EXPECT_TRUE(in_chars(c.name, 1, 200));
        if (c.artist_id) {
            EXPECT_TRUE(canonical(*c.artist_id));
        }
    }
    EXPECT_LE(r.releases.size(), 40u);
    for (const auto& release : r.releases) {
        EXPECT_TRUE(canonical(release.id));
        EXPECT_TRUE(in_chars(release.title, 0, 200));
        if (release.status) {
            EXPECT_TRUE(in_chars(*release.status, 1, 32));
        }
        if (release.track_number) {
            EXPECT_TRUE(in_chars(*release.track_number, 1, 16));
        }
        if (release.year) {
            EXPECT_GE(*release.year, 1000);
            EXPECT_LE(*release.year, 2999);
        }
    }
    if (r.length_ms) {
        EXPECT_GT(*r.length_ms, 0u);
        EXPECT_LE(*r.length_ms, 86'400'000u);
    }
}

void read_both_ways(const std::string& body) {
    if (const auto lookup = read_recording_answer(body))
        expect_recording_rules(*lookup);
    (void)is_usable_recording_answer(body);
    (void)is_readable_search_answer(body);
    if (const auto search = read_search_answer(body)) {
        EXPECT_LE(search->size(), 10u);
        for (const auto& r : *search)
            expect_recording_rules(r);
    }
}

TEST(MbAnswerRobustness, DamagedAnswersNeverCrashOrBreakARule) {
    const std::string lookup = mb_texts::fixture("lookup_two_credits.json");
    const std::string search = mb_texts::fixture("search_mixed.json");
    const std::string wrapped = mb_texts::search({lookup, lookup});
    ASSERT_FALSE(lookup.empty());
    ASSERT_FALSE(search.empty());
    for (const std::string* fixture : {&lookup, &search, &wrapped}) {
        for (std::size_t cut = 0; cut < fixture->size(); ++cut)
            read_both_ways(fixture->substr(0, cut));
        for (std::size_t at = 0; at < fixture->size(); ++at) {
            std::string flipped = *fixture;
            flipped[at] = static_cast<char>(flipped[at] ^ (1 << (at % 8)));
            read_both_ways(flipped);
        }
        // Nested inside arrays and under a skipped key, up to and past the bound.
        for (std::size_t depth : {1u, 10u, 60u, 63u, 64u, 65u, 100u, 100'000u}) {
            const std::string open(depth, '['), close(depth, ']');
            read_both_ways(open + *fixture + close);
            read_both_ways("{\"recordings\":[" + open + *fixture + close + "]}");
            read_both_ways("{\"x\":" + open + *fixture + close + "," + fixture->substr(1));
        }
    }
}

}  // namespace
}  // namespace zuno::online
