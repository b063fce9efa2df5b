#pragma once
// A real library.db for the time machine's tests: the store opened with a statement log that
// can also fail a chosen statement, root 1 at "/m", the collection commands on a headless host,
// the local days pinned to Europe/Berlin and "now" pinned, and helpers that write plays at
// chosen Berlin wall-clock times.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "catalog/catalog_library.hpp"
#include "zuno/core/catalog/catalog_store.hpp"
#include "zuno/core/commands/collections/collection_commands.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/headless_host.hpp"
#include "zuno/core/time_machine/local_day.hpp"
#include "zuno/store/store.hpp"
#include "zuno/testing/library_builder.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace zuno::core::time_machine {

// Days since 1970-01-01 of a civil date.
inline std::int64_t civil_day(int year, unsigned month, unsigned day) {
    return std::chrono::sys_days{std::chrono::year{year} / std::chrono::month{month} /
                                 std::chrono::day{day}}
        .time_since_epoch()
        .count();
}

// The instant of a Berlin wall-clock time whose UTC offset (1 in winter, 2 in summer) the
// caller states, so that the tests do not read the zone through the code under test.
inline std::int64_t berlin_ms(int year, unsigned month, unsigned day, int hour, int minute,
                              int utc_offset_hours) {
    return ((civil_day(year, month, day) * 24 + hour - utc_offset_hours) * 60 + minute) * 60'000;
}

class TimeMachineLibrary : public ::testing::Test {
  protected:
    TimeMachineLibrary() {
        store::OpenOptions options;
        auto log = statements;
        options.hooks.statement_observer = [log](std::string_view sql) { log->record(sql); };
        options.hooks.statement_fault = [log](std::string_view sql) {
            return log->should_fail(sql);
        };
        auto opened = store::open_store(folder.path() / "library.db", options);
        if (!opened) {
            throw std::runtime_error(opened.error().debug());
        }
        store = std::make_shared<const store::Store>(opened->store);
        sql.emplace(folder.path() / "library.db");
        library.emplace(*sql);
        sql->exec("INSERT INTO library_roots (id, path, added_at) VALUES (1, '/m', 1)");
        register_collection_commands(host.router());
        auto state = std::make_shared<ipc::AppState>();
        state->store = store;
        state->catalog = catalog::make_catalog_store(*store);
        state->catalog->now_ms = [this] { return now_ms; };
        auto berlin = LocalZone::named("Europe/Berlin");
        if (!berlin) {
            throw std::runtime_error(berlin.error());
        }
        state->local_zone = std::make_shared<const LocalZone>(*berlin);
        host.app().states().manage(state);
    }
    ~TimeMachineLibrary() override {
        library.reset();
        sql.reset();
        store::close_store_pools(*store);
    }

    // One play: what was heard, and whether it counts (a play that does not count is a skip).
    void play(std::int64_t track, std::int64_t started_at, std::int64_t played_ms = 60'000,
              bool counted = true) {
        sql->exec(
            "INSERT INTO play_events (track_id, started_at, played_ms, completed, skipped, "
            "counted) VALUES (" +
            std::to_string(track) + ", " + std::to_string(started_at) + ", " +
            std::to_string(played_ms) + ", " + (counted ? "1, 0, 1)" : "0, 1, 0)"));
    }
    void skip(std::int64_t track, std::int64_t started_at, std::int64_t played_ms = 5'000) {
        play(track, started_at, played_ms, false);
    }

    struct Answer {
        nlohmann::json value;  // the report, or the wire error's {code, message}
        bool resolved = false;
        bool plain_rejection = false;  // the framework's own refusal
    };
    Answer report(const nlohmann::json& args) {
        host.clear_events();
        auto outcome = host.invoke("time_machine_report", nlohmann::json{{"args", args}});
        EXPECT_TRUE(outcome.answered);
        Answer answer{outcome.value(), outcome.resolved(), false};
        if (!answer.resolved) {
            if (answer.value.is_string()) {
                answer.plain_rejection = true;
            } else {
                EXPECT_FALSE(answer.value.contains("context"));
                answer.value = {{"code", answer.value["code"]},
                                {"message", answer.value["message"]}};
            }
        }
        EXPECT_TRUE(host.events().empty()) << "a report announces nothing";
        return answer;
    }
    nlohmann::json period(const nlohmann::json& args) {
        auto answer = report(args);
        EXPECT_TRUE(answer.resolved) << answer.value;
        return answer.value;
    }

    std::shared_ptr<catalog::StatementLog> statements = std::make_shared<catalog::StatementLog>();
    zuno::testing::TempFolder folder;
    std::shared_ptr<const store::Store> store;
    std::optional<zuno::testing::SqlFile> sql;
    std::optional<zuno::testing::LibraryBuilder> library;
    ipc::HeadlessHost host;
    // Wednesday 2024-06-12 12:00 in Berlin.
    std::int64_t now_ms = berlin_ms(2024, 6, 12, 12, 0, 2);
};

}  // namespace zuno::core::time_machine
