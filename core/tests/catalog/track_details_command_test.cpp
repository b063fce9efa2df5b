// track_details through the headless host over a real library.db: the checks, the absent and the
// unavailable track, the statistics counted from the events, the lyrics sources, the cleaned
// texts and path, and each failing read in order.
#include <gtest/gtest.h>

#include <algorithm>

#include "catalog_library.hpp"
#include "zuno/testing/repeated_text.hpp"
#include "zuno/testing/sql_failures.hpp"

namespace zuno::core::catalog {
namespace {

using nlohmann::json;
using zuno::testing::TrackSpec;

// Writes tracks, play events and lyrics straight into the database, then reads them back through
// `track_details` and checks the JSON. The helpers split the two outcomes: `details` expects an
// answer, `refusal` an error object. The recorded SQL shows how far a request got: a bad id stops
// before any SELECT, and a failing read stops the ones after it, in the order details, statistics,
// lyrics. Tests that look at the SQL call `statements()` first and discard the result, so that
// their own setup is not counted.
class TrackDetailsCommand : public CatalogLibrary {
  protected:
    // Counts SELECTs only, so other statements on the connection don't matter.
    std::size_t selects() {
        const auto started = statements();
        return static_cast<std::size_t>(std::ranges::count_if(
            started, [](const auto& sql) { return sql.starts_with("SELECT"); }));
    }
    // A refusal is reported with its text and an empty object stands in for the answer, so a loop
    // over cases goes on to the next one.
    json details(std::int64_t id) {
        auto outcome = host().invoke("track_details", json{{"trackId", id}});
        EXPECT_TRUE(outcome.resolved()) << outcome.json;
        return outcome.resolved() ? outcome.value() : json::object();
    }
    json refusal(std::int64_t id) {
        auto outcome = host().invoke("track_details", json{{"trackId", id}});
        EXPECT_FALSE(outcome.resolved()) << outcome.json;
        return json::parse(outcome.json);
    }
    // `assignments` goes into the SQL as it is: callers quote their texts, and can use expressions
    // such as `char(31)` for control characters.
    void set(std::int64_t id, const std::string& assignments) {
        sql().exec("UPDATE tracks SET " + assignments + " WHERE id = " + std::to_string(id));
    }
    // `counted` and `skipped` are separate columns, so a test can set either without the other.
    void event(std::int64_t id, std::int64_t started, std::int64_t played, bool counted,
               bool skipped) {
        sql().exec(
            "INSERT INTO play_events (track_id, started_at, played_ms, counted, skipped) VALUES (" +
            std::to_string(id) + ", " + std::to_string(started) + ", " + std::to_string(played) +
            ", " + (counted ? "1" : "0") + ", " + (skipped ? "1" : "0") + ")");
    }
};

TEST_F(TrackDetailsCommand, RefusalsRunNoStatement) {
    // 0 and -5 fail the check on the id itself; 777 is a valid id that no track has, which only a
    // read can find out.
    const struct {
        std::int64_t id;
        std::string code;
        std::string message;
        std::string severity;
        bool statements;
        const char* reason;
    } cases[] = {
        {0, "IPC_INVALID_ARGUMENT", "Invalid argument: track id", "warning", false, "zero"},
        {-5, "IPC_INVALID_ARGUMENT", "Invalid argument: track id", "warning", false,
         "an opened file has no details"},
        {777, "TRACK_NOT_FOUND", "This track no longer exists", "warning", true,
         "a forgotten track: only the details read"},
    };
    for (const auto& c : cases) {
        statements();
        const auto refused = refusal(c.id);
        EXPECT_EQ(refused["code"], c.code) << c.reason;
        EXPECT_EQ(refused["message"], c.message) << c.reason;
        EXPECT_EQ(refused["severity"], c.severity) << c.reason;
        // Compares whether any SELECT ran, not how many.
        EXPECT_EQ(selects() > 0, c.statements) << c.reason;
    }
}

TEST_F(TrackDetailsCommand, StatisticsAreCountedFromTheEvents) {
    const auto never = library().add(TrackSpec("never"));
    const auto counted = library().add(TrackSpec("counted"));
    const auto skipped = library().add(TrackSpec("skipped only"));
    // The counted plays are inserted out of time order, so the last play must be the latest time
    // (5000), not the newest row (3000).
    event(counted, 1000, 200'000, true, false);
    event(counted, 5000, 200'000, true, false);
    event(counted, 3000, 200'000, true, false);
    // A skip later than every counted play: it adds to the time played but must not move
    // `lastPlayedAt` to 9000.
    event(counted, 9000, 10'000, false, true);
    event(skipped, 100, 5'000, false, true);
    event(skipped, 200, 7'000, false, true);
    // A summary row that disagrees: the events decide.
    library().play_stats_without_last_play(never, 40);
    // Time sums over all events, counted or not: 3 * 200,000 + 10,000 = 610,000 for the second
    // track and 5,000 + 7,000 = 12,000 for the third, which has no first or last play.
    const struct {
        std::int64_t id;
        json stats;
        const char* reason;
    } cases[] = {
        {never,
         {{"playCount", 0},
          {"skipCount", 0},
          {"totalPlayedMs", 0},
          {"firstPlayedAt", nullptr},
          {"lastPlayedAt", nullptr}},
         "never played, whatever the summary says"},
        {counted,
         {{"playCount", 3},
          {"skipCount", 1},
          {"totalPlayedMs", 610'000},
          {"firstPlayedAt", 1000},
          {"lastPlayedAt", 5000}},
         "times of counted plays only, every event's time summed"},
        {skipped,
         {{"playCount", 0},
          {"skipCount", 2},
          {"totalPlayedMs", 12'000},
          {"firstPlayedAt", nullptr},
          {"lastPlayedAt", nullptr}},
         "only skips"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(details(c.id)["stats"], c.stats) << c.reason;
    }
}

TEST_F(TrackDetailsCommand, TextsPathAndValues) {
    const auto id = library().add(TrackSpec("t", "Main", "Record"));
    // A second main artist joins the `artist` text after the first; `albumArtist` stays "Main".
    library().credit(id, "Second", "main", 1);
    // Inserted with `user` first, while the answer is expected to list `sidecar` first.
    sql().exec("INSERT INTO lyrics (track_id, source, kind, content, fetched_at) VALUES (" +
               std::to_string(id) + ", 'user', 'plain', 'x', 1), (" + std::to_string(id) +
               ", 'sidecar', 'plain', 'y', 1)");
    // Longer than the answer allows: 597 letters are kept and the ellipsis takes three bytes in
    // UTF-8, which makes 600 bytes.
    const auto title = zuno::testing::repeated_text("a", 700);
    set(id, "title = '" + title +
                "', comment = 'a' || char(13, 10) || 'b' || char(13) || 'c' || char(9) || 'd', "
                "path = '/m/disc.flac' || char(31) || 'cue=3', mb_recording_id = '  ', "
                "isrc = 'US' || char(8238) || 'X', rg_track_gain_db = -6.5, bpm = 120.5, "
                "compilation = 1, size_bytes = 1234, missing_since = 9");
    const auto answer = details(id);
    EXPECT_EQ(answer["title"], zuno::testing::repeated_text("a", 597) + "\u2026");
    EXPECT_EQ(answer["artist"], "Main, Second");
    EXPECT_EQ(answer["album"], "Record");
    EXPECT_EQ(answer["albumArtist"], "Main");
    EXPECT_EQ(answer["comment"], "a\nb\nc\td") << "CR LF and CR become LF; a tab stays";
    EXPECT_EQ(answer["path"], "/m/disc.flac") << "a CUE track shows its audio file";
    EXPECT_EQ(answer["isrc"], "USX") << "U+202E removed";
    EXPECT_FALSE(answer["hasMusicbrainzId"].get<bool>()) << "spaces are no id";
    EXPECT_TRUE(answer["unavailable"].get<bool>()) << "missing tracks still have details";
    EXPECT_EQ(answer["lyricsSources"], json({"sidecar", "user"}));
    EXPECT_EQ(answer["bpm"], 120.5);
    EXPECT_TRUE(answer["compilation"].get<bool>());
    EXPECT_EQ(answer["technical"]["sizeBytes"], 1234);
    // Each ReplayGain value is null on its own; the one stored value does not need the other
    // three.
    EXPECT_EQ(answer["technical"]["replayGain"], json({{"trackGainDb", -6.5},
                                                       {"trackPeak", nullptr},
                                                       {"albumGainDb", nullptr},
                                                       {"albumPeak", nullptr}}));

    // The opposite case: no artist, no album, a comment of blanks and line breaks only, and an id
    // that is not blank.
    const auto bare = library().add(TrackSpec("bare"));
    set(bare,
        "comment = ' ' || char(10) || char(13) || ' ', path = '/m/a' || char(7) || 'b', "
        "mb_recording_id = 'abc'");
    const auto plain = details(bare);
    EXPECT_TRUE(plain["comment"].is_null()) << "a blank comment";
    EXPECT_EQ(plain["path"], "/m/a\uFFFDb") << "a control character shows as U+FFFD";
    // Absent texts differ by field: `album` and `artist` are empty strings, `albumArtist` is null.
    // A client that tests for one form would miss the other.
    EXPECT_EQ(plain["album"], "");
    EXPECT_TRUE(plain["albumArtist"].is_null());
    EXPECT_EQ(plain["artist"], "");
    EXPECT_EQ(plain["lyricsSources"], json::array());
    EXPECT_TRUE(plain["hasMusicbrainzId"].get<bool>());
    EXPECT_EQ(plain["technical"]["replayGain"], json({{"trackGainDb", nullptr},
                                                      {"trackPeak", nullptr},
                                                      {"albumGainDb", nullptr},
                                                      {"albumPeak", nullptr}}))
        << "absent values, never a missing object";
}

TEST_F(TrackDetailsCommand, EachFailingReadStopsTheLaterOnes) {
    // The details and the lyrics read share an error code, so the code can't tell which of them
    // failed; the two flags can. A read that fails still counts as run.
    const struct {
        std::string table;
        std::string column;
        std::string code;
        bool reads_stats;
        bool reads_lyrics;
        const char* reason;
    } cases[] = {
        {"tracks", "title", "DB_FIND_TRACK_BY_ID_FAILED", false, false, "the details read"},
        {"play_events", "played_ms", "DB_HISTORY_READ_FAILED", true, false, "the statistics read"},
        {"lyrics", "source", "DB_FIND_TRACK_BY_ID_FAILED", true, true,
         "the lyrics read keeps the details code"},
    };
    for (const auto& c : cases) {
        // Each case has its own track with one event and one lyrics row, inserted while all tables
        // are still whole.
        const auto id = library().add(TrackSpec("t " + c.table));
        event(id, 10, 1000, true, false);
        sql().exec("INSERT INTO lyrics (track_id, source, kind, content, fetched_at) VALUES (" +
                   std::to_string(id) + ", 'user', 'plain', 'x', 1)");
        zuno::testing::fail_reads(sql(), c.table, c.column);
        // Drops the setup's statements from the record.
        statements();
        const auto refused = refusal(id);
        EXPECT_EQ(refused["code"], c.code) << c.reason;
        EXPECT_EQ(refused["severity"], "high") << c.reason;
        EXPECT_EQ(refused["message"], "database operation failed (" + c.code + ")") << c.reason;
        // Taken once and kept, because both checks below search the same list.
        const auto started = statements();
        auto ran = [&](const char* table) {
            return std::ranges::any_of(
                started, [&](const auto& sql) { return sql.find(table) != std::string::npos; });
        };
        EXPECT_EQ(ran("FROM play_events"), c.reads_stats) << c.reason;
        EXPECT_EQ(ran("FROM lyrics"), c.reads_lyrics) << c.reason;
        // Undoes the failure so that the next case has a single broken table. The view holds the
        // table's name, so it must go before the hidden table can take the name back.
        sql().exec("DROP VIEW " + c.table);
        sql().exec("ALTER TABLE " + c.table + "_hidden RENAME TO " + c.table);
    }
}

}  // namespace
}  // namespace zuno::core::catalog
