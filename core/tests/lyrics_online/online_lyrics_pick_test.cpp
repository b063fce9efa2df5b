// The lyrics editor's manual search (lyrics_online_search) and pick (lyrics_online_apply)
// against the loopback lyrics service on a real library.db: the texts searched for, the
// candidates and their order, the pick of one record with its cache, and the opt-out it lifts.
#include <gtest/gtest.h>

#include <stdexcept>

#include "lyrics_online/online_lyrics_rig.hpp"
#include "zuno/core/lyrics_online/online_lyrics_pick.hpp"
#include "zuno/core/online/online_gate.hpp"
#include "zuno/testing/sql_failures.hpp"

namespace zuno::core::lyrics_online {
namespace {

class OnlineLyricsSearch : public OnlineLyricsRig {
  protected:
    // The result is text in both cases: JSON when the command resolves, "code: message" when it
    // refuses. Tests parse the first and compare the second as it stands.
    std::string search(const json& args) { return outcome_of("lyrics_online_search", args); }
};

TEST_F(OnlineLyricsSearch, TheTypedOrTheTracksTextsAreSent) {
    struct Row {
        // Runs inside the loop, not while the table is built, so each row gets its track just
        // before its own search.
        std::function<std::int64_t()> make;
        json typed;        // title and artist as typed
        std::string path;  // the exact request; "" when none may be sent
        const char* reason;
    };
    const std::vector<Row> rows = {
        {[&] { return track("Own Title", "Own Artist"); },
         {{"title", "  Typed  "}, {"artist", "\tTyped Artist "}},
         "/api/search?track_name=Typed&artist_name=Typed+Artist",
         "typed texts, trimmed, replace the track's"},
        {[&] { return track("Own Title", "Own Artist"); },
         {{"title", "   "}, {"artist", nullptr}},
         "/api/search?track_name=Own+Title&artist_name=Own+Artist",
         "a typed title of spaces means the track's"},
        {[&] { return track("Song", "", "Al", 1'000, "Some Band"); }, json::object(),
         "/api/search?track_name=Song&artist_name=Some+Band",
         "the album artist for a blank artist"},
        {[&] { return track("Song", ""); }, json::object(), "/api/search?track_name=Song",
         "a blank artist and no album artist: track_name only"},
        {[&] { return track("Own Title"); },
         {{"title", "\u0007\u200B"}},
         "",
         "a typed title of control characters sends nothing"},
        {[&] { return track(""); }, json::object(), "", "no title at all"},
    };
    for (const auto& row : rows) {
        // The hit counts below are meant for one row, so the service is cleared before the row
        // sets its routes.
        service().clear();
        const auto id = row.make();
        json args = row.typed;
        args["trackId"] = id;
        // The bare path answers any query with record 9, and the exact path answers with record 4.
        // A search that sends other texts than expected therefore comes back with id 9 and fails
        // on the id, instead of failing for want of a route.
        route("/api/search", json::array({ok_reply(json::array({lrclib_wire(9, "")}))}));
        if (!row.path.empty()) {
            route(row.path, json::array({ok_reply(json::array({lrclib_wire(4, "")}))}));
        }
        // Parsing without exceptions turns a refusal such as "CODE: message" into a discarded
        // value, so the row fails with its reason instead of ending the whole test.
        const auto answer = json::parse(search(args), nullptr, false);
        if (row.path.empty()) {
            EXPECT_EQ(answer, json::array()) << row.reason;
            EXPECT_EQ(hits("/api/search"), 0u) << row.reason;
        } else {
            ASSERT_TRUE(answer.is_array() && answer.size() == 1) << row.reason << answer.dump();
            EXPECT_EQ(answer[0]["id"], 4) << row.reason;
            EXPECT_EQ(hits(row.path), 1u) << row.reason;
        }
    }
}

TEST_F(OnlineLyricsSearch, CandidatesKeepTheServicesOrderAndShowAPreview) {
    const auto id = track("Song");
    opt_out(id);  // the search ignores the opt-out
    // The track already has lyrics of its own, and the search still has to ask the service and
    // list what it finds.
    store_row(id, "user", "plain", "mine");
    // The list holds 33 records. The first three have an id of zero, a negative id and no id, and
    // must be dropped before the limit of 20 is counted; otherwise the answer would stop at id 17
    // instead of 20.
    json records = json::array();
    records.push_back({{"id", 0}});
    records.push_back({{"id", -1}});
    records.push_back({{"trackName", "no id"}});
    // The preview of this record meets each of its rules at once: the blank line is dropped, the
    // 300 x are cut to 120, and "6" is the sixth line kept, so "7" is left out.
    json first =
        lrclib_wire(1, "[00:01.00] One \n\n[00:02.00]Two\n[00:03.00]" + std::string(300, 'x') +
                           "\n[00:04.00]4\n[00:05.00]5\n"
                           "[00:06.00]6\n[00:07.00]7");
    // 213.6 becomes 214 here and 0.4 becomes 0 in the next record, which together rule out both
    // cutting off the fraction and rounding up.
    first["duration"] = 213.6;
    records.push_back(first);
    // With empty synced lyrics the preview has to come from the plain text and the synced flag has
    // to be false. The erased trackName must give an empty title, not drop the record.
    json second = lrclib_wire(2, "", "plain one\nplain two");
    second["duration"] = 0.4;
    second.erase("trackName");
    records.push_back(second);
    // A length of 86'400 seconds must be answered as null, not as a number, and a record with no
    // lyrics fields must still be listed, with an empty preview.
    records.push_back({{"id", 3}, {"instrumental", true}, {"duration", 86'400}});
    for (int i = 4; i <= 30; ++i) {
        records.push_back({{"id", i}});
    }
    route("/api/search", json::array({ok_reply(records)}));
    const auto answer = json::parse(search({{"trackId", id}}));
    ASSERT_EQ(answer.size(), 20u) << "the first 20 with a positive id";
    for (std::size_t i = 0; i < answer.size(); ++i) {
        EXPECT_EQ(answer[i]["id"], i + 1);
    }
    // Compares the whole object, so a field that is added, renamed or left out fails here too. The
    // later records are checked only in the fields where they differ.
    EXPECT_EQ(answer[0], json({{"id", 1},
                               {"title", "Song"},
                               {"artist", "Artist"},
                               {"album", "Al"},
                               {"durationSecs", 214},
                               {"synced", true},
                               {"instrumental", false},
                               {"preview", "One\nTwo\n" + std::string(120, 'x') + "\n4\n5\n6"}}));
    EXPECT_EQ(answer[1]["title"], "");
    EXPECT_EQ(answer[1]["durationSecs"], 0);
    EXPECT_EQ(answer[1]["synced"], false);
    EXPECT_EQ(answer[1]["preview"], "plain one\nplain two");
    EXPECT_EQ(answer[2]["durationSecs"], nullptr);
    EXPECT_EQ(answer[2]["instrumental"], true);
    EXPECT_EQ(answer[2]["preview"], "");

    EXPECT_EQ(cache_keys(), std::vector<std::string>{}) << "a search is never cached";
    // The single routed reply serves this second request as well, so the hit count of 2 shows that
    // the request really went out again.
    EXPECT_EQ(json::parse(search({{"trackId", id}})).size(), 20u);
    EXPECT_EQ(hits("/api/search"), 2u) << "every search asks again";
    EXPECT_TRUE(opted_out(id));
    EXPECT_EQ(stored(id, "online"), "none") << "a search writes nothing";
}

TEST_F(OnlineLyricsSearch, TheAnswerMustBeAnArrayOfReadableRecords) {
    const auto id = track("Song");
    const std::string invalid = "ONLINE_RESPONSE_INVALID: the response could not be read";
    // 4 MiB is 4 x 1024 x 1024 = 4'194'304 bytes, so this body is the smallest one that is over
    // the limit.
    json over = {{"status", 200}, {"body_size", 4'194'305}, {"headers", json::array()}};
    // One record with a wrong type spoils the whole answer, whereas a record that merely lacks a
    // positive id is skipped, as the test before shows. The row of two million open brackets must
    // end in the ordinary error too, however deep the nesting.
    const struct {
        json reply;
        std::string outcome;
        const char* reason;
    } cases[] = {
        {ok_reply(json::array()), "[]", "an empty array"},
        {ok_reply(lrclib_wire(1, "")), invalid, "an object"},
        {ok_reply(json::array({{{"id", 1}, {"instrumental", 1}}})), invalid, "instrumental 1"},
        {ok_reply(json::array({{{"id", "5"}}})), invalid, "an id as a string"},
        {online_testing::loopback_reply(200, "[" + std::string(2'000'000, '[')), invalid,
         "nested brackets"},
        {over, "ONLINE_RESPONSE_TOO_LARGE: the response is larger than 4194304 bytes",
         "one byte over 4 MiB"},
        {online_testing::loopback_reply(503, ""),
         "ONLINE_RATE_LIMITED: the service asked Zuno to slow down", "told to slow down"},
    };
    for (const auto& c : cases) {
        service().clear();
        // A new client for each case keeps anything a client remembers about one reply from
        // deciding the outcome of the next.
        use_client(fresh_client());
        route("/api/search", json::array({c.reply}));
        EXPECT_EQ(search({{"trackId", id}}), c.outcome) << c.reason;
    }
}

TEST_F(OnlineLyricsSearch, AFailingCandidateJobIsTheSearchsOwnError) {
    const auto id = track("Song");
    route("/api/search", json::array({ok_reply(json::array({lrclib_wire(1, "[00:01.00]x")}))}));
    // The exception is thrown inside the candidate job. Its own text, "parser fault", must not
    // appear in the answer, which carries the fixed message of the search instead.
    fail_candidates_with([] { throw std::runtime_error("parser fault"); });
    EXPECT_EQ(search({{"trackId", id}}), "ONLINE_RESPONSE_INVALID: The lyrics search task failed");
    // An empty function switches the fault off, and the same search must then succeed over the
    // same client.
    fail_candidates_with({});
    EXPECT_EQ(json::parse(search({{"trackId", id}})).size(), 1u);
    auto permit = online::acquire_lookup_permit(context());
    EXPECT_TRUE(permit) << "the failed search gave its permit back";
}

TEST_F(OnlineLyricsSearch, OffAndMissingTracksFailBeforeAnyRequest) {
    route("/api/search", json::array({ok_reply(json::array())}));
    // Track 9'999 does not exist in this call either, yet the answer is ONLINE_DISABLED, so the
    // switch is checked before the track is looked up.
    set_online(false, true, false);
    EXPECT_EQ(search({{"trackId", 9'999}}), "ONLINE_DISABLED: online features are switched off");
    set_online(true, true, false);
    EXPECT_EQ(search({{"trackId", 9'999}}), "TRACK_NOT_FOUND: This track no longer exists");
    EXPECT_EQ(hits("/api/search"), 0u);
}

class OnlineLyricsApply : public OnlineLyricsRig {
  protected:
    // Returns "true" when a text was stored, "false" when the record is gone or holds no text, and
    // "code: message" for a refusal.
    std::string apply(std::int64_t id, std::int64_t lrclib_id) {
        return outcome_of("lyrics_online_apply", {{"trackId", id}, {"lrclibId", lrclib_id}});
    }
};

TEST_F(OnlineLyricsApply, AGoneRecordAnswersFalseAndIsRememberedForFourteenDays) {
    const auto id = track("Song");
    store_row(id, "sidecar", "plain", "kept");
    opt_out(id);
    route("/api/get/77", json::array({online_testing::loopback_reply(404, "{}")}));
    EXPECT_EQ(apply(id, 77), "false");
    // Moves only the test's clock, by 13 x 86'400'000 ms. That is still inside the 14 days, so the
    // second answer must come from the remembered 404 and the hit count must stay at 1.
    wall_clock().set(wall_clock().now_ms() + 13 * kDayMs);
    EXPECT_EQ(apply(id, 77), "false");
    EXPECT_EQ(hits("/api/get/77"), 1u) << "the second within 14 days sends nothing";
    // Reads the lyrics of the whole library, so a row stored for another track or from another
    // source would show up as well.
    EXPECT_EQ(all_rows(), std::vector<std::string>{std::to_string(id) + "|sidecar|plain|kept"});
    EXPECT_TRUE(opted_out(id)) << "the opt-out stays";
}

TEST_F(OnlineLyricsApply, ThePickedTextIsStoredAndTheOptOutLifted) {
    struct Row {
        std::function<std::int64_t()> make;
        json wire;
        std::string answer;
        std::vector<std::string> rows;  // the track's rows afterwards, "source|kind|content"
        bool opted_out;
        const char* reason;
    };
    // The three records have different ids because each id has its own route and its own cache
    // key. In the second row the synced text is empty, so the plain one is stored. In the third
    // both texts are only white space, which counts as having none.
    const std::vector<Row> rows = {
        {[&] {
             const auto id = track("Out");
             opt_out(id);
             return id;
         },
         lrclib_wire(11, "[00:01.00]picked"),
         "true",
         {"online|synced|[00:01.00]picked"},
         false,
         "on an opted-out track the opt-out is gone"},
        {[&] {
             const auto id = track("Mine");
             store_row(id, "user", "synced", "[00:01.00]mine");
             return id;
         },
         lrclib_wire(12, "", "plain pick"),
         "true",
         {"online|plain|plain pick", "user|synced|[00:01.00]mine"},
         false,
         "beside the user's own lyrics both rows stay"},
        {[&] {
             const auto id = track("Empty");
             opt_out(id);
             return id;
         },
         lrclib_wire(13, "  ", " \n "),
         "false",
         {},
         true,
         "a record with empty texts stores nothing and keeps the opt-out"},
    };
    for (const auto& row : rows) {
        const auto id = row.make();
        // Taken from the record itself, so the route, the picked id and the answered id cannot
        // drift apart.
        const auto lrclib_id = row.wire["id"].get<std::int64_t>();
        route("/api/get/" + std::to_string(lrclib_id), json::array({ok_reply(row.wire)}));
        EXPECT_EQ(apply(id, lrclib_id), row.answer) << row.reason;
        std::vector<std::string> now;
        // All rows share one database, so the query is limited to this row's track. Sorting by
        // source puts "online" before "user", the order the table expects.
        for (const auto& text :
             sql().rows("SELECT source || '|' || kind || '|' || content FROM lyrics WHERE "
                        "track_id = " +
                        std::to_string(id) + " ORDER BY source")) {
            now.push_back(text);
        }
        EXPECT_EQ(now, row.rows) << row.reason;
        EXPECT_EQ(opted_out(id), row.opted_out) << row.reason;
    }
    // Record 13 is cached although nothing of it was stored as lyrics: the cache keeps readable
    // answers, whether or not they hold a text.
    EXPECT_EQ(cache_keys(),
              (std::vector<std::string>{"lrclib:id:11", "lrclib:id:12", "lrclib:id:13"}));
}

TEST_F(OnlineLyricsApply, FailuresGiveTheirCodes) {
    const auto id = track("Song");
    // The id is the string "5" here and the number 0 in the next route. Both make the record
    // unreadable for a pick, while a search merely skips an id of 0.
    route("/api/get/5", json::array({ok_reply(json{{"id", "5"}})}));
    EXPECT_EQ(apply(id, 5), "ONLINE_RESPONSE_INVALID: the response could not be read");
    route("/api/get/6", json::array({ok_reply(json{{"id", 0}})}));
    EXPECT_EQ(apply(id, 6), "ONLINE_RESPONSE_INVALID: the response could not be read");
    EXPECT_EQ(apply(id, 6), "ONLINE_RESPONSE_INVALID: the response could not be read");
    // Neither this call nor the one with lyrics switched off may reach the service, so the count
    // below stays at the two requests already made for record 6.
    EXPECT_EQ(apply(9'999, 6), "TRACK_NOT_FOUND: This track no longer exists");
    // The master switch stays on and only lyrics are off, which must be enough to refuse the pick.
    set_online(true, false, false);
    EXPECT_EQ(apply(id, 6), "ONLINE_DISABLED: online features are switched off");
    EXPECT_EQ(hits("/api/get/6"), 2u) << "an unusable answer is not cached";
}

TEST_F(OnlineLyricsApply, AFailingOptOutDeleteLeavesTheTextStored) {
    const auto id = track("Song");
    opt_out(id);
    // Only deletes from this table fail, so the opt-out set above goes in normally and storing the
    // lyrics is not disturbed.
    zuno::testing::fail_writes(sql(), "lyrics_online_skip", "DELETE");
    route("/api/get/21", json::array({ok_reply(lrclib_wire(21, "[00:01.00]kept"))}));
    const auto answer = apply(id, 21);
    // Compares just the code in front of the first colon, leaving the message open. An answer
    // without a colon, such as "true", is compared whole and fails.
    EXPECT_EQ(answer.substr(0, answer.find(':')), "DB_SAVE_TRACK_FAILED");
    // The text is written before the opt-out is deleted, and the failed delete does not undo it.
    // Putting both writes into one transaction, or swapping them, would break this expectation.
    EXPECT_EQ(stored(id, "online"), "synced|[00:01.00]kept") << "the text stays stored";
    EXPECT_TRUE(opted_out(id)) << "and the opt-out in place";
}

}  // namespace
}  // namespace zuno::core::lyrics_online
