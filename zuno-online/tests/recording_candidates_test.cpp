/*
 * Checks how a track query becomes a recording search with its cache-style key, and how a
 * recording that was found becomes a candidate. The search tests compare whole strings, so clause
 * order, escaping and separators are all fixed. The candidate tests call score_recording beside
 * found_recording_candidate on the same data, to show whether the result comes from a real score
 * or from the fixed one. Two small builders supply recordings and releases with otherwise constant
 * fields.
 */
#include <gtest/gtest.h>

#include "zuno/online/matching/match_texts.hpp"
#include "zuno/online/musicbrainz/recording_candidates.hpp"

namespace zuno::online {
namespace {

// Text and key treat the same query differently. The text puts the title first, escapes quotes and
// omits clauses without a value. The key puts the artist first, is lower-cased but not escaped,
// and always has both separators, so "ab" with "c" cannot share a key with "a" with "bc".
TEST(RecordingSearchText, ClausesAreQuotedSoNoValueEndsItsClause) {
    struct Case {
        const char* reason;
        // Passed on as it stands; the functions under test expect a query that has already been
        // cleaned.
        TrackQuery cleaned;
        const char* text;
        const char* key;
    };
    const Case cases[] = {
        {"title, artist and album",
         {"Ana", "Song", "Rooms"},
         R"(recording:"Song" AND artist:"Ana" AND release:"Rooms")",
         "mb:search:ana\x1fsong\x1frooms"},
        {"no album: no release clause, and the key ends with the separator",
         {"Ana", "Song", std::nullopt},
         R"(recording:"Song" AND artist:"Ana")",
         "mb:search:ana\x1fsong\x1f"},
        {"quotes and backslashes are escaped inside their phrase",
         {"A\"B", "x\\\" OR y", std::nullopt},
         R"(recording:"x\\\" OR y" AND artist:"A\"B")",
         "mb:search:a\"b\x1fx\\\" or y\x1f"},
        {"an empty artist leaves its clause out",
         {"", "Song", std::nullopt},
         R"(recording:"Song")",
         "mb:search:\x1fsong\x1f"},
        {"the key is in full Unicode lower case",
         {"ÉMILE", "İstanbul", "ΣΟΦΙΑ"},
         R"(recording:"İstanbul" AND artist:"ÉMILE" AND release:"ΣΟΦΙΑ")",
         "mb:search:émile\x1fi̇stanbul\x1fσοφια"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(recording_search_text(c.cleaned), c.text) << c.reason;
        EXPECT_EQ(recording_search_key(c.cleaned), c.key) << c.reason;
    }
}

// Runs the cleaning step and the search functions in sequence: three spaces as album must give the
// same text and key as no album, not an empty release clause.
TEST(RecordingSearchText, ABlankAlbumIsCleanedAway) {
    const auto cleaned = clean_track_query(TrackQuery{" Ana ", " Song\t", "   "});
    EXPECT_EQ(recording_search_text(cleaned), R"(recording:"Song" AND artist:"Ana")");
    EXPECT_EQ(recording_search_key(cleaned), "mb:search:ana\x1fsong\x1f");
}

// The artist is used twice, as display text and as the one credit, so it is copied while the title
// can be moved. The length equals the duration queried in the scoring test, so duration does not
// count against a recording there.
MbRecording recording(std::string title, std::string artist) {
    MbRecording r;
    r.id = "5b11f4ce-a62d-471e-81fc-a69a8278c7da";
    r.title = std::move(title);
    r.artist = artist;
    r.credits = {MbCredit{artist, "a74b1b7f-71a5-4011-9441-d0b5e4122711"}};
    r.length_ms = 214'000;
    return r;
}

// The two counts stay separate so that a case can leave one absent: medium_count is for the one
// medium, release_count for the release as a whole.
MbRelease release(std::string id, std::string title, std::optional<std::uint32_t> medium_count,
                  std::optional<std::uint32_t> release_count) {
    MbRelease r;
    r.id = std::move(id);
    r.title = std::move(title);
    r.track_number = "3";
    r.medium_track_count = medium_count;
    r.track_count = release_count;
    r.year = 2019;
    return r;
}

TEST(FoundRecording, TheFixedScoreIsTheSinglePrecisionDifference) {
    // The nearest float to 0.85 is about 0.85000002; this value is the next one below, so writing
    // 0.85f would fail.
    EXPECT_EQ(kFoundRecordingUnscored, 0.84999996f);
    // Widening a float to double is exact, so this fixes every bit of the constant.
    EXPECT_EQ(static_cast<double>(kFoundRecordingUnscored), 0.84999996423721313);
}

TEST(FoundRecording, OneThatDoesNotScoreIsOfferedWithItsFirstRelease) {
    // No duration is set, hence the absent duration score expected below.
    MatchQuery query;
    query.title = "Garden Walk";
    query.artist = "Ana Varela";
    query.album = "Second";
    auto found = recording("Zzyzx Qwerty Vvv", "Somebody Else");
    // The second release matches the queried album and has a medium count, the first has neither.
    // Any choice by fit would therefore show up in the checks.
    found.releases = {release("0d9c1b3e-4f5a-4b6c-8d7e-9f0a1b2c3d4e", "", std::nullopt, 12),
                      release("1d9c1b3e-4f5a-4b6c-8d7e-9f0a1b2c3d4e", "Second", 9, 9)};
    // Guards the premise: if the recording did score, the checks below would test a different
    // path.
    ASSERT_FALSE(score_recording(query, found)) << "the case needs a recording below 0.6";
    const auto candidate = found_recording_candidate(query, found);
    EXPECT_EQ(candidate.score, kFoundRecordingUnscored);
    EXPECT_EQ(candidate.release_mbid, "0d9c1b3e-4f5a-4b6c-8d7e-9f0a1b2c3d4e")
        << "the first release, not the best-fitting one";
    EXPECT_EQ(candidate.album, std::nullopt) << "an empty release title is no album";
    // The release as a whole has 12 tracks, but that number must not stand in for the missing one.
    EXPECT_EQ(candidate.track_count, std::nullopt) << "the first medium's count alone";
    EXPECT_EQ(candidate.track_number, "3");
    EXPECT_EQ(candidate.year, 2019);
    EXPECT_EQ(candidate.artist_mbid, "a74b1b7f-71a5-4011-9441-d0b5e4122711");
    EXPECT_EQ(candidate.album_score, std::nullopt);
    EXPECT_EQ(candidate.duration_score, std::nullopt);
    EXPECT_EQ(candidate.title_score, title_similarity(query.title, found.title));

    // With no release at all the recording is still offered, with the release fields absent and
    // the same fixed score.
    found.releases.clear();
    const auto bare = found_recording_candidate(query, found);
    EXPECT_EQ(bare.release_mbid, std::nullopt);
    EXPECT_EQ(bare.score, kFoundRecordingUnscored);
}

// The three rows take the three ways to a final score: lifted to 0.9 when title and artist both
// fit, left alone when the title fits too poorly, and the fixed value when score_recording answers
// nothing.
TEST(FoundRecording, AScoringRecordingIsRaisedOrLoweredByItsTitleAndArtist) {
    struct Case {
        const char* reason;
        std::string title;
        std::string artist;
        bool scores;
        float expected;
    };
    const Case cases[] = {
        {"title and artist fit: the album's cap of 0.89 is lifted to 0.9", "Kitchen Song",
         "Ana Varela", true, 0.9f},
        {"a title score below 0.8 keeps a score under 0.89 as it is", "Kitchen Songs of Summer",
         "Ana Varela", true, 0.69336384534835815f},
        {"another artist does not score: the fixed 0.85", "Kitchen Song", "Bob Stone", false,
         kFoundRecordingUnscored},
    };
    for (const auto& c : cases) {
        MatchQuery query;
        query.title = "Kitchen Song";
        query.artist = "Ana Varela";
        query.album = "Rooms";
        query.duration_ms = 214'000;
        auto found = recording(c.title, c.artist);
        // The title differs from the queried album "Rooms", which brings the cap of 0.89 into
        // play.
        found.releases = {release("0d9c1b3e-4f5a-4b6c-8d7e-9f0a1b2c3d4e", "Elsewhere", 11, 11)};
        const auto scored = score_recording(query, found);
        // Shows which path the row took, as a fixed 0.85 alone would not say whether scoring had
        // failed.
        EXPECT_EQ(scored.has_value(), c.scores) << c.reason;
        const auto candidate = found_recording_candidate(query, found);
        EXPECT_EQ(candidate.score, c.expected) << c.reason;
        EXPECT_EQ(candidate.recording_id, found.id) << c.reason;
    }
    // The first case scored 0.89 before the lift; the second had a title score of about 0.52.
    MatchQuery query;
    query.title = "Kitchen Song";
    query.artist = "Ana Varela";
    query.album = "Rooms";
    query.duration_ms = 214'000;
    auto exact = recording("Kitchen Song", "Ana Varela");
    exact.releases = {release("0d9c1b3e-4f5a-4b6c-8d7e-9f0a1b2c3d4e", "Elsewhere", 11, 11)};
    // Must hold before the next line dereferences the optional.
    ASSERT_TRUE(score_recording(query, exact));
    EXPECT_EQ(score_recording(query, exact)->score, 0.89f);
}

}  // namespace
}  // namespace zuno::online
