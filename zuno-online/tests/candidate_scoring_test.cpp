// Candidate scoring: the comparison form, the similarity measures, the release choice, the
// weighted mean with its caps, and the order of the candidates.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "zuno/online/matching/candidate_scoring.hpp"
#include "zuno/online/matching/match_texts.hpp"

namespace zuno::online {
namespace {

TEST(CandidateScoring, TheComparisonForm) {
    struct Case {
        const char* text;
        const char* normalized;
    };
    const Case cases[] = {
        {"Beyoncé & JAY-Z", "beyonce and jay z"},
        {"R&B", "r and b"},
        {"Don’t Stop", "dont stop"},
        {"don't stop", "dont stop"},
        {"Sigur Rós", "sigur ros"},
        {" - -- - ", ""},
        {"& Friends", "and friends"},
        {"ŁÓDŹ Ünïçødé", "lodz unicode"},
        {"Æther Straße Œuvre", "æther straße œuvre"},  // not in the folding table
        {"Ⅻ ½ ٣", "ⅻ ½ ٣"},                            // numeric characters are kept
        {"ΣΟΦΊΑ", "σοφία"},                            // each character alone: no final sigma
        {"Tab\tand\nline", "tab and line"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(normalize_for_match(c.text), c.normalized);
    }
    // Only the first 240 characters are read.
    const std::string head(240, 'a');
    EXPECT_EQ(normalize_for_match(head + "ZZZZ"), head);
    EXPECT_EQ(text_similarity(head + "b", head + "cdef"), 1.0f);
}

TEST(CandidateScoring, Similarities) {
    EXPECT_EQ(levenshtein_similarity("", ""), 1.0f);
    EXPECT_EQ(text_similarity("", ""), 0.0f);
    EXPECT_EQ(text_similarity("---", "---"), 0.0f);  // both normalise to nothing
    EXPECT_EQ(levenshtein_similarity("kitten", "sitting"), 1.0f - 3.0f / 7.0f);
    EXPECT_EQ(levenshtein_similarity("é", "e"), 0.0f);  // characters, not bytes
    EXPECT_EQ(text_similarity("The Beatles", "Beatles, The"), 1.0f);
    EXPECT_EQ(sorted_tokens("the beatles abba ab"), "ab abba beatles the");

    struct TitleCase {
        const char* title;
        const char* base;
    };
    const TitleCase bases[] = {
        {"Song (Remastered 2011)", "Song "},
        {"Song [Live] {Demo}", "Song  "},
        {"Song (a [b) c] d", "Song  d"},  // one depth for the three kinds
        {"Song) x", "Song x"},            // a stray closing bracket goes
        {"Song - Live at Wembley", "Song"},
        {"Song - Radio Edit", "Song"},
        {"Song - Mixed", "Song"},
        {"Song - Part 2", "Song - Part 2"},
        {"Song - Part 2 - Live", "Song - Part 2 - Live"},  // only the first " - " is read
        {"Song-Live", "Song-Live"},
    };
    for (const auto& c : bases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(base_title(c.title), c.base);
    }
    EXPECT_EQ(title_similarity("Song (Remastered 2011)", "Song"), 0.95f);
    EXPECT_EQ(title_similarity("Song - Live at Wembley", "Song"), 0.95f);
    EXPECT_EQ(title_similarity("Song - Part 2", "Song"), text_similarity("Song - Part 2", "Song"));
    // A base title of only white space does not count.
    EXPECT_EQ(title_similarity("(Intro)", "Intro"), text_similarity("(Intro)", "Intro"));
}

TEST(CandidateScoring, ThePrimaryArtist) {
    struct Case {
        const char* artist;
        const char* primary;
    };
    const Case cases[] = {
        {"Daft Punk feat. Ririvero Ridadavo", "Daft Punk"},
        {"Simon & Garfunkel", "Simon"},
        {"AC/DC", "AC/DC"},
        {"Alpha FEATURING Beta", "Alpha"},
        {"Alpha x Beta, Gamma", "Alpha"},  // the earliest separator wins
        {"Alpha; Beta", "Alpha"},
        {"Nobody Else", "Nobody Else"},
        // Lower-casing makes U+0130 two characters: the cut still falls before the separator.
        {"İnci & Ali", "İnci"},
        {"İİİ feat. X", "İİİ"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.artist);
        EXPECT_EQ(primary_artist(c.artist), c.primary);
    }
    const std::vector<MbCredit> credits = {{"Simon", std::nullopt}, {"Garfunkel", std::nullopt}};
    EXPECT_EQ(artist_similarity("Simon & Garfunkel", "Simon & Garfunkel", credits), 1.0f);
    // The first credit's name against the local primary artist, at 0.95.
    EXPECT_EQ(artist_similarity("Simon feat. Someone", "Simon & Garfunkel", credits), 0.95f);
    // A credit's own name, at 0.9.
    EXPECT_EQ(artist_similarity("Garfunkel", "Simon & Garfunkel", credits), 0.9f);
    EXPECT_EQ(artist_similarity("Simon", "Simon & Garfunkel", {}), 0.95f);
}

TEST(CandidateScoring, TheMeanAndItsCaps) {
    struct Case {
        const char* why;
        ScoreComponents components;
        float score;
    };
    const Case cases[] = {
        {"title and artist alone", {.title = 1, .artist = 1}, 1.0f},
        {"a weak album caps at 0.89", {.title = 1, .artist = 1, .album = 0.4f}, 0.89f},
        {"a title under 0.8 caps at 0.85",
         {.title = 0.7f, .artist = 1, .album = 1, .duration = 1, .track_count = 1},
         0.85f},
        {"an artist under 0.4 caps at 0.5", {.title = 1, .artist = 0.39f}, 0.5f},
        {"a length 10 s off is not capped",
         {.title = 1, .artist = 1, .duration = 0, .length_diff_ms = 10000},
         (0.3f + 0.4f) / (0.4f + 0.3f + 0.15f)},
        {"a length 10.001 s off caps at 0.8",
         {.title = 1, .artist = 1, .duration = 0, .length_diff_ms = 10001},
         0.8f},
        {"every component",
         {.title = 1, .artist = 1, .album = 1, .duration = 0.5f, .track_count = 0},
         (0.3f + 0.4f + 0.1f + 0.15f * 0.5f) / (0.4f + 0.3f + 0.1f + 0.15f + 0.05f)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(combined_score(c.components), c.score);
    }
    // The mean before its cap, in the float terms the weights are summed in.
    EXPECT_EQ((0.3f * 1 + 0.4f * 1 + 0.1f * 0.4f) / (0.4f + 0.3f + 0.1f), 0.925f);
}

MbRecording recording_of(std::string title, std::string artist) {
    MbRecording recording;
    recording.id = "5b11f4ce-a62d-471e-81fc-a69a8278c7da";
    recording.title = std::move(title);
    recording.artist = artist;
    recording.credits = {{std::move(artist), "a74b1b7f-71a5-4011-9441-d0b5e4122711"}};
    return recording;
}

TEST(CandidateScoring, ScoringARecording) {
    MatchQuery query{.title = "Song", .artist = "Alpha"};
    auto recording = recording_of("Song", "Alpha");
    // No releases: no album, release, number, count or year, and no album or count component.
    const auto bare = score_recording(query, recording);
    ASSERT_TRUE(bare.has_value());
    EXPECT_EQ(bare->score, 1.0f);
    EXPECT_EQ(bare->release_mbid, std::nullopt);
    EXPECT_EQ(bare->album_score, std::nullopt);
    EXPECT_EQ(bare->track_count_score, std::nullopt);
    EXPECT_EQ(bare->artist_mbid, "a74b1b7f-71a5-4011-9441-d0b5e4122711");

    // Duration: 3 s off is a full match, 10 s none, past 10 s capped at 0.8.
    struct DurationCase {
        std::uint32_t local_ms;
        float duration;
        float score;
    };
    recording.length_ms = 200'000;
    const DurationCase durations[] = {
        {203'000, 1.0f, 1.0f},
        {206'500, 0.5f, (0.3f + 0.4f + 0.15f * 0.5f) / (0.4f + 0.3f + 0.15f)},
        {210'000, 0.0f, (0.3f + 0.4f) / (0.4f + 0.3f + 0.15f)},
        {210'001, 0.0f, 0.8f},
        {189'999, 0.0f, 0.8f},
    };
    for (const auto& d : durations) {
        SCOPED_TRACE(d.local_ms);
        query.duration_ms = d.local_ms;
        const auto scored = score_recording(query, recording);
        ASSERT_TRUE(scored.has_value());
        EXPECT_EQ(scored->duration_score, d.duration);
        EXPECT_EQ(scored->score, d.score);
    }

    // Release choice: a tie goes to the later release; a lower-case status earns nothing.
    query = {.title = "Song", .artist = "Alpha", .album = "Album", .track_total = 10, .year = 2001};
    recording.length_ms.reset();
    recording.releases = {
        {.id = "11111111-1111-4111-8111-111111111111", .title = "Album", .track_count = 10},
        {.id = "22222222-2222-4222-8222-222222222222",
         .title = "Album",
         .status = "official",
         .track_number = "4",
         .medium_track_count = 11,
         .track_count = 10},
    };
    const auto tie = score_recording(query, recording);
    ASSERT_TRUE(tie.has_value());
    EXPECT_EQ(tie->release_mbid, "22222222-2222-4222-8222-222222222222");
    EXPECT_EQ(tie->track_number, "4");
    EXPECT_EQ(tie->track_count, 11u);  // the medium's count before the release's
    EXPECT_EQ(tie->track_count_score, 0.0f);
    EXPECT_EQ(tie->album, "Album");
    recording.releases[0].status = "Official";
    const auto official = score_recording(query, recording);
    ASSERT_TRUE(official.has_value());
    EXPECT_EQ(official->release_mbid, "11111111-1111-4111-8111-111111111111");
    EXPECT_EQ(official->track_count_score, 1.0f);
    EXPECT_EQ(official->score, 1.0f);
}

// The release choice passes over releases whose length alone keeps them from the best fit; the
// choice must be the one every similarity computed gives: the last release of the highest fit.
TEST(CandidateScoring, TheChosenReleaseIsTheBestFitOfAllReleases) {
    static const char* const kWords[] = {"night", "river", "silver", "echo", "garden",
                                         "stone", "light", "ocean",  "dawn", "road"};
    std::mt19937 random(20261217);
    const auto text = [&](std::size_t words) {
        std::string out;
        for (std::size_t i = 0; i < words; ++i)
            out += std::string(out.empty() ? "" : " ") + kWords[random() % 10];
        return out;
    };
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        const std::string album = text(1 + random() % 6);
        MatchQuery query{.title = "Song", .artist = "Alpha", .album = album};
        if (random() % 2)
            query.track_total = 10 + random() % 3;
        if (random() % 2)
            query.year = 2000 + static_cast<int>(random() % 3);
        auto recording = recording_of("Song", "Alpha");
        const std::size_t releases = 1 + random() % 12;
        for (std::size_t r = 0; r < releases; ++r) {
            MbRelease release;
            release.id = "00000000-0000-4000-8000-0000000000" + std::to_string(10 + r);
            release.title = random() % 4 == 0 ? album : text(1 + random() % 8);
            if (random() % 3 == 0)
                release.title += " (Live)";
            if (random() % 2)
                release.track_count = 10 + random() % 3;
            if (random() % 2)
                release.year = 2000 + static_cast<int>(random() % 3);
            if (random() % 2)
                release.status = "Official";
            recording.releases.push_back(release);
        }
        std::optional<std::size_t> expected;
        float best = 0.0f;
        for (std::size_t r = 0; r < releases; ++r) {
            const auto& release = recording.releases[r];
            float fit = title_similarity(album, release.title);
            if (query.track_total && release.track_count &&
                *query.track_total == *release.track_count)
                fit += 0.3f;
            if (query.year && release.year && *query.year == *release.year)
                fit += 0.2f;
            if (release.status == "Official")
                fit += 0.1f;
            if (!expected || fit >= best) {
                expected = r;
                best = fit;
            }
        }
        const auto scored = score_recording(query, recording);
        if (!scored)
            continue;
        EXPECT_EQ(scored->release_mbid, recording.releases[*expected].id);
        EXPECT_EQ(scored->album_score,
                  title_similarity(album, recording.releases[*expected].title));
    }
}

TEST(CandidateScoring, TheFloorOfACandidate) {
    // Title 0.6 (two of five characters differ), artist 0.75 (one of four) and a length 7.9 s
    // off: a mean of exactly 0.6, the lowest score a candidate has.
    MatchQuery query{.title = "abcde", .artist = "wxyz", .duration_ms = 207'900};
    auto recording = recording_of("abXYe", "wxyQ");
    recording.length_ms = 200'000;
    const auto kept = score_recording(query, recording);
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->title_score, 0.6f);
    EXPECT_EQ(kept->artist_score, 0.75f);
    EXPECT_EQ(kept->score, kCandidateFloor);
    // A millisecond further off: below the floor, no candidate.
    query.duration_ms = 207'901;
    EXPECT_FALSE(score_recording(query, recording).has_value());
}

TEST(CandidateScoring, SortingKeepsTheAnswerOrderOfEqualScores) {
    std::vector<RecordingCandidate> candidates;
    const float scores[] = {0.7f, 0.9f, 0.7f, 1.0f, 0.9f, 0.6f};
    for (std::size_t i = 0; i < std::size(scores); ++i)
        candidates.push_back({.recording_id = std::to_string(i), .score = scores[i]});
    sort_candidates_by_score(candidates);
    std::vector<std::string> order;
    for (const auto& c : candidates)
        order.push_back(c.recording_id);
    EXPECT_EQ(order, (std::vector<std::string>{"3", "1", "4", "0", "2", "5"}));
}

}  // namespace
}  // namespace zuno::online
