// lyrics_save_user, lyrics_set_offset and lyrics_delete_user through the headless host over a
// real library.db: what is stored for the editor's rows and what is refused, the corrections
// of each source, the deletes, the order of the checks and the store's failures.
#include <gtest/gtest.h>

#include "lyrics/lyrics_library.hpp"
#include "zuno/testing/sql_failures.hpp"

namespace zuno::core::lyrics {
namespace {

using nlohmann::json;

// Drives the commands by name with JSON arguments. The builders make the rows the editor would
// send, and save and offset flatten an outcome to one comparable value.
class LyricsEdit : public testing::LyricsLibrary {
  protected:
    // Rows without a startMs key, which the command treats as untimed.
    static json plain(const std::vector<std::string>& texts) {
        json lines = json::array();
        for (const auto& t : texts) {
            lines.push_back({{"text", t}});
        }
        return lines;
    }
    // The start is a json value rather than an integer type, so a test can pass numbers beyond the
    // accepted range, such as 4,294,967,295.
    static json timed(const std::vector<std::pair<json, std::string>>& rows) {
        json lines = json::array();
        for (const auto& [start, text] : rows) {
            lines.push_back({{"startMs", start}, {"text", text}});
        }
        return lines;
    }
    // "stored", or the refusal's message.
    json save(std::int64_t id, const json& lines) {
        // A rejected call carries its error as JSON text, from which only the message is kept;
        // tests that need the code or the severity use refusal instead.
        auto outcome = call("lyrics_save_user", json{{"trackId", id}, {"lines", lines}});
        return outcome.resolved() ? json("stored") : json::parse(outcome.json)["message"];
    }
    // The value stays json so that it reaches the command exactly as the test wrote it.
    json offset(std::int64_t id, const std::string& source, json value) {
        auto outcome = call("lyrics_set_offset",
                            json{{"trackId", id}, {"source", source}, {"offsetMs", value}});
        return outcome.resolved() ? json("stored") : json::parse(outcome.json)["message"];
    }
};

// All cases save to the same track, so an accepted save replaces the text of the one before it. A
// refused case checks only the message.
TEST_F(LyricsEdit, WhatTheEditorsRowsAreStoredAs) {
    const auto id = track();
    // Meets two limits at once: it is as long as a sent row may be, and after trimming it is far
    // below the 2,000 bytes allowed for a normalised row. Many of them can then reach the limit on
    // the total without breaking either row limit.
    const std::string big_row = "a" + std::string(7'999, ' ');  // 8,000 bytes sent, "a" kept
    struct Row {
        json lines;
        std::string stored;  // "kind|content", or the refusal's message
        const char* reason;
    };
    // Starts are cut, not rounded to nearest: 12,345 ms is 12.345 s and becomes 12.34. The latest
    // start is 999 * 60,000 + 59,990 = 59,999,990 ms, written 999:59.99, and one millisecond more
    // is refused although it would be cut to the same tag. In the escaped case the C++ literal
    // holds a backslash and the letter n, not a line break.
    const std::vector<Row> rows = {
        {plain({"", "A", "", "", "B", ""}), "plain|A\n\nB",
         "blank rows at the ends go, a run of them becomes one"},
        {plain({"Hello\r\n  world "}), "plain|Hello world", "line breaks inside a row are spaces"},
        {plain({"[Chorus]", "la"}), "plain|[Chorus]\nla", "a bracketed word is no tag"},
        {plain({"[ar:name]", "x"}), "Invalid argument: a line looks like a lyrics tag",
         "a meta tag would disappear"},
        {plain({"[00:01.00]x"}), "Invalid argument: a line looks like a lyrics tag",
         "a time tag would make the text synced"},
        {plain({"a\\nb"}), "Invalid argument: a line looks like a lyrics tag",
         "an escaped line break would read back as two lines"},
        {plain({"a\tb"}), "Invalid argument: a line looks like a lyrics tag",
         "a tab would read back as a space"},
        {timed({{12'345, "x"}}), "synced|[00:12.34]x\n", "a start rounded down to hundredths"},
        {timed({{59'999'990, "last"}}), "synced|[999:59.99]last\n", "the latest start"},
        {timed({{59'999'991, "late"}}), "Invalid argument: lyrics are too large", "past 999:59.99"},
        {timed({{5'000, "c"}, {1'000, "a"}, {1'000, "b"}}),
         "synced|[00:01.00]a\n[00:01.00]b\n[00:05.00]c\n", "by start, equal starts in order"},
        {timed({{1'000, ""}, {2'000, "x"}}), "synced|[00:01.00]\n[00:02.00]x\n",
         "an empty timed row stays"},
        {timed({{1'000, "<00:01.00>word"}}), "Invalid argument: a line looks like a lyrics tag",
         "a word tag would make the text word-timed"},
        {timed({{1'000, "[00:02.00]x"}}), "Invalid argument: a line looks like a lyrics tag",
         "a second time tag would make two lines"},
        {json::array({{{"startMs", 1'000}, {"text", "a"}}, {{"text", "b"}}}),
         "Invalid argument: lyrics are partly synced", "some rows timed, some not"},
        {json::array({{{"startMs", nullptr}, {"text", "a"}}, {{"text", "b"}, {"other", 1}}}),
         "plain|a\nb", "a null start is none; other keys are ignored"},
        {json::array(), "Invalid argument: lyrics are empty", "no rows"},
        {plain({" ", "\r\n", ""}), "Invalid argument: lyrics are empty", "only blank rows"},
        {plain(std::vector<std::string>(20'000, "x")),
         "plain|" +
             [] {
                 // The expected text joins the rows with line breaks and has none at the end,
                 // unlike timed text, where each line ends with one.
                 std::string s = "x";
                 for (int i = 1; i < 20'000; ++i) {
                     s += "\nx";
                 }
                 return s;
             }(),
         "20,000 rows"},
        {plain(std::vector<std::string>(20'001, "x")), "Invalid argument: lyrics are too large",
         "20,001 rows"},
        {plain({std::string(8'001, 'a')}), "Invalid argument: lyrics are too large",
         "a row of 8,001 bytes"},
        {plain({std::string(2'000, 'a')}), "plain|" + std::string(2'000, 'a'),
         "a normalised row of 2,000 bytes"},
        {plain({std::string(2'001, 'a')}), "Invalid argument: lyrics are too large",
         "a normalised row of 2,001 bytes"},
        {[&] {
             // 524 rows of 8,000 bytes are 4,192,000, and 2,304 spaces bring the sum to 4,194,304,
             // exactly 4 MiB. The size is counted on the text as sent, before trimming.
             auto lines = plain(std::vector<std::string>(524, big_row));
             lines.push_back({{"text", std::string(2'304, ' ')}});
             return lines;
         }(),
         "plain|" +
             [] {
                 // 524 lines, not 525: the row of spaces that fills up the total is blank and at
                 // the end, so it is dropped.
                 std::string s = "a";
                 for (int i = 1; i < 524; ++i) {
                     s += "\na";
                 }
                 return s;
             }(),
         "4,194,304 bytes sent in all"},
        {[&] {
             // One more space gives 4,194,305 bytes. The text left after trimming would be the
             // same short one, so only the size as sent can cause the refusal.
             auto lines = plain(std::vector<std::string>(524, big_row));
             lines.push_back({{"text", std::string(2'305, ' ')}});
             return lines;
         }(),
         "Invalid argument: lyrics are too large", "4,194,305 bytes sent in all"},
    };
    for (const auto& r : rows) {
        const auto got = save(id, r.lines);
        // The expected text itself selects the check: a refusal message is compared with the
        // answer, anything else with the stored row.
        if (r.stored.starts_with("Invalid argument")) {
            EXPECT_EQ(got, r.stored) << r.reason;
        } else {
            EXPECT_EQ(got, "stored") << r.reason;
            const auto row = stored(id, "user");
            // The stored row reads "kind|content|offset". Cutting at the last bar removes the
            // offset and leaves any bar inside the content alone.
            EXPECT_EQ(row.substr(0, row.rfind('|')), r.stored) << r.reason;
        }
    }
}

TEST_F(LyricsEdit, TheDecodingRefusesBadRows) {
    const auto id = track();
    // These fail while the arguments are decoded, before the command judges them: a negative
    // start, a fraction, 2^32, which is one past an unsigned 32-bit value, a missing text, and a
    // string in place of the array.
    const std::vector<json> bad = {
        json::array({{{"startMs", -1}, {"text", "a"}}}),
        json::array({{{"startMs", 1.5}, {"text", "a"}}}),
        json::array({{{"startMs", 4'294'967'296}, {"text", "a"}}}),
        json::array({{{"startMs", 1}}}),
        json("a text"),
    };
    for (const auto& lines : bad) {
        EXPECT_TRUE(
            refused_by_decoding("lyrics_save_user", json{{"trackId", id}, {"lines", lines}}))
            << lines.dump();
    }
    // 2^32 - 1 is the other side of that border: it decodes, then fails the command's own limit of
    // 59,999,990 ms, so the answer is a normal refusal message.
    EXPECT_EQ(save(id, timed({{4'294'967'295u, "a"}})), "Invalid argument: lyrics are too large")
        << "the largest start decodes and is judged";
    EXPECT_EQ(stored(id, "user"), "none");
}

TEST_F(LyricsEdit, TheRowsAreJudgedBeforeTheTrack) {
    // Each case breaks a later check too, or would reach one, so the answer shows which check runs
    // first: the id, then the rows, then the track's existence. Id 0 comes with empty rows and is
    // still refused for the id.
    const struct {
        std::int64_t id;
        json lines;
        std::string code;
        std::string message;
        const char* reason;
    } cases[] = {
        {0, json::array(), "IPC_INVALID_ARGUMENT", "Invalid argument: track id",
         "the id first, whatever the rows"},
        {4'000, json::array(), "IPC_INVALID_ARGUMENT", "Invalid argument: lyrics are empty",
         "rows that cannot be stored, for a track that does not exist"},
        {4'000, plain({"fine"}), "TRACK_NOT_FOUND", "This track no longer exists",
         "acceptable rows for a track that does not exist"},
    };
    for (const auto& c : cases) {
        const auto refused =
            refusal("lyrics_save_user", json{{"trackId", c.id}, {"lines", c.lines}});
        EXPECT_EQ(refused["code"], c.code) << c.reason;
        EXPECT_EQ(refused["message"], c.message) << c.reason;
    }
    // Looks at the whole table, since a refused save must not leave a row for any track.
    EXPECT_TRUE(all_rows().empty());
}

TEST_F(LyricsEdit, CorrectionsBelongToOneSourceAndSurviveANewText) {
    const auto id = track();
    // Seeds two sources with different corrections, so that a write to the sidecar can be told
    // from one that reaches the online row as well.
    store_row(id, "sidecar", "synced", "[00:01.00]file", 0);
    store_row(id, "online", "plain", "net", 77);
    struct Step {
        std::int64_t track;
        std::string source;
        json value;
        std::string answer;
        const char* reason;
    };
    // The steps run in order on one track and build on each other. The last accepted value is
    // -30,000, and the refused ones after it must leave it in place. A missing track and a missing
    // row give the same message, because the correction needs an existing row of that source.
    const std::vector<Step> steps = {
        {id, "user", 100, "Invalid argument: lyrics source", "no user text"},
        {id, "sidecar", 30'000, "stored", "the largest correction"},
        {id, "sidecar", -30'000, "stored", "the smallest"},
        {id, "sidecar", -30'000, "stored", "the value it holds counts as a change"},
        {id, "sidecar", 30'001, "Invalid argument: lyrics offset", "past the range"},
        {id, "sidecar", -30'001, "Invalid argument: lyrics offset", "below the range"},
        {0, "sidecar", 50'000, "Invalid argument: track id", "the id is judged first"},
        {9'999, "sidecar", 10, "Invalid argument: lyrics source", "a track that does not exist"},
    };
    for (const auto& s : steps) {
        EXPECT_EQ(offset(s.track, s.source, s.value), s.answer) << s.reason;
    }
    EXPECT_EQ(stored(id, "sidecar"), "synced|[00:01.00]file|-30000");
    EXPECT_EQ(stored(id, "online"), "plain|net|77") << "another source's correction stays";
    EXPECT_EQ(stored(id, "user"), "none");
    // Refused by type rather than by range: 2,147,483,648 is one past a signed 32-bit value,
    // source names are case-sensitive and limited to known ones, and the source is required. A
    // value like 30,001 decodes and is refused by the command instead.
    for (const json& args :
         {json{{"trackId", id}, {"source", "sidecar"}, {"offsetMs", 2'147'483'648LL}},
          json{{"trackId", id}, {"source", "User"}, {"offsetMs", 1}},
          json{{"trackId", id}, {"source", "scan"}, {"offsetMs", 1}},
          json{{"trackId", id}, {"offsetMs", 1}}}) {
        EXPECT_TRUE(refused_by_decoding("lyrics_set_offset", args)) << args.dump();
    }

    // ASSERTs, because each step needs the one before: the correction can only be set once a user
    // text exists, and the second save must find it there.
    ASSERT_EQ(save(id, plain({"mine"})), "stored");
    ASSERT_EQ(offset(id, "user", 500), "stored");
    ASSERT_EQ(save(id, timed({{1'000, "new"}})), "stored");
    // The save replaced kind and content, from plain to synced, but left the correction of the
    // existing row.
    EXPECT_EQ(stored(id, "user"), "synced|[00:01.00]new\n|500") << "a new save keeps 500";
    // The correction lives in the deleted row, so the next save creates a fresh one with 0.
    EXPECT_EQ(answer("lyrics_delete_user", json{{"trackId", id}}), true);
    ASSERT_EQ(save(id, plain({"again"})), "stored");
    EXPECT_EQ(stored(id, "user"), "plain|again|0") << "after a delete the correction starts at 0";
    EXPECT_EQ(stored(id, "sidecar"), "synced|[00:01.00]file|-30000") << "saves touch no other";
    EXPECT_TRUE(host().events().empty()) << "no lyrics command emits an event";
}

TEST_F(LyricsEdit, DeletingTheUsersText) {
    const auto id = track();
    store_row(id, "user", "plain", "mine");
    store_row(id, "online", "synced", "[00:01.00]net");
    // A second track without a user text shows that a delete touches neither another source nor
    // another track.
    const auto other = track("other");
    store_row(other, "sidecar", "plain", "file");
    // The answer tells whether a row was removed; having nothing to remove is a normal result, not
    // an error.
    EXPECT_EQ(answer("lyrics_delete_user", json{{"trackId", other}}), false)
        << "no user text: false, the sidecar stays";
    EXPECT_EQ(answer("lyrics_delete_user", json{{"trackId", 9'999}}), false)
        << "a track that does not exist: false, not TRACK_NOT_FOUND";
    EXPECT_EQ(answer("lyrics_delete_user", json{{"trackId", id}}), true);
    EXPECT_EQ(answer("lyrics_delete_user", json{{"trackId", id}}), false) << "twice";
    // The full table after all the deletes: only the user row is gone, and both other texts are
    // unchanged.
    EXPECT_EQ(all_rows(),
              (std::vector<std::string>{std::to_string(id) + "|online|synced|[00:01.00]net|0",
                                        std::to_string(other) + "|sidecar|plain|file|0"}));
    // With the user's text gone, the ranking falls to the online row, the only one left for this
    // track.
    EXPECT_EQ(answer("lyrics_get", json{{"trackId", id}})["source"], "online")
        << "the best remaining text shows";
    // An invalid id is still refused, unlike a valid id that no track has.
    EXPECT_EQ(refusal("lyrics_delete_user", json{{"trackId", -1}})["message"],
              "Invalid argument: track id");
}

TEST_F(LyricsEdit, StoreFailuresChangeNothing) {
    const auto id = track();
    // The existing user row matters: because of it the save's upsert takes the UPDATE path that
    // the first case blocks, and the other two commands have a row to work on.
    store_row(id, "user", "plain", "mine", 5);
    const auto before = all_rows();
    const struct {
        std::string event;
        std::string command;
        json args;
        const char* reason;
    } cases[] = {
        {"UPDATE", "lyrics_save_user", json{{"trackId", id}, {"lines", plain({"new"})}},
         "the save's upsert"},
        {"UPDATE", "lyrics_set_offset", json{{"trackId", id}, {"source", "user"}, {"offsetMs", 9}},
         "the correction"},
        {"DELETE", "lyrics_delete_user", json{{"trackId", id}}, "the delete"},
    };
    for (const auto& c : cases) {
        // Blocks one kind of write on the lyrics table for the length of a single case; it is
        // lifted below so that the next case meets only its own failure.
        zuno::testing::fail_writes(sql(), "lyrics", c.event);
        const auto refused = refusal(c.command, c.args);
        EXPECT_EQ(refused["code"], "DB_SAVE_TRACK_FAILED") << c.reason;
        EXPECT_EQ(refused["severity"], "high") << c.reason;
        EXPECT_EQ(refused["message"], "database operation failed (DB_SAVE_TRACK_FAILED)")
            << c.reason;
        zuno::testing::stop_failing_writes(sql(), "lyrics", c.event);
        // Compared with the snapshot taken before the loop, so a partial write from any earlier
        // case would show here too.
        EXPECT_EQ(all_rows(), before) << c.reason;
    }
    // Makes reading the track's title fail, so the save stops at its lookup of the track, with a
    // different code from that of a failed write.
    zuno::testing::fail_reads(sql(), "tracks", "title");
    EXPECT_EQ(refusal("lyrics_save_user", json{{"trackId", id}, {"lines", plain({"x"})}})["code"],
              "DB_FIND_TRACK_BY_ID_FAILED")
        << "the track lookup's failure";
    // The view holds the name tracks while reads are made to fail, so it has to go before the real
    // table can take its name back.
    sql().exec("DROP VIEW tracks");
    sql().exec("ALTER TABLE tracks_hidden RENAME TO tracks");
    EXPECT_EQ(all_rows(), before);
}

}  // namespace
}  // namespace zuno::core::lyrics
