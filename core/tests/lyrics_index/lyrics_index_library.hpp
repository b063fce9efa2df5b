/*
 * Runs the index task against a real database while the test keeps control of time and order. The
 * constructor opens the store, writes the first settings and hands the index handle two hooks; the
 * task itself runs only after start_task. Before each wait the task reports it through a hook into
 * a list that next_wait hands out one at a time, so a test knows when the task is about to rest
 * before it moves the manual clock or changes a setting. That list and the write hook are shared
 * between the two threads under one mutex. The destructor stops the task before it closes the
 * database.
 */
#pragma once
// A real library.db for the lyrics search index: the store opened with a statement log and a
// statement fault, the settings service and the index handle on a manual clock in the
// application state, the settings commands with the program's settings steps and the
// catalogue's commands (lyrics_search) through the headless host, and the index task on a
// thread of its own whose every wait the test sees and steps past.
#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "catalog/catalog_library.hpp"
#include "helpers/manual_clock.hpp"
#include "zuno/core/commands/catalog/catalog_commands.hpp"
#include "zuno/core/commands/settings/program_settings_appliers.hpp"
#include "zuno/core/commands/settings/settings_commands.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/headless_host.hpp"
#include "zuno/core/lyrics_index/lyrics_index.hpp"
#include "zuno/core/settings/settings_service.hpp"
#include "zuno/store/lyrics_store.hpp"
#include "zuno/store/store.hpp"
#include "zuno/testing/library_builder.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace zuno::core::lyrics_index::testing {

using nlohmann::json;
using namespace std::chrono_literals;

class LyricsIndexLibrary : public ::testing::Test {
  protected:
    // A derived fixture passes false to start with the index switched off; the value is both
    // stored and given to the settings service.
    explicit LyricsIndexLibrary(bool index_on = true) {
        store::OpenOptions options;
        // The hooks hold their own share of the log, so they do not depend on the fixture's member
        // being alive.
        auto log = statements_;
        options.hooks.statement_observer = [log](std::string_view sql) { log->record(sql); };
        options.hooks.statement_fault = [log](std::string_view sql) {
            return log->should_fail(sql);
        };
        auto opened = store::open_store(folder_.path() / "library.db", options);
        if (!opened) {
            // Throws, because a gtest ASSERT cannot be used in a constructor, and nothing below
            // works without the store.
            throw std::runtime_error(opened.error().debug());
        }
        store_ = opened->store;
        // Opened after the store, on the same file: the insert below needs the tables to be there
        // already.
        sql_.emplace(folder_.path() / "library.db");
        builder_.emplace(*sql_);
        sql_->exec("INSERT INTO library_roots (id, path, added_at) VALUES (1, '/m', 1)");
        domain::Settings initial;
        initial.lyrics.index_for_search = index_on;
        // Writes every settings group, so that what is stored agrees with the snapshot the service
        // starts from.
        for (std::size_t i = 0; i < domain::kSettingsGroupCount; ++i) {
            EXPECT_TRUE(
                persist_settings_group(store_, initial, static_cast<domain::SettingsGroup>(i)));
        }
        settings_ = std::make_shared<SettingsService>(store_, initial);
        LyricsIndexHooks hooks;
        // Runs on the task's thread, hence the lock. It uses members of the fixture, so the task
        // has to be joined before they go.
        hooks.before_wait = [this](const IndexWait& wait) {
            const std::lock_guard lock(waits_mutex_);
            waits_.push_back(wait);
            waits_changed_.notify_all();
        };
        // The hook is copied under the lock and called after it is released. A hook that calls
        // next_wait or on_before_write would otherwise block on the mutex its own thread holds,
        // and a slow hook would hold up the test thread.
        hooks.before_write = [this](std::int64_t id) {
            std::function<void(std::int64_t)> hook;
            {
                const std::lock_guard lock(waits_mutex_);
                hook = before_write_;
            }
            if (hook) {
                hook(id);
            }
        };
        handle_ = std::make_shared<LyricsIndexHandle>(store_, settings_, clock_, std::move(hooks));
        auto state = std::make_shared<ipc::AppState>();
        state->store = std::make_shared<const store::Store>(store_);
        state->settings = settings_;
        state->catalog = catalog::make_catalog_store(store_);
        state->lyrics_index = handle_;
        host_.app().states().manage(state);
        catalog::register_catalog_commands(host_.router());
        ipc::register_settings_commands(host_.router(),
                                        ipc::SettingsCommandOptions{[](const ipc::AppState& s) {
                                            return program_settings_appliers(s);
                                        }});
        // Throws away the statements of the set-up, so a test's first count starts from nothing.
        statements_->take();
    }
    ~LyricsIndexLibrary() override {
        // First of all, as the running task uses the handle, the store and the hooks. The
        // fixture's own connection is closed next, the builder before the SqlFile it was made on,
        // and the store's pools last.
        stop_task();
        host_.runtime().shutdown(std::chrono::seconds(5));
        builder_.reset();
        sql_.reset();
        store::close_store_pools(store_);
    }

    // The thread keeps its own share of the handle. Call it only while no task is running:
    // assigning to a std::thread that is still joinable ends the program.
    void start_task() {
        task_ = std::thread([handle = handle_] { run_lyrics_index_task(*handle); });
    }
    void stop_task() {
        // Does nothing when the task was never started or is already stopped, so a test may stop
        // it early and the destructor can still call this.
        if (task_.joinable()) {
            // The flag is set before the wake, so that the task finds it when it wakes up.
            handle_->stop().store(true);
            handle_->wake().notify_one();
            task_.join();
        }
    }

    // The task's next wait, once it is about to wait (or has been told a wait before).
    IndexWait next_wait() {
        std::unique_lock lock(waits_mutex_);
        // The 20 seconds are real time, not the manual clock, and only bound a failing test. The
        // condition compares counts, so a wait reported before this call is returned at once.
        const bool came = waits_changed_.wait_for(lock, 20s, [&] { return waits_.size() > seen_; });
        EXPECT_TRUE(came) << "the task did not come to its next wait";
        if (!came) {
            return IndexWait{IndexWaitKind::Off, std::nullopt};
        }
        // Waits are numbered, not removed: with three reported and seen_ at 1, this returns the
        // second and moves seen_ to 2.
        return waits_[seen_++];
    }
    // The wait `kind` that ends `span` from now on the manual clock.
    IndexWait wait_of(IndexWaitKind kind, std::chrono::milliseconds span) const {
        // The end is fixed from the clock's time at this call, so build the expected wait before
        // moving the clock on.
        return IndexWait{kind, clock_->now() + span};
    }
    // Replaces the hook for the writes that follow; an empty function switches it off. It will run
    // on the thread that does the write.
    void on_before_write(std::function<void(std::int64_t)> hook) {
        const std::lock_guard lock(waits_mutex_);
        before_write_ = std::move(hook);
    }

    std::int64_t track(const std::string& title = "t") {
        return library().add(zuno::testing::TrackSpec(title));
    }
    void store_lyrics(std::int64_t id, domain::LyricsSource source, store::StoredLyricsKind kind,
                      const std::string& content) {
        auto done = store::upsert_lyrics(store_, id, {source, kind, content, std::nullopt});
        // An ASSERT in a helper leaves only the helper: the test goes on, with the failure
        // recorded.
        ASSERT_TRUE(done) << done.error().debug();
    }
    void store_plain(std::int64_t id, const std::string& content) {
        store_lyrics(id, domain::LyricsSource::Sidecar, store::StoredLyricsKind::Plain, content);
    }
    // The track's index row text, or "none".
    std::string index_row(std::int64_t id) {
        // An index row has its track's id as rowid, which is what ties the two tables together.
        const auto got =
            sql().rows("SELECT text FROM lyrics_fts WHERE rowid = " + std::to_string(id));
        return got.empty() ? "none" : got.front();
    }
    std::int64_t index_rows() { return std::stoll(sql().one("SELECT COUNT(*) FROM lyrics_fts")); }
    std::int64_t pending_count() {
        // Counts tracks, not lyrics rows: a track with a sidecar and an online text but no index
        // row is one pending track.
        return std::stoll(sql().one(
            "SELECT COUNT(DISTINCT track_id) FROM lyrics WHERE track_id NOT IN (SELECT rowid "
            "FROM lyrics_fts)"));
    }
    // How many of the statements since the last call were exactly `text`, or began with it.
    std::size_t count_statements(std::string_view text, bool prefix = false) {
        std::size_t n = 0;
        // Reading the statements empties the log, so a second count right after this one finds
        // only what ran in between. To count two texts over the same stretch, take statements()
        // once and go through the list.
        for (const auto& s : statements()) {
            if (prefix ? std::string_view(s).starts_with(text) : s == text) {
                ++n;
            }
        }
        return n;
    }

    // update_settings of the lyrics group with "index for search" set as given.
    void set_index_for_search(bool on) {
        // Starts from the current value of the whole group and changes one key, so the other
        // lyrics settings stay as they are.
        auto value = json::parse(serialize_settings(*settings_->snapshot()))["lyrics"];
        value["indexForSearch"] = on;
        auto outcome = host_.invoke("update_settings",
                                    json{{"update", {{"group", "lyrics"}, {"value", value}}}});
        ASSERT_TRUE(outcome.resolved()) << outcome.json;
    }
    // An accepted change of another group.
    void change_another_group() {
        auto value = json::parse(serialize_settings(*settings_->snapshot()))["general"];
        // Switches between two languages, so each call is a real change and never sends the value
        // already set.
        value["language"] = value["language"] == "en" ? "pt-BR" : "en";
        auto outcome = host_.invoke("update_settings",
                                    json{{"update", {{"group", "general"}, {"value", value}}}});
        ASSERT_TRUE(outcome.resolved()) << outcome.json;
    }

    json search(const json& args) {
        auto outcome = host_.invoke("lyrics_search", args);
        EXPECT_TRUE(outcome.resolved()) << args.dump() << ": " << outcome.json;
        // A refusal is recorded as a failure and gives a null JSON value, so the caller does not
        // read a refusal as results.
        return outcome.resolved() ? outcome.value() : json();
    }
    json search_refusal(const json& args) {
        auto outcome = host_.invoke("lyrics_search", args);
        EXPECT_FALSE(outcome.resolved()) << args.dump();
        // Parsed with exceptions off: a text that is not JSON gives a discarded value and does not
        // throw out of the test.
        return outcome.resolved() ? json::object() : json::parse(outcome.json, nullptr, false);
    }

    zuno::testing::LibraryBuilder& library() { return *builder_; }
    zuno::testing::SqlFile& sql() { return *sql_; }
    const store::Store& store() const { return store_; }
    ipc::HeadlessHost& host() { return host_; }
    zuno::testing::ManualClock& clock() { return *clock_; }
    LyricsIndexHandle& handle() { return *handle_; }
    SettingsService& settings() { return *settings_; }
    std::vector<std::string> statements() { return statements_->take(); }
    // The fault is asked through the hook in the store's open options, so it decides on statements
    // the store runs, such as those of the index task.
    void fail_statement(std::function<bool(std::string_view)> fault) {
        statements_->set_fault(std::move(fault));
    }

  private:
    // Declared first, so the folder outlives everything that has the database file open.
    zuno::testing::TempFolder folder_;
    std::shared_ptr<catalog::StatementLog> statements_ = std::make_shared<catalog::StatementLog>();
    store::Store store_;
    std::optional<zuno::testing::SqlFile> sql_;
    std::optional<zuno::testing::LibraryBuilder> builder_;
    std::shared_ptr<zuno::testing::ManualClock> clock_ =
        std::make_shared<zuno::testing::ManualClock>();
    std::shared_ptr<SettingsService> settings_;
    std::shared_ptr<LyricsIndexHandle> handle_;
    ipc::HeadlessHost host_;
    // Guards waits_, seen_ and before_write_, which the test thread and the task's thread both
    // reach.
    std::mutex waits_mutex_;
    std::condition_variable waits_changed_;
    std::vector<IndexWait> waits_;
    std::size_t seen_ = 0;
    std::function<void(std::int64_t)> before_write_;
    std::thread task_;
};

}  // namespace zuno::core::lyrics_index::testing
