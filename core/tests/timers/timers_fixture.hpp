#pragma once
// The timers over the queue playback fixture: a manual timer clock, the timer commands through
// the headless host, and the next-track feed run in the publishing thread (the context has no
// runtime), so that every engine command of a change is there when the call returns.
#include <gtest/gtest.h>

#include "helpers/manual_clock.hpp"
#include "playback/queue_playback_fixture.hpp"
#include "zuno/core/commands/playback/timer_commands.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/playback/timer_links.hpp"
#include "zuno/core/settings/settings_service.hpp"
#include "zuno/core/timers/timers.hpp"

namespace zuno::core::timers::testing {

using Names = std::vector<std::string>;

class TimersFixture : public playback::testing::QueuePlaybackFixture {
  protected:
    explicit TimersFixture(std::uint32_t sleep_fade_ms = 30'000) {
        context_ = std::make_shared<playback::PlaybackContext>(catalog::make_catalog_store(store_),
                                                               nullptr);
        context_->queue.fill(queue_);
        domain::Settings settings;
        settings.playback.sleep_fade_ms = sleep_fade_ms;
        settings_ = std::make_shared<SettingsService>(store_, settings);
        timers_ =
            std::make_shared<Timers>(app(), clock_, playback::timer_links(links()), settings_);
        auto state = std::make_shared<ipc::AppState>();
        state->timers = timers_;
        state->queue = queue_;
        host_.app().states().manage(state);
        ipc::register_timer_commands(host_.router());
    }

    void set_fade(std::uint32_t ms) {
        auto settings = *settings_->snapshot();
        settings.playback.sleep_fade_ms = ms;
        settings_->replace(settings);
    }
    // The engine's status alone, its join flags off.
    void engine_status(domain::PlaybackStatus status, bool gapless = false,
                       bool crossfade = false) {
        zuno::audio::EngineState state;
        state.track_id = 1;
        state.status = status;
        state.gapless = gapless;
        state.crossfade = crossfade;
        engine_.publish(state);
    }

    void at(std::int64_t ms) { clock_->set(std::chrono::milliseconds(ms)); }
    void tick() { timers_tick(*timers_); }

    ipc::InvokeOutcome sleep_timer(const nlohmann::json& timer) {
        return host_.invoke("set_sleep_timer", nlohmann::json{{"timer", timer}});
    }
    static nlohmann::json duration(std::uint64_t ms) {
        return {{"kind", "duration"}, {"durationMs", ms}};
    }
    ipc::InvokeOutcome stop_after_current(bool enabled) {
        return host_.invoke("set_stop_after_current", nlohmann::json{{"enabled", enabled}});
    }
    nlohmann::json timers_state() { return host_.invoke("get_timers_state").value(); }

    // The `timers:changed` payloads since the last call.
    std::vector<nlohmann::json> timers_events() {
        std::vector<nlohmann::json> out;
        for (const auto& event : host_.events()) {
            if (event.name == "timers:changed") {
                out.push_back(nlohmann::json::parse(event.json));
            }
        }
        host_.clear_events();
        return out;
    }
    // The engine commands since the last call, the feed's SetNext left out.
    std::vector<zuno::audio::EngineCommand> sent() {
        std::vector<zuno::audio::EngineCommand> out;
        for (auto& command : engine_.take()) {
            if (!std::holds_alternative<zuno::audio::engine_commands::SetNext>(command)) {
                out.push_back(std::move(command));
            }
        }
        return out;
    }
    Names sent_names() { return zuno::testing::engine_command_names(sent()); }

    std::shared_ptr<zuno::testing::ManualClock> clock_ =
        std::make_shared<zuno::testing::ManualClock>();
    std::shared_ptr<SettingsService> settings_;
    std::shared_ptr<Timers> timers_;
};

}  // namespace zuno::core::timers::testing
