// One track matched against the loopback music database, recorded in a real library.db.
#include <gtest/gtest.h>

#include "mb_match/match_rig.hpp"
#include "zuno/core/mb_match/musicbrainz_match_track.hpp"

namespace zuno::core::mb_match_testing {
namespace {

using store::matches::MatchOutcome;

constexpr const char* kHost = "musicbrainz.org";
constexpr const char* kSearchPath = "/ws/2/recording";

// A lookup and a search differ only in the id at the end of the path, so their hits are counted
// apart.
std::string lookup_path(const std::string& id) {
    return std::string(kSearchPath) + "/" + id;
}

class MatchTrack : public MatchRig {
  protected:
    // Reads the track through the store's own query for tracks to match, so the matcher gets the
    // same kind of row as in a run. A track which that query leaves out fails the test and yields
    // a default row.
    store::matches::MatchTrackRow row(std::int64_t id) {
        auto rows = store::matches::load_tracks_to_match(store_, 500, 0);
        EXPECT_TRUE(rows);
        for (const auto& r : *rows) {
            if (r.id == id) {
                return r;
            }
        }
        ADD_FAILURE() << "track " << id << " needs no lookup";
        return {};
    }
    // Calls the matcher directly, without a runner, so no run-level check of the switches comes in
    // between.
    std::expected<MatchOutcome, domain::AppError> match(std::int64_t id) {
        return mb_match::musicbrainz_match_track(*context_, *client_, row(id));
    }
    std::vector<std::string> stored(std::int64_t id) {
        // Each row reads "mbid|status|confidence". The score is printed with enough digits to tell
        // neighbouring single-precision values apart, and the local id is left out so that two
        // tracks can be compared.
        return rows(
            "SELECT mbid, status, printf('%.17g', confidence) FROM online_matches WHERE "
            "local_id = " +
            std::to_string(id) + " ORDER BY confidence DESC, mbid");
    }
    std::vector<std::string> tried(std::int64_t id) {
        // An empty list means that nothing was recorded for the track, which differs from a
        // recorded "none".
        return rows("SELECT outcome FROM online_match_tried WHERE track_id = " +
                    std::to_string(id));
    }
    void route_search(const std::vector<RecordingText>& recordings) {
        // The single reply also answers later requests: one test gets two searches out of it.
        service_->route(
            kHost, kSearchPath,
            json::array({online_testing::loopback_reply(200, search_json(recordings))}));
    }
    void route_lookup(const std::string& id, int status, const std::string& body = "") {
        service_->route(kHost, lookup_path(id),
                        json::array({online_testing::loopback_reply(status, body)}));
    }
};

TEST_F(MatchTrack, ATrackWithoutAnArtistIsLookedUpOnlyByItsRecordingId) {
    // The search would offer a good match, so a search sent by mistake would show up in the hit
    // count.
    route_search({{mbid(1), "Song", "Ana"}});
    route_lookup(mbid(2), 404);
    // The name is only spaces, so an artist row exists, yet the matcher has to treat the track as
    // having no artist.
    add_track(1, "Song", "   ");
    add_track(2, "Song", "", "", ", mb_recording_id", ", '" + mbid(2) + "'");

    auto blank = match(1);
    ASSERT_TRUE(blank) << blank.error().message();
    EXPECT_EQ(*blank, MatchOutcome::None);
    EXPECT_EQ(tried(1), std::vector<std::string>{"none"}) << "recorded without a request";

    auto looked_up = match(2);
    ASSERT_TRUE(looked_up) << looked_up.error().message();
    EXPECT_EQ(*looked_up, MatchOutcome::None);
    EXPECT_EQ(service_->hit_count(kHost, lookup_path(mbid(2))), 1u);
    EXPECT_EQ(service_->hit_count(kHost, kSearchPath), 0u)
        << "a recording that is not found falls back to a search, which needs an artist";
}

TEST_F(MatchTrack, TheRecordingIdIsNormalisedOrIgnored) {
    const std::string id = mbid(3);
    route_lookup(id, 200, recording_json({id, "Kitchen Song", "Ana Varela"}).dump());
    route_search({{mbid(4), "Kitchen Song", "Ana Varela"}});
    std::string upper = id;
    for (auto& c : upper) {
        // The cast to unsigned char is needed because toupper is undefined for negative values
        // other than EOF.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    add_track(1, "Kitchen Song", "Ana Varela", "Rooms", ", mb_recording_id", ", '" + id + "'");
    add_track(2, "Kitchen Song", "Ana Varela", "Rooms", ", mb_recording_id",
              ", '  " + upper + "\t'");
    // Dropping the first character leaves 35 of 36, so the id is malformed and must not be sent as
    // a lookup.
    add_track(3, "Kitchen Song", "Ana Varela", "Rooms", ", mb_recording_id",
              ", '" + id.substr(1) + "'");

    ASSERT_TRUE(match(1));
    ASSERT_TRUE(match(2));
    EXPECT_EQ(service_->hit_count(kHost, lookup_path(id)), 1u)
        << "a padded id in capitals is the lower-case id and shares its cache entry";
    // A single row shows that both spellings were reduced to one key; a key built from the raw
    // text would have made two.
    EXPECT_EQ(rows("SELECT key FROM online_cache WHERE key LIKE 'mb:recording:%'"),
              std::vector<std::string>{"mb:recording:" + id});
    EXPECT_EQ(stored(2), stored(1));
    EXPECT_EQ(service_->hit_count(kHost, kSearchPath), 0u);

    ASSERT_TRUE(match(3));
    EXPECT_EQ(service_->hit_count(kHost, kSearchPath), 1u) << "a 35-character id is searched";
    // The id from the search answer differs from the one in the lookup answer, so the stored id
    // proves which path was taken.
    EXPECT_EQ(stored(3).front().substr(0, 36), mbid(4));
}

TEST_F(MatchTrack, ALookupThatFoundNothingIsRememberedAndTheNextMatchSearchesAtOnce) {
    const std::string id = mbid(5);
    route_lookup(id, 404);
    route_search({{mbid(6), "Kitchen Song", "Ana Varela"}});
    add_track(1, "Kitchen Song", "Ana Varela", "", ", mb_recording_id", ", '" + id + "'");
    // The second track shares the recording id but has another title, so its lookup can come from
    // the cache while its search is a request of its own.
    add_track(2, "Other Song", "Ana Varela", "", ", mb_recording_id", ", '" + id + "'");
    ASSERT_TRUE(match(1));
    ASSERT_TRUE(match(2));
    EXPECT_EQ(service_->hit_count(kHost, lookup_path(id)), 1u);
    EXPECT_EQ(service_->hit_count(kHost, kSearchPath), 2u);
    // The missing recording is remembered for 30 days: 30 * 86400 = 2592000 seconds.
    EXPECT_EQ(rows("SELECT ttl_s FROM online_cache WHERE key = 'mb:recording:" + id + "'"),
              std::vector<std::string>{"2592000"});
}

TEST_F(MatchTrack, AFoundRecordingIsRaisedLoweredOrOfferedAtTheFixedScore) {
    struct Case {
        const char* reason;
        std::string local_title;
        std::string local_album;
        RecordingText recording;
        std::string confidence;
    };
    const std::vector<Case> cases = {
        {"a close title and artist lift a capped score to 0.9 (the album differs)",
         "Kitchen Song",
         "Rooms",
         {mbid(11), "Kitchen Song", "Ana Varela", "Something Else Entirely"},
         "0.8999999761581421"},
        {"a recording that does not score is still offered at 0.85, not rounded",
         "Garden Walk",
         "",
         {mbid(12), "Zzyzx Qwerty", "Ana Varela"},
         "0.8499999642372131"},
    };
    std::int64_t id = 0;
    for (const auto& c : cases) {
        // Each case has its own track and recording id, so neither stored rows nor cached answers
        // carry over from the case before.
        ++id;
        route_lookup(c.recording.id, 200, recording_json(c.recording).dump());
        add_track(id, c.local_title, "Ana Varela", c.local_album, ", mb_recording_id",
                  ", '" + c.recording.id + "'");
        // Auto-accept is off because a single candidate at 0.9 would otherwise be taken, and the
        // row would no longer be pending.
        set_switches(true, true, false);
        auto outcome = match(id);
        ASSERT_TRUE(outcome) << c.reason;
        EXPECT_EQ(*outcome, MatchOutcome::Review) << c.reason;
        // The exact text matters: 0.8499999642372131 lies one single-precision step below 0.85f,
        // which widens to 0.8500000238418579.
        EXPECT_EQ(stored(id), std::vector<std::string>{c.recording.id + "|pending|" + c.confidence})
            << c.reason;
    }
}

TEST_F(MatchTrack, AClearWinnerIsAcceptedOnItsOwnOnlyWhenEverySwitchAllows) {
    struct Case {
        const char* reason;
        bool enabled;
        bool tag_matching;
        bool auto_accept;
        bool safe_mode;
        std::string status;
    };
    // Each row after the first changes one thing, so a wrong result points at the switch that was
    // ignored. None of them stops the match itself; they only turn an accepted candidate into one
    // left for review.
    const std::vector<Case> cases = {
        {"every switch on", true, true, true, false, "auto"},
        {"auto-accept off", true, true, false, false, "pending"},
        {"safe mode", true, true, true, true, "pending"},
        {"tag matching off", true, false, true, false, "pending"},
        {"online access off", false, true, true, false, "pending"},
    };
    std::int64_t id = 0;
    for (const auto& c : cases) {
        ++id;
        const std::string recording = mbid(static_cast<int>(20 + id));
        route_lookup(recording, 200,
                     recording_json({recording, "Kitchen Song", "Ana Varela"}).dump());
        add_track(id, "Kitchen Song", "Ana Varela", "Rooms", ", mb_recording_id",
                  ", '" + recording + "'");
        set_switches(c.enabled, c.tag_matching, c.auto_accept);
        // Set for every case, since the flag would otherwise stay on after the safe mode row.
        safe_mode_->store(c.safe_mode);
        auto outcome = match(id);
        ASSERT_TRUE(outcome) << c.reason << ": " << outcome.error().message();
        EXPECT_EQ(*outcome, c.status == "auto" ? MatchOutcome::Matched : MatchOutcome::Review)
            << c.reason;
        ASSERT_EQ(stored(id).size(), 1u) << c.reason;
        // The id takes 36 characters and the separator one, so the status starts at offset 37.
        EXPECT_EQ(stored(id).front().substr(37, c.status.size()), c.status) << c.reason;
    }
}

TEST_F(MatchTrack, TenRecordingsOfWhichFourScoreGiveThreeCandidates) {
    std::vector<RecordingText> answer;
    for (int i = 0; i < 10; ++i) {
        const bool scores = i % 3 == 1;  // 1, 4, 7 and 9 score
        // The remainder picks 1, 4 and 7, and index 9 is added by hand as a fourth fitting
        // recording, one more than the three that are kept.
        const bool fits = scores || i == 9;
        answer.push_back({mbid(30 + i),
                          fits ? "Kitchen Song" : "Unrelated Tune " + std::to_string(i),
                          fits ? "Ana Varela" : "Somebody Else"});
    }
    route_search(answer);
    add_track(1, "Kitchen Song", "Ana Varela", "Rooms");
    auto outcome = match(1);
    ASSERT_TRUE(outcome) << outcome.error().message();
    EXPECT_EQ(*outcome, MatchOutcome::Review) << "equal scores: no lead, no automatic pick";
    const auto rows_stored = stored(1);
    ASSERT_EQ(rows_stored.size(), 3u) << "four score; equal scores keep the answer's order";
    // The ids are 30 plus the index, so 31, 34 and 37 are the first three that fit, and 39 is the
    // one dropped. Ids rise with the answer's order, so the sort by id among equal scores gives
    // the same sequence.
    EXPECT_EQ(rows_stored[0].substr(0, 36), mbid(31));
    EXPECT_EQ(rows_stored[1].substr(0, 36), mbid(34));
    EXPECT_EQ(rows_stored[2].substr(0, 36), mbid(37));
}

TEST_F(MatchTrack, AnOnlineFailureRecordsNothing) {
    // A 400 is an error of the request, unlike the 404 of a lookup, which is a valid answer
    // meaning that there is no such recording.
    service_->route(kHost, kSearchPath, json::array({online_testing::loopback_reply(400)}));
    add_track(1, "Kitchen Song", "Ana Varela");
    auto outcome = match(1);
    ASSERT_FALSE(outcome);
    EXPECT_EQ(outcome.error().code(), "ONLINE_REQUEST_FAILED");
    EXPECT_EQ(outcome.error().severity(), domain::Severity::Warning);
    EXPECT_TRUE(tried(1).empty()) << "the track stays untried, so a later run asks again";
    EXPECT_TRUE(stored(1).empty());
}

std::vector<zuno::online::RecordingCandidate> scored(std::initializer_list<float> scores) {
    std::vector<zuno::online::RecordingCandidate> candidates;
    for (float score : scores) {
        zuno::online::RecordingCandidate c;
        // The id comes from the size before the push, so the first candidate gets the id ending in
        // 00.
        c.recording_id = mbid(static_cast<int>(candidates.size()));
        c.score = score;
        candidates.push_back(c);
    }
    return candidates;
}

TEST(AutoAccept, TheBestIsTakenOnlyWithAClearLeadInSinglePrecision) {
    const auto on = online_switches(true, true, true).online;
    struct Case {
        const char* reason;
        std::vector<zuno::online::RecordingCandidate> candidates;
        domain::OnlineSettings switches;
        bool safe_mode;
        std::optional<std::size_t> index;
    };
    // Edits a copy of the settings with every switch on, so each case turns off just one.
    auto with = [&](auto edit) {
        auto s = on;
        edit(s);
        return s;
    };
    const std::vector<Case> cases = {
        {"0.93 against 0.90: the lead is below 0.05", scored({0.93f, 0.90f}), on, false,
         std::nullopt},
        {"0.95 against 0.90", scored({0.95f, 0.90f}), on, false, 0},
        {"a single 0.9", scored({0.9f}), on, false, 0},
        {"a single score just below 0.9", scored({0.89999f}), on, false, std::nullopt},
        {"no candidate", {}, on, false, std::nullopt},
        {"safe mode", scored({0.95f}), on, true, std::nullopt},
        {"auto-accept off", scored({0.95f}), with([](auto& s) { s.auto_accept_matches = false; }),
         false, std::nullopt},
        {"tag matching off", scored({0.95f}), with([](auto& s) { s.tag_matching = false; }), false,
         std::nullopt},
        {"online access off", scored({0.95f}), with([](auto& s) { s.enabled = false; }), false,
         std::nullopt},
    };
    for (const auto& c : cases) {
        // An index of 0 means that the first candidate is taken, so it has to be kept apart from
        // no value, which means that nothing is taken.
        EXPECT_EQ(mb_match::auto_accept_index(c.safe_mode, c.switches, c.candidates), c.index)
            << c.reason;
    }
}

TEST(AutoAccept, AScoreIsWidenedWithoutRounding) {
    const auto rows = mb_match::stored_candidates(scored({0.9f, 0.85f}));
    ASSERT_EQ(rows.size(), 2u);
    // Widening a float to a double is exact, so 0.9f keeps its own value and is not equal to the
    // double 0.9. Rounding the score to two places on the way to the store would fail here.
    EXPECT_EQ(rows[0].confidence, 0.8999999761581421);
    EXPECT_EQ(rows[1].confidence, static_cast<double>(0.85f));
}

}  // namespace
}  // namespace zuno::core::mb_match_testing
