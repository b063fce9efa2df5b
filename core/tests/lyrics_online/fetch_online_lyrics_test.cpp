// The automatic online lookup of a track's lyrics (lyrics_online_fetch) against the loopback
// lyrics service on a real library.db: which tracks are looked up and with what request, the
// cache of answers and of "not found", the answers that arrive after the user changed the
// track's lyrics, the lookup permits, and every kind of failure leaving the lyrics as they were.
#include <gtest/gtest.h>

#include "lyrics_online/online_lyrics_rig.hpp"
#include "zuno/core/online/online_gate.hpp"

namespace zuno::core::lyrics_online {
namespace {

// Runs lyrics_online_fetch on test tracks while a scripted service answers. A test sets the
// replies with route(), calls fetch(), which gives the outcome as text, and then reads what was
// stored, cached or asked for. A success reads as a quoted word such as "saved", a failure as its
// code, a colon and its message. Where timing matters, start() sends a lookup whose reply is held,
// the test acts in between, and release() and finish() let it end. Settings, client and permits
// are shared by the lookups of one test, so a change to them holds for the calls that follow.
class FetchOnlineLyrics : public OnlineLyricsRig {};

TEST_F(FetchOnlineLyrics, TheTrackDecidesTheRequestAndWhetherOneIsSent) {
    const std::string synced = "[00:01.00]Hello\n[00:02.00]World";
    struct Row {
        std::function<std::int64_t()> make;
        std::string path;  // the exact request expected; "" when none may be sent
        std::string outcome;
        const char* reason;
    };
    // The length goes out in whole seconds, rounded to the nearest: 215,000 ms gives 215, 1,500 ms
    // gives 2, and 499 ms gives 0, which is left out. Rows with an empty path send nothing, for
    // two reasons: without a usable title or artist there is nothing to ask and the outcome is
    // notFound, while user, online or timed lyrics or an opt-out make the lookup notNeeded.
    const std::vector<Row> rows = {
        {[&] { return track("Song", "", "Al", 215'000, "Some Band"); },
         "/api/get?artist_name=Some+Band&track_name=Song&album_name=Al&duration=215", "\"saved\"",
         "a blank artist sends the album artist"},
        {[&] { return track("Short", "A", "", 499); }, "/api/get?artist_name=A&track_name=Short",
         "\"saved\"", "499 ms sends no duration; a blank album no album_name"},
        {[&] { return track("Longer", "A", "", 1'500); },
         "/api/get?artist_name=A&track_name=Longer&duration=2", "\"saved\"", "1,500 ms sends 2"},
        {[&] {
             const auto id = track("Side", "A", "", 0);
             store_row(id, "sidecar", "plain", "words");
             return id;
         },
         "/api/get?artist_name=A&track_name=Side", "\"saved\"", "a plain sidecar text alone"},
        {[&] {
             const auto id = track("Tags", "A", "", 0);
             store_row(id, "embedded", "plain", "words");
             return id;
         },
         "/api/get?artist_name=A&track_name=Tags", "\"saved\"", "a plain embedded text alone"},
        {[&] { return track("", "A"); }, "", "\"notFound\"", "no title: nothing to ask"},
        {[&] { return track("\u200B\u0007", "A"); }, "", "\"notFound\"",
         "a title that cleans to nothing"},
        {[&] { return track("Song", "", "", 0); }, "", "\"notFound\"",
         "neither artist nor album artist"},
        {[&] {
             const auto id = track("Mine", "A");
             store_row(id, "user", "plain", "mine");
             return id;
         },
         "", "\"notNeeded\"", "plain user lyrics"},
        {[&] {
             const auto id = track("Net", "A");
             store_row(id, "online", "plain", "net");
             return id;
         },
         "", "\"notNeeded\"", "plain online lyrics"},
        {[&] {
             const auto id = track("Timed", "A");
             store_row(id, "embedded", "synced", "[00:01.00]x");
             return id;
         },
         "", "\"notNeeded\"", "synced embedded lyrics"},
        {[&] {
             const auto id = track("Out", "A");
             opt_out(id);
             return id;
         },
         "", "\"notNeeded\"", "the user's opt-out"},
    };
    for (const auto& row : rows) {
        service().clear();
        const auto id = row.make();
        if (!row.path.empty()) {
            route(row.path, json::array({ok_reply(lrclib_wire(id, synced))}));
        }
        // A route on the bare path answers whatever the query is. A wrong request then still gets
        // a reply but leaves the exact path without a hit, and in rows that may send nothing a
        // request would be counted here.
        route("/api/get", json::array({ok_reply(lrclib_wire(id, synced))}));
        EXPECT_EQ(fetch(id), row.outcome) << row.reason;
        if (!row.path.empty()) {
            EXPECT_EQ(hits(row.path), 1u) << row.reason;
            EXPECT_EQ(stored(id, "online"), "synced|" + synced) << row.reason;
        } else {
            EXPECT_EQ(hits("/api/get"), 0u) << row.reason << ": nothing was sent";
        }
    }
    EXPECT_EQ(fetch(9'999), "TRACK_NOT_FOUND: This track no longer exists");
}

TEST_F(FetchOnlineLyrics, APlayedTrackShowsTheLyricsItGot) {
    const auto id = track("Song", "Artist", "Al");
    // Untimed sidecar words do not count as enough, so the first fetch does ask the service. The
    // online row it stores does count, which is why the second fetch sends nothing.
    store_row(id, "sidecar", "plain", "untimed words");
    route("/api/get", json::array({ok_reply(lrclib_wire(3, "[00:01.00]Hello\n[00:02.00]World"))}));
    EXPECT_EQ(fetch(id), "\"saved\"");
    const auto shown = json::parse(outcome_of("lyrics_get", {{"trackId", id}}));
    EXPECT_EQ(shown["source"], "online") << "timed online lyrics beat an untimed sidecar";
    EXPECT_EQ(shown["lyrics"]["kind"], "synced");
    EXPECT_NE(shown.dump().find("World"), std::string::npos) << shown.dump();
    EXPECT_EQ(fetch(id), "\"notNeeded\"") << "the next play needs no lookup";
    EXPECT_EQ(hits("/api/get"), 1u);
}

TEST_F(FetchOnlineLyrics, TheCacheKeyEndsInTheLengthAndIgnoresLetterCase) {
    // 499 ms and 0 both come to 0 seconds, and the names differ only in case, so the two tracks
    // share one key. The second gets a stored row of its own from the cached answer, without a
    // request.
    const auto first = track("Song", "The Band", "", 499);
    const auto second = track("SONG", "the band", "", 0);
    route("/api/get", json::array({ok_reply(lrclib_wire(7, "", "plain words"))}));
    EXPECT_EQ(fetch(first), "\"saved\"");
    EXPECT_EQ(fetch(second), "\"saved\"");
    EXPECT_EQ(hits("/api/get"), 1u) << "the second is served from the cache";
    // The key joins the lower-cased artist, title and album and the seconds with the byte 1F; the
    // empty album leaves two of these bytes side by side. The literal is split before the 0
    // because a hex escape takes in the hex digits that follow it, so \x1F0 would be read as one
    // character.
    EXPECT_EQ(cache_keys(), std::vector<std::string>{"lrclib:get:the band\x1Fsong\x1F\x1F"
                                                     "0"});
    EXPECT_EQ(stored(second, "online"), "plain|plain words");
}

TEST_F(FetchOnlineLyrics, WhatTheRecordHoldsDecidesTheStoredText) {
    struct Row {
        json wire;
        std::string outcome;
        std::string stored;  // the online row, or "none"
        const char* reason;
    };
    // The kind comes from parsing the text, not from the field it arrived in: time tags in the
    // plain field make it synced, and tags on words in the synced field make it word-timed. The
    // plain field is turned to only when the synced one yields no lyrics.
    const std::vector<Row> rows = {
        {lrclib_wire(1, "[00:01.00]a\n[00:02.00]b"), "\"saved\"", "synced|[00:01.00]a\n[00:02.00]b",
         "synced text, kept synced"},
        {lrclib_wire(2, "[00:01.00]<00:01.00>a <00:01.50>b"), "\"saved\"",
         "word|[00:01.00]<00:01.00>a <00:01.50>b", "word-timed text keeps the parser's kind"},
        {lrclib_wire(3, "   \n  ", "plain text"), "\"saved\"", "plain|plain text",
         "synced text of white space beside plain text"},
        {lrclib_wire(4, "[ti:Only tags]", "plain text"), "\"saved\"", "plain|plain text",
         "synced text that yields no lyrics beside plain text"},
        {lrclib_wire(5, "", "[00:03.00]tagged"), "\"saved\"", "synced|[00:03.00]tagged",
         "plain text with time tags is stored as synced"},
        {json{{"id", 6}, {"instrumental", true}}, "\"notFound\"", "none",
         "instrumental with no text"},
        {lrclib_wire(7, "", ""), "\"notFound\"", "none", "neither text"},
    };
    for (const auto& row : rows) {
        service().clear();
        // The title carries the record's id, so each row has its own cache key. With one title for
        // the whole table, the second row would be answered from the first one's cached record.
        const auto id = track("Song " + std::to_string(row.wire["id"].get<int>()));
        route("/api/get", json::array({ok_reply(row.wire)}));
        EXPECT_EQ(fetch(id), row.outcome) << row.reason;
        EXPECT_EQ(stored(id, "online"), row.stored) << row.reason;
    }
}

TEST_F(FetchOnlineLyrics, ANotFoundIsRememberedForFourteenDays) {
    const auto id = track("Unknown");
    route("/api/get", json::array({online_testing::loopback_reply(404, "{}"),
                                   ok_reply(lrclib_wire(1, "[00:01.00]x"))}));
    EXPECT_EQ(fetch(id), "\"notFound\"");
    // Day 13 is inside the 14 days and day 15 is past them. The lookup on day 13 must not renew
    // the entry, or it would still hold on day 15 and the second reply would stay unused.
    wall_clock().set(wall_clock().now_ms() + 13 * kDayMs);
    EXPECT_EQ(fetch(id), "\"notFound\"");
    EXPECT_EQ(hits("/api/get"), 1u) << "within 14 days nothing is sent";
    wall_clock().set(wall_clock().now_ms() + 2 * kDayMs);
    EXPECT_EQ(fetch(id), "\"saved\"") << "after 14 days it is asked again";
    EXPECT_EQ(hits("/api/get"), 2u);
}

TEST_F(FetchOnlineLyrics, AnAnswerWithIdZeroIsInvalidAndNeverCached) {
    const auto id = track("Zero");
    route("/api/get", json::array({ok_reply(lrclib_wire(0, "[00:01.00]x"))}));
    EXPECT_EQ(fetch(id), "ONLINE_RESPONSE_INVALID: the response could not be read");
    // An id of 0 makes the whole record invalid although its text could be parsed. Neither the
    // record nor a "not found" is cached, so the next call asks the service again.
    EXPECT_EQ(cache_keys(), std::vector<std::string>{});
    EXPECT_EQ(fetch(id), "ONLINE_RESPONSE_INVALID: the response could not be read");
    EXPECT_EQ(hits("/api/get"), 2u) << "asked again, since nothing was stored";
    EXPECT_EQ(stored(id, "online"), "none");
}

TEST_F(FetchOnlineLyrics, OnlineLyricsOffReadsAndSendsNothing) {
    const auto id = track("Song");
    route("/api/get", json::array({ok_reply(lrclib_wire(1, "[00:01.00]x"))}));
    const struct {
        bool master;
        bool lyrics;
        bool safe_mode;
        const char* reason;
    } cases[] = {
        {false, true, false, "the master switch off"},
        {true, false, false, "the lyrics switch off"},
        {true, true, true, "safe mode"},
    };
    for (const auto& c : cases) {
        set_online(c.master, c.lyrics, c.safe_mode);
        statements();
        EXPECT_EQ(fetch(id), "\"off\"") << c.reason;
        // This id gives TRACK_NOT_FOUND while lookups are on. Here it gives off, so the switches
        // are checked before the track is looked for.
        EXPECT_EQ(fetch(9'999), "\"off\"") << c.reason << ": even for an id without a track";
        EXPECT_EQ(statements(), std::vector<std::string>{}) << c.reason << ": no database read";
    }
    // The client is taken away and the switches are put back on, so off can now come only from the
    // absent client. The hit count below covers the whole test.
    use_client(nullptr);
    set_online(true, true, false);
    EXPECT_EQ(fetch(id), "\"off\"") << "no client was built";
    EXPECT_EQ(hits("/api/get"), 0u);
}

TEST_F(FetchOnlineLyrics, AnAnswerThatArrivesAfterTheUserChangedTheLyricsIsDropped) {
    struct Row {
        std::function<void(std::int64_t)> meanwhile;
        const char* reason;
    };
    const std::vector<Row> rows = {
        {[&](std::int64_t id) { store_row(id, "user", "plain", "my own"); },
         "the user saved own lyrics"},
        {[&](std::int64_t id) {
             // The command answers false because there is no online row to remove yet. It still
             // has to record the user's choice, since that is what makes the late answer be
             // dropped.
             EXPECT_EQ(outcome_of("lyrics_online_remove", {{"trackId", id}}), "false");
         },
         "the user said the online text was wrong"},
    };
    int n = 0;
    for (const auto& row : rows) {
        const std::string hold = "late" + std::to_string(++n);
        const auto id = track("Late " + std::to_string(n));
        const std::string path =
            "/api/get?artist_name=Artist&track_name=Late+" + std::to_string(n) + "&duration=215";
        auto held = ok_reply(lrclib_wire(1, "[00:01.00]late"));
        held["hold"] = hold;
        route(path, json::array({held}));
        auto pending = start("lyrics_online_fetch", {{"trackId", id}});
        // The change must come after the request has reached the service. If it came sooner, the
        // check before the request would already answer notNeeded, and the one made when the
        // answer arrives would not be tried.
        ASSERT_TRUE(wait_for_hits(path, 1)) << row.reason;
        row.meanwhile(id);
        release(hold);
        EXPECT_EQ(finish(pending), "\"notNeeded\"") << row.reason;
        EXPECT_EQ(stored(id, "online"), "none") << row.reason;
    }
}

TEST_F(FetchOnlineLyrics, AFifthLookupFailsAtOnceAndEveryPermitComesBack) {
    std::vector<Pending> held;
    std::vector<std::string> paths;
    for (int i = 0; i < 4; ++i) {
        const auto id = track("Held " + std::to_string(i));
        paths.push_back("/api/get?artist_name=Artist&track_name=Held+" + std::to_string(i) +
                        "&duration=215");
        // Two of the four end in failures: their permits must come back as well.
        auto reply = i < 2 ? ok_reply(lrclib_wire(1, "[00:01.00]x"))
                           : online_testing::loopback_reply(500, "");
        reply["hold"] = "permits";
        route(paths.back(), json::array({reply}));
        held.push_back(start("lyrics_online_fetch", {{"trackId", id}}));
    }
    // Four hits mean four lookups under way, each with a permit. Without this wait the fifth could
    // take a permit before one of them and be let through.
    for (const auto& path : paths) {
        ASSERT_TRUE(wait_for_hits(path, 1));
    }
    const auto fifth = track("Fifth");
    const std::string limited = "ONLINE_RATE_LIMITED: Too many online lookups at once";
    EXPECT_EQ(fetch(fifth), limited);
    // Search and apply draw on the same permits as the automatic fetch, so they are refused with
    // the same text.
    EXPECT_EQ(outcome_of("lyrics_online_search", {{"trackId", fifth}}), limited);
    EXPECT_EQ(outcome_of("lyrics_online_apply", {{"trackId", fifth}, {"lrclibId", 5}}), limited);
    release("permits");
    EXPECT_EQ(finish(held[0]), "\"saved\"");
    EXPECT_EQ(finish(held[1]), "\"saved\"");
    EXPECT_EQ(finish(held[2]), "ONLINE_REQUEST_FAILED: the service answered with status 500");
    EXPECT_EQ(finish(held[3]), "ONLINE_REQUEST_FAILED: the service answered with status 500");

    // The permits are kept in the vector because one that is dropped goes back. Holding four at
    // once shows that the failed lookups returned theirs too, and the refusal after the loop shows
    // that no extra permit was handed back.
    std::vector<online::LookupPermit> permits;
    for (int i = 0; i < 4; ++i) {
        auto permit = online::acquire_lookup_permit(context());
        ASSERT_TRUE(permit) << "permit " << i << " came back";
        permits.push_back(std::move(*permit));
    }
    EXPECT_FALSE(online::acquire_lookup_permit(context()));
}

TEST_F(FetchOnlineLyrics, EachFailureGivesItsCodeAndTextAndLeavesTheLyrics) {
    struct Row {
        json reply;  // the service's answer; null: the client reaches a closed port
        std::string outcome;
        const char* reason;
    };
    json redirect = online_testing::loopback_reply(302, "");
    // The pairs of name and value are spelled out with json::array, because nlohmann::json would
    // turn a plain braced list of such pairs into an object.
    redirect["headers"] = json::array({json::array({"Location", "https://example.com/x"})});
    json slow = ok_reply(lrclib_wire(1, "[00:01.00]x"));
    slow["delay_ms"] = 6'000;
    const std::vector<Row> rows = {
        // The lyrics service's address is compiled in and always allowed; a hop the redirect
        // policy refuses is the client's plain failure.
        {redirect, "ONLINE_REQUEST_FAILED: the request failed",
         "a redirect to a host off the list"},
        {nullptr, "ONLINE_OFFLINE: the service could not be reached", "a closed port"},
        {slow, "ONLINE_REQUEST_FAILED: the request timed out", "a time-out"},
        {online_testing::loopback_reply(500, ""),
         "ONLINE_REQUEST_FAILED: the service answered with status 500", "an error status"},
        {online_testing::loopback_reply(429, ""),
         "ONLINE_RATE_LIMITED: the service asked Zuno to slow down", "told to slow down"},
        {json{{"status", 200}, {"body_size", 1'048'577}, {"headers", json::array()}},
         "ONLINE_RESPONSE_TOO_LARGE: the response is larger than 1048576 bytes",
         "one byte over 1 MiB"},
        {online_testing::loopback_reply(200, "{\"id\":"),
         "ONLINE_RESPONSE_INVALID: the response could not be read", "an unreadable answer"},
    };
    int n = 0;
    for (const auto& row : rows) {
        service().clear();
        const auto id = track("Fail " + std::to_string(++n));
        // Plain sidecar words do not stop the lookup, so the failure is really reached, and they
        // give the comparison of the rows something that could be lost.
        store_row(id, "sidecar", "plain", "kept words");
        const auto before = all_rows();
        if (row.reply.is_null()) {
            use_client(fresh_client(closed_port()));
        } else {
            // A new client for each row keeps one row's failure, such as the 429, from reaching
            // the next row through the client.
            use_client(fresh_client());
            route("/api/get", json::array({row.reply}));
        }
        EXPECT_EQ(fetch(id), row.outcome) << row.reason;
        EXPECT_EQ(all_rows(), before) << row.reason << ": the lyrics are untouched";
    }
}

}  // namespace
}  // namespace zuno::core::lyrics_online
