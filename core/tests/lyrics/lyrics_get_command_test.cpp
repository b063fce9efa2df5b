// lyrics_get through the headless host over a real library.db: the chosen text parsed with its
// correction beside it, the alternatives by their stored kinds, the checks before any read, and
// the read failures.
#include <gtest/gtest.h>

#include <algorithm>

#include "lyrics/lyrics_library.hpp"
#include "zuno/testing/sql_failures.hpp"

namespace zuno::core::lyrics {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// Rows are written straight into `lyrics`, lyrics_get is called through the host, and its answer
// is compared as JSON. The tests cover which stored text is chosen, how it is parsed, what is
// listed beside it and which calls are refused. `get` sends the call and fails the test if it is
// refused, while `alternatives` reduces the list in the answer to short strings that a table can
// hold. Calls meant to fail go through the refusal helpers of the base class. Tables that store
// lyrics give each case its own track, so rows of one case cannot affect another.
class LyricsGet : public testing::LyricsLibrary {
  protected:
    json get(std::int64_t id, json source = nullptr) {
        json args{{"trackId", id}};
        // A null source is left out of the arguments altogether, so these calls cover the absent
        // key. An explicit null is sent separately at the end of ChecksComeFirst.
        if (!source.is_null()) {
            args["source"] = source;
        }
        return answer("lyrics_get", args);
    }
    // Turns each entry into "source:kind", such as "online:synced", and keeps the order of the
    // answer, so a comparison checks the ranking as well as the content.
    static json alternatives(const json& answer) {
        json out = json::array();
        for (const auto& a : answer["alternatives"]) {
            out.push_back(a["source"].get<std::string>() + ":" + a["kind"].get<std::string>());
        }
        return out;
    }
};

TEST_F(LyricsGet, TheWholeAnswerOfAWordTimedText) {
    const auto id = track();
    // The closing <00:02.00> has no word after it and gives the line its end of 2000 ms. The row's
    // -120 must appear only as the answer's own offset: the line still starts at 1000.
    store_row(id, "sidecar", "word",
              "[ti:Song]\n[00:01.00]<00:01.00>Hello <00:01.50>world<00:02.00>", -120);
    store_row(id, "online", "plain", "plain words");
    const auto outcome = call("lyrics_get", json{{"trackId", id}});
    ASSERT_TRUE(outcome.resolved()) << outcome.json;
    // ordered_json keeps keys in the order they were written and compares them in that order, so
    // swapped keys would fail here. With plain json they would pass.
    const auto expected = ordered_json::parse(R"({
        "lyrics": {"kind": "word",
                   "lines": [{"startMs": 1000, "endMs": 2000, "text": "Hello world",
                              "words": [{"startMs": 1000, "text": "Hello "},
                                        {"startMs": 1500, "text": "world"}]}],
                   "meta": {"offsetMs": 0, "title": "Song"}},
        "source": "sidecar",
        "offsetMs": -120,
        "alternatives": [{"source": "sidecar", "kind": "word"}, {"source": "online", "kind": "plain"}]
    })");
    EXPECT_EQ(ordered_json::parse(outcome.json), expected)
        << "keys in their order, times as stored";
}

TEST_F(LyricsGet, TheChoiceAndWhatIsParsed) {
    struct Row {
        std::vector<std::array<std::string, 3>> rows;  // source, kind, content
        json source;
        std::string shown_source;
        std::string shown_kind;
        // A braced list of plain strings becomes a JSON array, so the expected order counts in the
        // comparison.
        json alternatives;
        const char* reason;
    };
    // In the second case the sidecar is stored first but the online text is listed first, so the
    // order comes from ranking and not from insertion. In the last case the row is labelled
    // "plain", yet its time tags are parsed and the answer says "synced".
    const std::vector<Row> rows = {
        {{}, nullptr, "null", "none", json::array(), "no stored lyrics"},
        {{{"sidecar", "plain", "words"}, {"online", "synced", "[00:01.00]a"}},
         nullptr,
         "online",
         "synced",
         {"online:synced", "sidecar:plain"},
         "a timed online text before a plain sidecar"},
        {{{"user", "plain", "mine"}, {"sidecar", "word", "[00:01.00]<00:01.00>a"}},
         nullptr,
         "user",
         "plain",
         {"user:plain", "sidecar:word"},
         "the user's plain text before a word-timed sidecar"},
        {{{"user", "plain", "mine"}, {"embedded", "plain", "tags"}},
         "embedded",
         "embedded",
         "plain",
         {"embedded:plain", "user:plain"},
         "a requested source goes first"},
        {{{"user", "plain", "mine"}, {"embedded", "plain", "tags"}},
         "online",
         "user",
         "plain",
         {"user:plain", "embedded:plain"},
         "a requested source without a row changes nothing"},
        {{{"embedded", "plain", "[ti:Only]\n[ar:Meta]"}},
         nullptr,
         "embedded",
         "none",
         {"embedded:plain"},
         "a text that parses to nothing still names its row"},
        {{{"sidecar", "plain", "[00:02.00]late\n[00:01.00]early"}},
         nullptr,
         "sidecar",
         "synced",
         {"sidecar:plain"},
         "the whole text is parsed whatever its stored kind"},
    };
    for (const auto& r : rows) {
        const auto id = track(r.reason);
        for (const auto& [source, kind, content] : r.rows) {
            store_row(id, source, kind, content);
        }
        const auto got = get(id, r.source);
        EXPECT_EQ(got["source"].is_null() ? "null" : got["source"].get<std::string>(),
                  r.shown_source)
            << r.reason;
        EXPECT_EQ(got["lyrics"]["kind"], r.shown_kind) << r.reason;
        EXPECT_EQ(alternatives(got), r.alternatives) << r.reason;
    }
}

TEST_F(LyricsGet, AnOffsetTravelsBesideTheTextAndUnknownRowsAreLeftOut) {
    const auto id = track();
    // The text's own offset of 500 is applied by the parser: 1000 - 500 gives a start of 500. The
    // row's 250 is only reported. Had it been applied too, the start would not be 500.
    store_row(id, "embedded", "synced", "[offset:500]\n[00:01.00]a", 250);
    store_row(id, "user", "plain", "mine", 40);
    // Names the table's checks refuse, as an older or damaged database may hold them.
    sql().exec("PRAGMA ignore_check_constraints = ON");
    // One row has an unknown source with a valid kind, the other a valid source with an unknown
    // kind, so each check is exercised alone.
    store_row(id, "scan", "synced", "[00:01.00]old");
    store_row(id, "sidecar", "karaoke", "[00:01.00]odd");
    // Switched back so that the table's checks hold again for whatever is written later on this
    // connection.
    sql().exec("PRAGMA ignore_check_constraints = OFF");

    const auto embedded = get(id, "embedded");
    EXPECT_EQ(embedded["offsetMs"], 250) << "the row's own correction";
    EXPECT_EQ(embedded["lyrics"]["lines"][0]["startMs"], 500) << "only the text's own offset";
    EXPECT_EQ(embedded["lyrics"]["meta"]["offsetMs"], 500);
    EXPECT_EQ(alternatives(embedded), json({"embedded:synced", "user:plain"}))
        << "a row of an unknown source or kind is neither chosen nor listed";
    // With no source requested the user's row wins, so the offset changes to 40 together with the
    // chosen text.
    EXPECT_EQ(get(id)["offsetMs"], 40);
}

TEST_F(LyricsGet, ChecksComeFirst) {
    const struct {
        json args;
        std::string code;
        std::string message;
        // Whether the call may touch the database: a bad id must be refused without a single
        // statement, while an unknown id can only be found out by a query.
        bool reads;
        const char* reason;
    } cases[] = {
        {{{"trackId", 0}}, "IPC_INVALID_ARGUMENT", "Invalid argument: track id", false, "zero"},
        {{{"trackId", -3}, {"source", "user"}},
         "IPC_INVALID_ARGUMENT",
         "Invalid argument: track id",
         false,
         "negative"},
        {{{"trackId", 999}},
         "TRACK_NOT_FOUND",
         "This track no longer exists",
         true,
         "no such track"},
    };
    for (const auto& c : cases) {
        // The result is dropped on purpose: this call clears what was recorded so far, so that the
        // check below sees only the statements of the refused command.
        statements();
        const auto refused = refusal("lyrics_get", c.args);
        EXPECT_EQ(refused["code"], c.code) << c.reason;
        EXPECT_EQ(refused["message"], c.message) << c.reason;
        EXPECT_EQ(refused["severity"], "warning") << c.reason;
        EXPECT_EQ(statements().empty(), !c.reads) << c.reason;
    }
    const auto id = track();
    // The track's row still exists here. A set missing_since alone is enough for the same refusal
    // as a deleted track.
    sql().exec("UPDATE tracks SET missing_since = 5 WHERE id = " + std::to_string(id));
    EXPECT_EQ(refusal("lyrics_get", json{{"trackId", id}})["code"], "TRACK_NOT_FOUND")
        << "a missing file";
    // The three values are a known name in the wrong case, an unknown name and a value of the
    // wrong type. Source names are therefore matched exactly, and none of these falls back to the
    // best text.
    for (const json& source : {json("User"), json("scan"), json(3)}) {
        EXPECT_TRUE(refused_by_decoding("lyrics_get", json{{"trackId", id}, {"source", source}}))
            << source.dump();
    }
    const auto bare = track("bare");
    EXPECT_EQ(answer("lyrics_get", json{{"trackId", bare}, {"source", nullptr}}),
              json::parse(R"({"lyrics": {"kind": "none", "lines": [], "meta": {"offsetMs": 0}},
                              "source": null, "offsetMs": 0, "alternatives": []})"))
        << "a null source is none";
}

TEST_F(LyricsGet, ReadFailuresAreTheTrackLookupsCode) {
    const auto id = track();
    store_row(id, "user", "plain", "mine");
    const auto before = all_rows();
    for (const std::string table : {"tracks", "lyrics"}) {
        // The failure is set on a column of the table in question, so the first round breaks the
        // track lookup and the second the read of the texts. Both must come back under the same
        // code.
        zuno::testing::fail_reads(sql(), table, table == "tracks" ? "title" : "content");
        const auto refused = refusal("lyrics_get", json{{"trackId", id}});
        EXPECT_EQ(refused["code"], "DB_FIND_TRACK_BY_ID_FAILED") << table;
        EXPECT_EQ(refused["severity"], "high") << table;
        EXPECT_EQ(refused["message"], "database operation failed (DB_FIND_TRACK_BY_ID_FAILED)")
            << table;
        // Undoes the failure: the real table was set aside under the _hidden name with a view in
        // its place. The view has to go first, because the rename needs the name it occupies.
        sql().exec("DROP VIEW " + table);
        sql().exec("ALTER TABLE " + table + "_hidden RENAME TO " + table);
    }
    // Shows that the rows came back with the renamed table and that the failed reads changed
    // nothing.
    EXPECT_EQ(all_rows(), before);
}

}  // namespace
}  // namespace zuno::core::lyrics
