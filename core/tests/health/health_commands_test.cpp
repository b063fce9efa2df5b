// The health commands as the page calls them, through the headless host on a real library.db:
// forgetting and restoring missing tracks (the checks, the counts, the episode rule, the
// library:changed event, a failing write), that forgetting leaves every row that refers to the
// track as it was, and the report answering in its wire form.
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "zuno/core/commands/health/health_commands.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/headless_host.hpp"
#include "zuno/store/store.hpp"
#include "zuno/testing/library_builder.hpp"
#include "zuno/testing/sql_failures.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace zuno::core::ipc {
namespace {

using nlohmann::json;
using zuno::testing::TrackSpec;

// No severity is listed, because run() derives the expected one from the code. The result is an
// object, which is how run() tells an error from a count.
json invalid(const std::string& label) {
    return {{"code", "IPC_INVALID_ARGUMENT"}, {"message", "Invalid argument: " + label}};
}

// The ids run from 1 to the count, so id_range(3) is 1, 2, 3 and the element at index i holds i +
// 1. Most of them match no track in these tests.
std::vector<std::int64_t> id_range(std::int64_t count) {
    std::vector<std::int64_t> ids(static_cast<std::size_t>(count));
    for (std::int64_t i = 0; i < count; ++i)
        ids[static_cast<std::size_t>(i)] = i + 1;
    return ids;
}

class HealthCommands : public ::testing::Test {
  protected:
    HealthCommands() {
        // The commands can be registered before the state exists, because nothing is invoked until
        // the constructor is done.
        register_health_commands(host.router());
        {
            auto made = store::open_store(folder / "library.db");
            EXPECT_TRUE(made.has_value());
            store::close_store_pools(made->store);
        }
        sql.emplace(folder / "library.db");
        // The builder writes through the connection, so the connection has to be made first.
        builder.emplace(*sql);
        sql->exec(
            "INSERT INTO library_roots (id, path, added_at) VALUES (1, '/m', 1);"
            "INSERT INTO library_roots (id, path, added_at, status) VALUES (2, '/usb', 1, "
            "'offline')");
        store::OpenOptions options;
        // Only statements of the store opened here are recorded. Rows written by the tests go
        // through the separate connection, so an UPDATE made there as preparation doesn't disturb
        // the counts.
        options.hooks.statement_observer = [this](std::string_view text) {
            const std::lock_guard lock(mutex);
            statements.emplace_back(text);
        };
        auto opened = store::open_store(folder / "library.db", options);
        EXPECT_TRUE(opened.has_value());
        store = std::make_shared<const store::Store>(opened->store);
        auto state = std::make_shared<AppState>();
        state->store = store;
        host.app().states().manage(state);
    }
    ~HealthCommands() override { store::close_store_pools(*store); }

    // The ids follow the order of the calls, starting at 1 on the new database, and the expected
    // row texts depend on that. A track of root 2 is marked offline to match the root's status.
    std::int64_t add(const std::string& title, bool missing, std::int64_t root = 1) {
        auto spec = TrackSpec(title, "Band", "Record");
        spec.missing = missing;  // missing since 5
        spec.root = root;
        spec.offline = root == 2;
        return builder->add(spec);
    }

    // The match is on the beginning of the statement text. If the write were worded differently,
    // for example with a leading comment, the counts in run() would no longer see it.
    std::size_t updates_run() {
        const std::lock_guard lock(mutex);
        return static_cast<std::size_t>(
            std::count_if(statements.begin(), statements.end(),
                          [](const auto& s) { return s.starts_with("UPDATE tracks"); }));
    }

    struct Step {
        const char* reason;
        const char* command;
        std::vector<std::int64_t> ids;
        json reply;        // the count, or the wire error's {code, message}
        bool changed;      // whether library:changed went out
        std::string rows;  // `id|forgotten_at` of every missing track afterwards, when given
    };

    void run(std::span<const Step> steps) {
        for (const auto& step : steps) {
            SCOPED_TRACE(step.reason);
            // Events are cleared for each step, so the count below belongs to this step alone,
            // while the database keeps the changes of earlier steps.
            host.clear_events();
            const auto updates_before = updates_run();
            auto outcome = host.invoke(step.command, json{{"ids", step.ids}});
            ASSERT_TRUE(outcome.answered);
            // A reply that is an object stands for an expected error, and a number is the count of
            // tracks changed.
            if (step.reply.is_object()) {
                ASSERT_EQ(outcome.kind, ReplyKind::Reject) << outcome.json;
                const auto wire = outcome.value();
                EXPECT_EQ(wire["code"], step.reply["code"]);
                EXPECT_EQ(wire["message"], step.reply["message"]);
                const bool database = wire["code"].get<std::string>().starts_with("DB_");
                EXPECT_EQ(wire["severity"], database ? "high" : "warning");
                // A database error means the statement was tried, so one UPDATE is expected even
                // though it failed. A refused argument must not get that far and expects none.
                EXPECT_EQ(updates_run(), updates_before + (database ? 1 : 0));
            } else {
                ASSERT_EQ(outcome.kind, ReplyKind::Resolve) << outcome.json;
                EXPECT_EQ(outcome.value(), step.reply);
                // A list that isn't empty costs one UPDATE, even when the count is 0 and even for
                // 10,000 ids. An empty list is answered without one.
                EXPECT_EQ(updates_run(), updates_before + (step.ids.empty() ? 0 : 1));
            }
            const auto events = host.events();
            // The event goes out only when rows changed. A command that succeeds with 0 must stay
            // silent.
            EXPECT_EQ(events.size(), step.changed ? 1u : 0u);
            for (const auto& event : events)
                EXPECT_EQ(event.name, "library:changed");
            // An empty text means the rows aren't compared at this step, not that no track is
            // missing.
            if (!step.rows.empty()) {
                EXPECT_EQ(forgotten(), step.rows);
            }
        }
    }

    // Every missing track as `id:` and whether it counts as forgotten now (f), was forgotten in
    // an earlier episode (old), or not at all (-).
    std::string forgotten() {
        std::string out;
        // The stamp counts only if it isn't older than the time the track went missing. With
        // missing_since at 5, a stamp of 1 gives "old", and a stamp of 5 or later gives "f".
        for (const auto& row : sql->rows(
                 "SELECT id || ':' || CASE WHEN forgotten_at IS NULL THEN '-' WHEN forgotten_at "
                 ">= missing_since THEN 'f' ELSE 'old' END FROM tracks WHERE missing_since IS "
                 "NOT NULL ORDER BY id"))
            out += (out.empty() ? "" : " ") + row;
        return out;
    }

    zuno::testing::TempFolder folder;
    HeadlessHost host;
    std::optional<zuno::testing::SqlFile> sql;
    std::optional<zuno::testing::LibraryBuilder> builder;
    std::shared_ptr<const store::Store> store;
    std::mutex mutex;
    std::vector<std::string> statements;
};

TEST_F(HealthCommands, ForgetAndUnforgetCountWhatTheyChange) {
    const auto lost = add("Lost", true);                // 1
    const auto older = add("Older episode", true);      // 2
    const auto present = add("Here", false);            // 3
    const auto offline = add("On the drive", true, 2);  // 4
    const auto twice = add("Listed twice", true);       // 5
    // The stamp 1 lies before the 5 at which the track went missing, so it belongs to an earlier
    // episode and doesn't count as forgotten now.
    sql->exec("UPDATE tracks SET forgotten_at = 1 WHERE id = " + std::to_string(older));
    // The two lists pin the order of three checks. With 20,000 ids the bad id is reported,
    // although that is already over the 10,000 a command takes. With 50,001 the length is reported
    // first, although a 0 is among the ids.
    std::vector<std::int64_t> with_zero_20000 = id_range(20'000);
    with_zero_20000[12'345] = 0;
    std::vector<std::int64_t> with_zero_50001 = id_range(50'001);
    with_zero_50001[3] = 0;
    // The steps build on each other and can't be reordered. The last one, for instance, finds
    // three tracks to restore (2, 4 and 5) because track 1 was restored before, while track 3 was
    // never missing.
    const Step steps[] = {
        {"an empty list answers 0 at once", "missing_forget", {}, 0, false, "1:- 2:old 4:- 5:-"},
        {"an empty unforget too", "missing_unforget", {}, 0, false, ""},
        {"10,001 ids are one too many", "missing_forget", id_range(10'001), invalid("too many ids"),
         false, "1:- 2:old 4:- 5:-"},
        {"the shared rule runs first: a 0 among 20,000 is a bad id", "missing_forget",
         with_zero_20000, invalid("id"), false, ""},
        {"over 50,000 is too many before any id is looked at", "missing_unforget", with_zero_50001,
         invalid("too many ids"), false, ""},
        {"a present or unknown id changes nothing and sends nothing",
         "missing_forget",
         {present, 999},
         0,
         false,
         "1:- 2:old 4:- 5:-"},
        {"an older episode's stamp is no forget now: unforget leaves it",
         "missing_unforget",
         {older},
         0,
         false,
         "1:- 2:old 4:- 5:-"},
        {"forget counts the missing tracks, the older episode and the offline one included",
         "missing_forget",
         {lost, older, present, offline},
         3,
         true,
         "1:f 2:f 4:f 5:-"},
        {"forgetting again changes nothing", "missing_forget", {lost}, 0, false, ""},
        {"an id listed twice counts once",
         "missing_forget",
         {twice, twice},
         1,
         true,
         "1:f 2:f 4:f 5:f"},
        {"unforget restores", "missing_unforget", {lost}, 1, true, "1:- 2:f 4:f 5:f"},
        {"a second unforget finds nothing", "missing_unforget", {lost}, 0, false, ""},
        {"10,000 ids pass", "missing_unforget", id_range(10'000), 3, true, "1:- 2:- 4:- 5:-"},
    };
    run(steps);
}

TEST_F(HealthCommands, AFailingWriteChangesNothingAndSendsNothing) {
    const auto lost = add("Lost", true);
    // The failure is set up after the track is added and affects updates only, so the rows can
    // still be read to check that no stamp was left behind.
    zuno::testing::fail_writes(*sql, "tracks", "UPDATE");
    const Step steps[] = {
        {"the statement fails",
         "missing_forget",
         {lost},
         json{{"code", "DB_HEALTH_WRITE_FAILED"},
              {"message", "database operation failed (DB_HEALTH_WRITE_FAILED)"}},
         false,
         "1:-"},
    };
    run(steps);
}

// Every row of every table that refers to tracks(id), read in a fixed order.
std::vector<std::string> referring_rows(zuno::testing::SqlFile& sql) {
    std::vector<std::string> out;
    // The tables are taken from the schema's foreign keys, so a new table that refers to tracks is
    // included without a change here.
    for (const auto& table :
         sql.rows("SELECT DISTINCT m.name FROM sqlite_master m, pragma_foreign_key_list(m.name) f "
                  "WHERE m.type = 'table' AND f.\"table\" = 'tracks' ORDER BY m.name")) {
        for (const auto& row : sql.rows("SELECT * FROM " + table + " ORDER BY 1, 2"))
            out.push_back(table + ": " + row);
    }
    // The favorites are read by name, so they are covered whether or not that table declares a key
    // to tracks.
    for (const auto& row : sql.rows("SELECT * FROM favorites ORDER BY 1, 2"))
        out.push_back("favorites: " + row);
    // The columns are named one by one because forgotten_at has to stay out: it is what the
    // commands change, and with it the comparison would fail after the first one.
    for (const auto& row :
         sql.rows("SELECT id, root_id, path, title, missing_since, album_id FROM tracks"))
        out.push_back("tracks: " + row);
    return out;
}

TEST_F(HealthCommands, ForgettingKeepsEveryRowThatRefersToTheTrack) {
    const auto lost = add("Lost", true);
    const auto other = add("Other", false);
    const auto id = std::to_string(lost);
    // Rows are made for both tracks in playlist 2, so a shift of the remaining positions would
    // show as well as a lost row.
    sql->exec(
        "INSERT INTO playlists (id, name, created_at, updated_at) VALUES (1, 'A', 1, 1), "
        "(2, 'B', 1, 1);"
        "INSERT INTO playlist_items (playlist_id, track_id, position, added_at) VALUES (1, " +
        id + ", 1, 1), (2, " + id + ", 1, 1), (2, " + std::to_string(other) +
        ", 2, 1);"
        "INSERT INTO metadata_overrides (track_id, field, value, tag_value, source, updated_at) "
        "VALUES (" +
        id +
        ", 'title', 'Found', 'Lost', 'user', 1);"
        "INSERT INTO lyrics (track_id, source, kind, content, fetched_at) VALUES (" +
        id + ", 'user', 'plain', 'la la', 1)");
    builder->label(lost, "Keep");
    builder->label(lost, "Also");
    builder->play(lost, 100);
    builder->play(lost, 200);
    builder->like("track", lost);
    builder->rate(lost, 8);
    const auto before = referring_rows(*sql);
    // The comparison below would also pass if nothing had been read at all. This minimum makes
    // sure there are rows to lose.
    ASSERT_GE(before.size(), 12u);

    // The order matters: the second command has something to restore only because the first one
    // ran. Each therefore changes exactly one track.
    for (const char* command : {"missing_forget", "missing_unforget"}) {
        SCOPED_TRACE(command);
        auto outcome = host.invoke(command, json{{"ids", {lost}}});
        ASSERT_TRUE(outcome.resolved()) << outcome.json;
        EXPECT_EQ(outcome.value(), 1);
        EXPECT_EQ(referring_rows(*sql), before);
        // SQLite returns one row for each broken reference, so an empty result means that none is
        // left dangling.
        EXPECT_TRUE(sql->rows("PRAGMA foreign_key_check").empty());
    }
}

TEST_F(HealthCommands, TheReportAnswersInItsWireForm) {
    add("Lost", true);
    add("Here", false);
    auto outcome = host.invoke("library_health_report");
    ASSERT_TRUE(outcome.resolved()) << outcome.json;
    // The ordered type keeps the keys as they were written. The usual json type sorts them by name
    // and would hide a change of order.
    const auto report = nlohmann::ordered_json::parse(outcome.json);
    std::vector<std::string> keys;
    for (const auto& [key, value] : report.items())
        keys.push_back(key);
    EXPECT_EQ(keys,
              (std::vector<std::string>{"roots", "issues", "missing", "duplicates", "incomplete"}));
    EXPECT_EQ(report["missing"]["total"], 1);
    EXPECT_EQ(report["missing"]["rows"][0]["path"], "/m/t1.flac");
    // Both roots are listed, the offline one included, and the first is root 1 with its single
    // missing track.
    EXPECT_EQ(report["roots"].size(), 2u);
    EXPECT_EQ(report["roots"][0]["missing"], 1);
    // No scan was ever recorded for this root, and the report says so with null and not with 0 or
    // by leaving the key out.
    EXPECT_TRUE(report["roots"][0]["lastScan"].is_null());
}

TEST_F(HealthCommands, AFailingReportReadIsTheWireError) {
    // The report needs an entry in this table, so that it has a reason to read when reads of that
    // column fail. The row goes in first, before the failure is set up.
    sql->exec(
        "INSERT INTO scan_issues (root_id, path, reason, detected_at, checked_at) VALUES (1, "
        "'/m/bad.flac', 'failed', 1, 1)");
    zuno::testing::fail_reads(*sql, "scan_issues", "reason");
    auto outcome = host.invoke("library_health_report");
    ASSERT_TRUE(outcome.answered);
    ASSERT_EQ(outcome.kind, ReplyKind::Reject) << outcome.json;
    // Reading has a code of its own, apart from the DB_HEALTH_WRITE_FAILED of the two commands
    // that change rows. One part that can't be read fails the whole report; no partial one is
    // sent.
    EXPECT_EQ(outcome.value()["code"], "DB_HEALTH_READ_FAILED");
    EXPECT_EQ(outcome.value()["severity"], "high");
}

}  // namespace
}  // namespace zuno::core::ipc
