#pragma once
// The settings commands through the headless host on a real library.db with every group's row
// stored: the program's apply steps over a test engine link, a play queue with its playback
// context (the next-track feed runs inline) and a library sync context, followed by a
// recording step; the cover cache trims counted instead of run; and a
// log of every settings row write kept by the database itself.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "zuno/core/catalog/catalog_store.hpp"
#include "zuno/core/commands/settings/program_settings_appliers.hpp"
#include "zuno/core/commands/settings/settings_commands.hpp"
#include "zuno/core/ipc/events/emitters.hpp"
#include "zuno/core/ipc/headless_host.hpp"
#include "zuno/core/librarysync/library_syncer.hpp"
#include "zuno/core/playback/playback_context.hpp"
#include "zuno/core/queue/queue_model.hpp"
#include "zuno/core/settings/settings_service.hpp"
#include "zuno/domain/settings/settings.hpp"
#include "zuno/store/store.hpp"
#include "zuno/testing/sql_file.hpp"
#include "zuno/testing/temp_folder.hpp"
#include "zuno/testing/test_engine_link.hpp"

namespace zuno::core::settings_commands_testing {

using nlohmann::json;

class SettingsCommandsFixture : public ::testing::Test {
  protected:
    explicit SettingsCommandsFixture(domain::Settings initial = {}) {
        auto opened = store::open_store(folder_.path() / "library.db");
        if (!opened) {
            throw std::runtime_error(opened.error().debug());
        }
        store_ = opened->store;
        for (std::size_t i = 0; i < domain::kSettingsGroupCount; ++i) {
            auto stored =
                persist_settings_group(store_, initial, static_cast<domain::SettingsGroup>(i));
            EXPECT_TRUE(stored.has_value());
        }
        sql_.emplace(folder_.path() / "library.db");
        // Every row write, in the order the database saw them.
        sql_->exec(
            "CREATE TABLE settings_write_log (seq INTEGER PRIMARY KEY AUTOINCREMENT, "
            "grp TEXT NOT NULL, json TEXT NOT NULL)");
        for (const char* event : {"INSERT", "UPDATE"}) {
            sql_->exec(std::string("CREATE TRIGGER log_settings_") + event + " AFTER " + event +
                       " ON settings BEGIN INSERT INTO settings_write_log (grp, json) VALUES "
                       "(NEW.\"group\", NEW.json); END");
        }

        state_ = std::make_shared<ipc::AppState>();
        state_->store = std::make_shared<const store::Store>(store_);
        state_->settings = std::make_shared<SettingsService>(
            store_, initial, ipc::events::make_app_event_sink(host_.app()));
        state_->engine = engine_.handle;
        state_->queue = std::make_shared<queue::PlayQueue>();
        // No runtime: the next-track feed runs in the applying thread, its SetNext in order.
        state_->playback = std::make_shared<playback::PlaybackContext>(
            catalog::make_catalog_store(store_), nullptr);
        state_->playback->queue.fill(state_->queue);
        state_->library_sync = std::make_shared<librarysync::LibrarySyncer>();
        state_->library_sync->artist_separators->replace(initial.library.artist_separators);
        state_->library_sync->cover_cache_limit_bytes->store(
            std::uint64_t{initial.library.cover_cache_mb} * 1'048'576);
        ipc::register_settings_commands(
            host_.router(), ipc::SettingsCommandOptions{
                                [this](const ipc::AppState& state) { return appliers(state); }});
        host_.app().states().manage(state_);
    }
    ~SettingsCommandsFixture() override {
        host_.runtime().shutdown(std::chrono::seconds(5));
        sql_.reset();
        store::close_store_pools(store_);
    }

    // The program's steps, the log level recorded instead of applied, then the recorder.
    SettingsAppliers appliers(const ipc::AppState& state) {
        SettingsApplyParts parts;
        parts.start_cover_trim = [this](const librarysync::LibrarySyncer&) { ++trims_; };
        SettingsAppliers steps;
        if (before_steps_) {
            steps.push_back({"test_before", before_steps_});
        }
        for (auto& step : program_settings_appliers(state, parts)) {
            if (step.name == "log_level") {
                step.apply = [this](const domain::Settings& s) {
                    applied_log_level_.store(s.advanced.log_level);
                };
            }
            steps.push_back(std::move(step));
        }
        steps.push_back({"test_recorder", [this](const domain::Settings& s) {
                             std::lock_guard lock(applied_mutex_);
                             applied_.push_back(s);
                         }});
        return steps;
    }

    static json update(std::string_view group, json value) {
        return json{{"update", {{"group", group}, {"value", std::move(value)}}}};
    }
    // The group's current wire value, changed by `edit`.
    json group_value(std::string_view group, const std::function<void(json&)>& edit = {}) {
        auto value = json::parse(serialize_settings(*state_->settings->snapshot()))[group];
        if (edit) {
            edit(value);
        }
        return value;
    }
    ipc::InvokeOutcome update_group(std::string_view group,
                                    const std::function<void(json&)>& edit) {
        return host_.invoke("update_settings", update(group, group_value(group, edit)));
    }

    // Starts the call and returns at once; `answered` reports its answer.
    std::shared_ptr<ipc::InvokeOutcome> start(json args) {
        auto outcome = std::make_shared<ipc::InvokeOutcome>();
        host_.router().invoke(ipc::InvokeRequest{"update_settings",
                                                 std::move(args),
                                                 {},
                                                 [outcome](ipc::ReplyKind kind, std::string text) {
                                                     outcome->json = std::move(text);
                                                     outcome->kind = kind;
                                                     outcome->answered = true;
                                                 }});
        return outcome;
    }
    void wait_for(const std::vector<std::shared_ptr<ipc::InvokeOutcome>>& calls) {
        host_.main_thread().run_until(
            [&] {
                for (const auto& call : calls) {
                    if (!call->answered) {
                        return false;
                    }
                }
                return true;
            },
            std::chrono::seconds(30));
    }

    // The `settings:changed` groups since the last call.
    std::vector<std::string> changed_groups() {
        std::vector<std::string> out;
        for (const auto& event : host_.events()) {
            if (event.name == "settings:changed") {
                out.push_back(json::parse(event.json).at("group").get<std::string>());
            }
        }
        host_.clear_events();
        return out;
    }
    std::vector<std::string> written_groups() {
        return sql_->rows("SELECT grp FROM settings_write_log ORDER BY seq");
    }
    std::string row_of(std::string_view group) {
        auto rows = sql_->rows("SELECT json || '|' || updated_at FROM settings WHERE \"group\" = " +
                               zuno::testing::sql_quote(std::string(group)));
        return rows.empty() ? std::string() : rows.front();
    }
    json stored_group(std::string_view group) {
        auto rows = sql_->rows("SELECT json FROM settings WHERE \"group\" = " +
                               zuno::testing::sql_quote(std::string(group)));
        return rows.empty() ? json() : json::parse(rows.front());
    }
    std::vector<domain::Settings> applied() {
        std::lock_guard lock(applied_mutex_);
        return applied_;
    }

    zuno::testing::TempFolder folder_;
    store::Store store_;
    std::optional<zuno::testing::SqlFile> sql_;
    ipc::HeadlessHost host_;
    zuno::testing::TestEngineLink engine_;
    std::shared_ptr<ipc::AppState> state_;
    std::atomic<int> trims_{0};
    std::atomic<domain::LogLevel> applied_log_level_{domain::LogLevel::Info};
    // Runs first in every apply run when set.
    std::function<void(const domain::Settings&)> before_steps_;
    std::mutex applied_mutex_;
    std::vector<domain::Settings> applied_;
};

}  // namespace zuno::core::settings_commands_testing
