#pragma once
// The report handler as the real engine's sink on the test script's null sink, over the queue
// playback fixture's library.db and queue: generated tone files (and corrupt ones), the engine
// started with chosen settings, and waits with generous limits for what the engine does.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <thread>

#include "playback/queue_playback_fixture.hpp"
#include "zuno/audio/engine/system_engine.hpp"
#include "zuno/audio/output/pulse_host.hpp"
#include "zuno/core/commands/queue/queue_commands.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/playback/engine_reports/engine_report_handler.hpp"
#include "zuno/core/playback/steps/queue_steps.hpp"
#include "zuno/core/settings/settings_service.hpp"

namespace zuno::core::playback::on_engine {

using std::chrono::milliseconds;

class ReportsOnEngine : public playback::testing::QueuePlaybackFixture {
  protected:
    void start_engine(bool private_session) {
        domain::Settings s;
        s.playback.private_session = private_session;
        start_engine(s);
    }
    void start_engine(const domain::Settings& settings) {
        settings_ = std::make_shared<SettingsService>(store_, settings);
        handler_ = std::make_shared<EngineReportHandler>(
            app(), EngineReportHandler::Links{std::make_shared<const store::Store>(store_), queue_,
                                              context_, settings_, skip_clock_});
        auto started = zuno::audio::start_system_engine(
            zuno::audio::output::make_pulse_host(), handler_,
            zuno::audio::SystemEngineOptions{std::nullopt, 0, 0, false});
        ASSERT_TRUE(started.has_value())
            << "needs the null sink: " << zuno::audio::audio_error_debug(started.error());
        engine_handle_ = std::shared_ptr<zuno::audio::EngineHandle>(std::move(*started));
        handler_->set_engine_link(engine_handle_);
    }
    void TearDown() override {
        if (engine_handle_) {
            zuno::audio::stop_system_engine(*engine_handle_);
        }
    }

    // A tone of `length`, by default long enough for the feed to hand the engine the next track
    // well before this one's end, and no longer: the tests wait for the tones to play.
    std::int64_t add_tone(int hz, milliseconds length = milliseconds(1000),
                          const std::string& artist = "") {
        const auto id = add_track(
            true, artist.empty() ? "" : "An album", artist, [&](const std::filesystem::path& file) {
                const auto command = "sox -n -r 44100 -c 2 -b 16 '" + file.string() + "' synth " +
                                     std::to_string(44'100 * length.count() / 1000) + "s sine " +
                                     std::to_string(hz) + " gain -6 2>/dev/null";
                ASSERT_EQ(std::system(command.c_str()), 0);
            });
        sql_->exec("UPDATE tracks SET duration_ms = " + std::to_string(length.count()) +
                   " WHERE id = " + std::to_string(id));
        return id;
    }
    // A file that is there but holds no audio: prepared like any track, refused by the engine.
    std::int64_t add_corrupt() {
        return add_track(true, "", "", [](const std::filesystem::path& file) {
            std::ofstream(file, std::ios::binary) << std::string(4096, 'x');
        });
    }
    playback::PlaybackLinks engine_links() const {
        auto links = this->links();
        links.engine = engine_handle_;
        return links;
    }
    void send(zuno::audio::EngineCommand command) {
        zuno::audio::send_engine_command(*engine_handle_, std::move(command));
    }
    zuno::audio::EngineState engine_state() const {
        return zuno::audio::engine_state_snapshot(*engine_handle_);
    }
    std::vector<std::string> history() {
        return sql_->rows("SELECT track_id, completed, counted FROM play_events ORDER BY id");
    }
    // The events of one name so far, kept for later reads (unlike `queue_events`).
    std::vector<nlohmann::json> events_named(std::string_view name) {
        std::vector<nlohmann::json> out;
        for (const auto& event : host_.events()) {
            if (event.name == name) {
                out.push_back(nlohmann::json::parse(event.json));
            }
        }
        return out;
    }
    std::vector<int> queue_indexes() {
        std::vector<int> indexes;
        for (const auto& state : events_named("queue:changed")) {
            indexes.push_back(state["currentIndex"].get<int>());
        }
        return indexes;
    }
    static bool wait_for(const std::function<bool()>& done, milliseconds limit) {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) {
                return false;
            }
            std::this_thread::sleep_for(milliseconds(20));
        }
        return true;
    }
    bool wait_until_stopped_on(std::int64_t track, milliseconds limit = std::chrono::seconds(20)) {
        return wait_for(
            [&] {
                const auto s = engine_state();
                return s.track_id == track && s.status == domain::PlaybackStatus::Stopped;
            },
            limit);
    }
    bool wait_until_playing(std::int64_t track, milliseconds limit = std::chrono::seconds(20)) {
        return wait_for(
            [&] {
                const auto s = engine_state();
                return s.track_id == track && s.status == domain::PlaybackStatus::Playing;
            },
            limit);
    }
    // Plays the tones from the first, gaplessly or not, and waits until the engine has stopped
    // after the last.
    void play_through(const std::vector<std::int64_t>& ids, bool gapless = true) {
        send(zuno::audio::engine_commands::SetGapless{gapless});
        ASSERT_TRUE(playback::queue_steps::play_queue_from(app(), engine_links(), ids, 0, {}));
        ASSERT_TRUE(wait_until_stopped_on(ids.back()));
    }

    // The queue commands as the page calls them, over the real engine.
    void use_queue_commands() {
        ipc::register_queue_commands(host_.router());
        auto state = std::make_shared<ipc::AppState>();
        state->queue = queue_;
        state->playback = context_;
        state->engine = engine_handle_;
        host_.app().states().manage(state);
    }
    bool call(std::string_view command) {
        auto outcome = std::make_shared<ipc::InvokeOutcome>();
        host_.router().invoke(ipc::InvokeRequest{std::string(command),
                                                 nlohmann::json::object(),
                                                 {},
                                                 [outcome](ipc::ReplyKind kind, std::string json) {
                                                     outcome->kind = kind;
                                                     outcome->json = std::move(json);
                                                     outcome->answered = true;
                                                 }});
        host_.main_thread().run_until([&] { return outcome->answered; }, std::chrono::seconds(20));
        return outcome->resolved();
    }

    // What the failure-skip task waits on; a test may put its own clock here before the start.
    std::shared_ptr<const runtime::Clock> skip_clock_ = std::make_shared<runtime::SteadyClock>();
    std::shared_ptr<SettingsService> settings_;
    std::shared_ptr<EngineReportHandler> handler_;
    std::shared_ptr<zuno::audio::EngineHandle> engine_handle_;
};

}  // namespace zuno::core::playback::on_engine
