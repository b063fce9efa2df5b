// The online lyrics commands without an online client, through the headless host over a real
// library.db: their argument checks in order, the answers of the switch step (fetch "off",
// search and pick ONLINE_DISABLED), "Wrong lyrics" with its opt-out, and the rule that decides
// whether a track is left out of automatic lookups.
#include <gtest/gtest.h>

#include "lyrics/lyrics_library.hpp"
#include "zuno/core/lyrics_online/lyrics_online_skip.hpp"
#include "zuno/domain/lyrics_online.hpp"
#include "zuno/testing/sql_failures.hpp"

namespace zuno::core::lyrics {
namespace {

using nlohmann::json;

// Both helpers go straight to the lyrics_online_skip table with SQL, so a test can plant an
// opt-out without the remove command, and can check what that command wrote without relying on the
// lookup rule.
class LyricsOnline : public testing::LyricsLibrary {
  protected:
    // Plants the opt-out alone: no lyrics row is touched, unlike the remove command, which also
    // drops the online text.
    void opt_out(std::int64_t id, std::int64_t at) {
        sql().exec("INSERT INTO lyrics_online_skip (track_id, set_at) VALUES (" +
                   std::to_string(id) + ", " + std::to_string(at) + ")");
    }
    // The opt-out's time, or "none".
    std::string opt_out_of(std::int64_t id) {
        const auto rows = sql().rows("SELECT set_at FROM lyrics_online_skip WHERE track_id = " +
                                     std::to_string(id));
        // The time comes back as text, so callers compare it with strings such as "42"; an id that
        // names no track gives "none" too.
        return rows.empty() ? "none" : rows.front();
    }
    bool skipped(std::int64_t id) {
        auto answer = lyrics_online::is_lyrics_online_skipped(catalog().store, id);
        EXPECT_TRUE(answer) << answer.error().message();
        // A failed lookup is recorded by the EXPECT above and then reads as false. The && keeps
        // the failed answer from being dereferenced.
        return answer && *answer;
    }
};

TEST_F(LyricsOnline, LyricsThatCountLeaveATrackOutOfLookups) {
    struct Row {
        std::string source;
        std::string kind;
        bool counts;
    };
    // Four sources times three kinds. Plain text counts from "user" and "online" but not from
    // "sidecar" or "embedded"; timed text counts from each of the four.
    const std::vector<Row> rows = {
        {"user", "plain", true},      {"user", "synced", true},     {"user", "word", true},
        {"sidecar", "plain", false},  {"sidecar", "synced", true},  {"sidecar", "word", true},
        {"embedded", "plain", false}, {"embedded", "synced", true}, {"embedded", "word", true},
        {"online", "plain", true},    {"online", "synced", true},   {"online", "word", true},
    };
    for (const auto& row : rows) {
        // A new track for each row, so that one lyrics row alone decides the result. On a shared
        // track the first counting row would make the later ones true as well.
        const auto id = track();
        store_row(id, row.source, row.kind, "[00:01.00]x");
        EXPECT_EQ(skipped(id), row.counts) << row.source << " " << row.kind;
    }
    // Rows are judged one by one: two that do not count stay "not skipped" together, and adding a
    // third that counts turns the same track over.
    const auto both_plain = track();
    store_row(both_plain, "sidecar", "plain", "a");
    store_row(both_plain, "embedded", "plain", "b");
    EXPECT_FALSE(skipped(both_plain)) << "only plain file texts: still looked up";
    store_row(both_plain, "online", "plain", "c");
    EXPECT_TRUE(skipped(both_plain)) << "one row that counts is enough";

    // This track has no lyrics row, so the true result can come only from the opt-out.
    const auto opted_out = track();
    opt_out(opted_out, 5);
    EXPECT_TRUE(skipped(opted_out)) << "the opt-out alone";
    EXPECT_FALSE(skipped(track())) << "no rows, no opt-out";
    EXPECT_FALSE(skipped(9'999)) << "an id that names no track";

    const auto unknown = track();
    // The table's check constraint refuses a source such as "scan", so it is lifted for this one
    // insert and put back at once. The kind is "synced" because that counts for each known source:
    // the false below is then due to the source alone.
    sql().exec("PRAGMA ignore_check_constraints = ON");
    store_row(unknown, "scan", "synced", "x");
    sql().exec("PRAGMA ignore_check_constraints = OFF");
    EXPECT_FALSE(skipped(unknown)) << "a row of an unknown source does not count";
}

TEST_F(LyricsOnline, AFailingReadIsTheLookupsFailure) {
    const auto id = track();
    // Set after the track is made, so that the fault meets the lookup and not the set-up.
    zuno::testing::fail_reads(sql(), "lyrics_online_skip", "track_id");
    auto answer = lyrics_online::is_lyrics_online_skipped(catalog().store, id);
    // An ASSERT, because error() may be read only when the answer holds no value.
    ASSERT_FALSE(answer);
    EXPECT_EQ(answer.error().code(), "DB_FIND_TRACK_BY_ID_FAILED");
    EXPECT_EQ(answer.error().severity(), domain::Severity::High);
}

TEST_F(LyricsOnline, TheChecksComeInOrderThenOnlineLyricsAreOff) {
    const auto id = track();
    // This holds 1,000 letters, well over the limit of 500. The search row that uses it breaks two
    // rules at once, the id and the title, and its expected answer shows that the id is checked
    // first.
    const std::string title_500(1'000, 'x');
    // Each letter takes two bytes in UTF-8, so 500 of them are 1,000 bytes. That this title passes
    // and one letter more fails shows that the limit counts letters and not bytes.
    std::string two_byte_500;
    for (int i = 0; i < 500; ++i) {
        two_byte_500 += "é";
    }
    struct Row {
        std::string command;
        json args;
        std::string answer;  // the answer, or "code: message"
        const char* reason;
    };
    // Rows with two bad arguments pin the order of the checks. Rows with track 9'999 pin that the
    // "off" answer comes before the track is looked up, since otherwise a missing track would be
    // reported.
    const std::vector<Row> rows = {
        {"lyrics_online_fetch", json{{"trackId", 0}},
         "IPC_INVALID_ARGUMENT: Invalid argument: track id", "fetch: the id"},
        {"lyrics_online_fetch", json{{"trackId", id}}, "\"off\"", "fetch: no online client"},
        {"lyrics_online_fetch", json{{"trackId", 9'999}}, "\"off\"",
         "fetch: off even for an id that names no track"},
        {"lyrics_online_search", json{{"trackId", -1}, {"title", title_500}},
         "IPC_INVALID_ARGUMENT: Invalid argument: track id", "search: the id first"},
        {"lyrics_online_search", json{{"trackId", id}, {"title", two_byte_500}},
         "ONLINE_DISABLED: online features are switched off", "search: 500 two-byte letters pass"},
        {"lyrics_online_search", json{{"trackId", id}, {"title", two_byte_500 + "é"}},
         "IPC_INVALID_ARGUMENT: Invalid argument: title is too long", "search: 501 fail"},
        {"lyrics_online_search",
         json{{"trackId", id}, {"title", two_byte_500 + "é"}, {"artist", two_byte_500 + "é"}},
         "IPC_INVALID_ARGUMENT: Invalid argument: title is too long",
         "search: the title before the artist"},
        {"lyrics_online_search", json{{"trackId", id}, {"artist", two_byte_500 + "é"}},
         "IPC_INVALID_ARGUMENT: Invalid argument: artist is too long", "search: the artist"},
        {"lyrics_online_search", json{{"trackId", 9'999}, {"title", ""}, {"artist", nullptr}},
         "ONLINE_DISABLED: online features are switched off",
         "search: off before the track is looked up"},
        {"lyrics_online_apply", json{{"trackId", 0}, {"lrclibId", 0}},
         "IPC_INVALID_ARGUMENT: Invalid argument: track id", "apply: the track id first"},
        {"lyrics_online_apply", json{{"trackId", id}, {"lrclibId", 0}},
         "IPC_INVALID_ARGUMENT: Invalid argument: lrclib_id", "apply: then the record id"},
        {"lyrics_online_apply", json{{"trackId", 9'999}, {"lrclibId", 12}},
         "ONLINE_DISABLED: online features are switched off", "apply: off"},
    };
    for (const auto& row : rows) {
        const auto outcome = call(row.command, row.args);
        // A refusal is an answer too; this only demands that the command replied at all, before
        // its text is read.
        ASSERT_TRUE(outcome.answered) << row.reason;
        std::string answer = outcome.json;
        // Brings both outcomes into one string for the table. A resolved answer stays raw JSON,
        // which is why the expected "off" carries its own quotes, while a refusal becomes "code:
        // message".
        if (!outcome.resolved()) {
            const auto refused = outcome.value();
            answer =
                refused["code"].get<std::string>() + ": " + refused["message"].get<std::string>();
            // Each refusal in the table, bad argument or switched off, has to be a warning and
            // nothing stronger.
            EXPECT_EQ(refused["severity"], "warning") << row.reason;
        }
        EXPECT_EQ(answer, row.answer) << row.reason;
    }
    // Leaving the record id out is refused while the arguments are decoded; an id of 0, as in the
    // table, decodes well and is refused by the command's own check.
    EXPECT_TRUE(refused_by_decoding("lyrics_online_apply", json{{"trackId", id}}))
        << "a missing record id";
    // Checked once after all the calls above, so it covers the refused commands and the ones that
    // answered "off" alike.
    EXPECT_EQ(all_rows(), std::vector<std::string>{}) << "nothing was written";
}

TEST_F(LyricsOnline, WrongLyricsDropsTheOnlineTextAndOptsOut) {
    const auto id = track();
    // Two sources on one track, so that the removal can be seen to take the online row and leave
    // the other.
    store_row(id, "online", "synced", "[00:01.00]wrong");
    store_row(id, "sidecar", "plain", "kept");
    *host().app().states().find<ipc::AppState>()->safe_mode = true;  // needs no switch
    EXPECT_EQ(answer("lyrics_online_remove", json{{"trackId", id}}), true);
    EXPECT_EQ(stored(id, "online"), "none");
    EXPECT_EQ(stored(id, "sidecar"), "plain|kept|0") << "the other sources stay";
    const auto first = opt_out_of(id);
    ASSERT_NE(first, "none");
    // A time that no clock would give now. Two calls close together could store the same time, so
    // an overwrite might go unseen; with 42 planted, it would show.
    sql().exec("UPDATE lyrics_online_skip SET set_at = 42 WHERE track_id = " + std::to_string(id));
    // The result says whether an online text was dropped, not whether the track is opted out, so
    // the second call is false although the opt-out stands.
    EXPECT_EQ(answer("lyrics_online_remove", json{{"trackId", id}}), false) << "twice: false";
    EXPECT_EQ(opt_out_of(id), "42") << "the opt-out keeps its first time";
    // The plain sidecar text that is left does not count by itself, so this true comes from the
    // opt-out.
    EXPECT_TRUE(skipped(id));

    const auto bare = track();
    EXPECT_EQ(answer("lyrics_online_remove", json{{"trackId", bare}}), false);
    EXPECT_NE(opt_out_of(bare), "none") << "no online text: still opted out";

    EXPECT_EQ(refusal("lyrics_online_remove", json{{"trackId", 0}})["message"],
              "Invalid argument: track id");
    // The id is valid in form but names no track: the command refuses it, and the next check shows
    // that no opt-out row stays behind.
    const auto refused = refusal("lyrics_online_remove", json{{"trackId", 9'999}});
    EXPECT_EQ(refused["code"], "TRACK_NOT_FOUND");
    EXPECT_EQ(opt_out_of(9'999), "none");

    // Comes last because the fault would break the earlier removals too: each of them needs to
    // insert an opt-out. The track made after it is not affected, as only inserts into this one
    // table fail.
    zuno::testing::fail_writes(sql(), "lyrics_online_skip", "INSERT");
    const auto third = track();
    EXPECT_EQ(refusal("lyrics_online_remove", json{{"trackId", third}})["code"],
              "DB_SAVE_TRACK_FAILED");
}

TEST(OnlineLyricsWire, TheOutcomesAndACandidateOnTheWire) {
    using domain::OnlineLyricsOutcome;
    EXPECT_EQ(domain::wire::write_json(OnlineLyricsOutcome::Saved), "\"saved\"");
    EXPECT_EQ(domain::wire::write_json(OnlineLyricsOutcome::NotFound), "\"notFound\"");
    EXPECT_EQ(domain::wire::write_json(OnlineLyricsOutcome::NotNeeded), "\"notNeeded\"");
    EXPECT_EQ(domain::wire::write_json(OnlineLyricsOutcome::Off), "\"off\"");
    // The empty album and the missing duration differ on the wire: the first is written as "", the
    // second as null, and neither key is left out.
    domain::OnlineLyricsCandidate candidate{7, "T", "A", "", std::nullopt, true, false, "a\nb"};
    // In the raw string the backslash and the n are two characters, the JSON escape for the real
    // line break in the candidate's preview.
    EXPECT_EQ(domain::wire::write_json(candidate),
              R"({"id":7,"title":"T","artist":"A","album":"","durationSecs":null,)"
              R"("synced":true,"instrumental":false,"preview":"a\nb"})");
    // Parsed before comparing, so the check is that the duration is a JSON number, whatever the
    // rest of the text looks like.
    candidate.duration_secs = 214;
    EXPECT_EQ(nlohmann::json::parse(domain::wire::write_json(candidate))["durationSecs"], 214);
}

}  // namespace
}  // namespace zuno::core::lyrics
