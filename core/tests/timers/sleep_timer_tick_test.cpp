// The timers task's tick on a manual clock: when the sleep fade starts and over how long, the
// pause at the deadline, the fade dropped and restarted around a pause, and what the page is
// told at each step.
#include <gtest/gtest.h>

#include "timers/timers_fixture.hpp"

namespace zuno::core::timers {
namespace {

namespace commands = zuno::audio::engine_commands;
using domain::PlaybackStatus;
using testing::Names;

// Nothing ticks by itself here: time moves through at() and the timers act when tick() is called,
// so each command can be tied to one tick. The fixture's default fade window is 30,000 ms.
class SleepTimerTick : public testing::TimersFixture {
  protected:
    // Ticks every 250 ms of the timer clock from `from` to `to`, both included; the engine
    // commands sent on the way, each with the tick's time.
    std::vector<std::pair<std::int64_t, zuno::audio::EngineCommand>> tick_through(std::int64_t from,
                                                                                  std::int64_t to) {
        // sent() empties the engine link, so a command left there before the call would be booked
        // on the first tick. Callers that count commands drain the link first.
        std::vector<std::pair<std::int64_t, zuno::audio::EngineCommand>> out;
        for (std::int64_t t = from; t <= to; t += 250) {
            // The clock is set before the tick, so the tick sees exactly `t` and the recorded time
            // is the one it decided on.
            at(t);
            tick();
            for (auto& command : sent()) {
                out.emplace_back(t, std::move(command));
            }
        }
        return out;
    }
};

TEST_F(SleepTimerTick, ATenMinuteTimerFadesOverItsLastHalfMinuteThenPauses) {
    engine_status(PlaybackStatus::Playing);
    ASSERT_TRUE(sleep_timer(duration(600'000)).resolved());
    EXPECT_TRUE(sent().empty()) << "setting a duration timer arms no stop";
    // Drops the event published by setting the timer, so that events[0] below is the one from the
    // start of the fade.
    timers_events();

    // This makes 2,401 ticks, the last one 250 ms past the deadline. Expecting two commands in
    // total therefore also shows that the fade is not sent again on the way and the pause is not
    // repeated.
    const auto commands_sent = tick_through(250, 600'250);
    ASSERT_EQ(commands_sent.size(), 2u);
    // The tick at 569,750 still has 30,250 ms left, more than the window of 30,000, so the fade
    // has to wait for the next one.
    EXPECT_EQ(commands_sent[0].first, 570'000) << "the first tick with 30,000 ms or less left";
    const auto& fade = std::get<commands::SleepFade>(commands_sent[0].second);
    EXPECT_TRUE(fade.active);
    EXPECT_EQ(fade.ms, 30'000u) << "over the time left";
    EXPECT_EQ(commands_sent[1].first, 600'000) << "the deadline";
    EXPECT_TRUE(std::holds_alternative<commands::Pause>(commands_sent[1].second));

    const auto events = timers_events();
    // Ticks that change nothing publish nothing: the countdown alone is no event, the start of the
    // fade and the end of the timer are.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["sleep"]["fading"], true);
    EXPECT_EQ(events[0]["sleep"]["remainingMs"], 30'000);
    EXPECT_TRUE(events[1]["sleep"].is_null()) << "the timer is gone at the deadline";
    EXPECT_TRUE(timers_state()["sleep"].is_null());
}

TEST_F(SleepTimerTick, TheFadeSettingDecidesWhenTheFadeStarts) {
    struct Row {
        const char* why;
        std::uint32_t fade_ms;
        std::optional<std::uint32_t> fade_over;  // the first tick's fade, none for no fade
    };
    // In the first row the window of 90,000 ms is longer than the timer. The tick at 250 is
    // already inside it, and the fade gets 60,000 - 250 = 59,750 ms.
    const Row rows[] = {
        {"a duration shorter than the fade: the fade starts at the first tick, over all of it",
         90'000, 59'750},
        {"sleepFadeMs 0: no fade at all, the pause at the deadline", 0, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        set_fade(row.fade_ms);
        engine_status(PlaybackStatus::Playing);
        // The row before left the clock at 60,000. It goes back to 0 before the timer is set,
        // because the deadline is counted from the moment of setting.
        at(0);
        ASSERT_TRUE(sleep_timer(duration(60'000)).resolved());
        const auto commands_sent = tick_through(250, 60'000);
        std::vector<std::uint32_t> fades;
        std::size_t pauses = 0;
        for (const auto& [t, command] : commands_sent) {
            if (const auto* fade = std::get_if<commands::SleepFade>(&command)) {
                EXPECT_EQ(t, 250);
                fades.push_back(fade->ms);
            }
            pauses += std::holds_alternative<commands::Pause>(command) ? 1 : 0;
        }
        // Comparing the whole list catches a missing fade as well as a second one.
        EXPECT_EQ(fades, row.fade_over ? std::vector<std::uint32_t>{*row.fade_over}
                                       : std::vector<std::uint32_t>{});
        EXPECT_EQ(pauses, 1u);
        timers_events();
    }
}

TEST_F(SleepTimerTick, APauseDuringTheFadeDropsItAndAResumeStartsANewOne) {
    engine_status(PlaybackStatus::Playing);
    ASSERT_TRUE(sleep_timer(duration(600'000)).resolved());
    // The second of these two ticks starts the fade. The returned commands are dropped on purpose,
    // which leaves the link empty for the check after the pause.
    tick_through(569'750, 570'000);
    timers_events();

    engine_status(PlaybackStatus::Paused);
    EXPECT_TRUE(tick_through(570'250, 575'000).empty()) << "no cancel at the pause";
    const auto paused = timers_events();
    // Twenty paused ticks give a single event: `fading` turns false once and later ticks find
    // nothing new to tell.
    ASSERT_EQ(paused.size(), 1u);
    EXPECT_EQ(paused[0]["sleep"]["fading"], false);

    engine_status(PlaybackStatus::Playing);
    const auto resumed = tick_through(575'250, 575'250);
    ASSERT_EQ(resumed.size(), 1u);
    const auto& fade = std::get<commands::SleepFade>(resumed[0].second);
    EXPECT_TRUE(fade.active);
    // The pause does not move the deadline: 600,000 - 575,250 = 24,750 ms.
    EXPECT_EQ(fade.ms, 24'750u) << "a new fade over the time then left";
}

TEST_F(SleepTimerTick, PausedAtTheDeadlineStillPausesAndAFadingTimerIsCancelledOnce) {
    engine_status(PlaybackStatus::Paused);
    ASSERT_TRUE(sleep_timer(duration(60'000)).resolved());
    // One jump straight to the deadline, without a tick inside the fade window, so the pause comes
    // with no fade before it.
    at(60'000);
    tick();
    EXPECT_EQ(sent_names(), Names{"Pause"}) << "the pause is sent all the same";

    struct Row {
        const char* why;
        nlohmann::json replacement;
    };
    const Row rows[] = {
        {"replaced by another duration", duration(120'000)},
        {"replaced by an end-of-track timer", {{"kind", "end_of_track"}}},
        {"cancelled", nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        at(0);
        engine_status(PlaybackStatus::Playing);
        ASSERT_TRUE(sleep_timer(duration(60'000)).resolved());
        at(30'000);
        tick();  // 30 s left, within the fade window: fading
        // Reading the names also drains the fade's start, so the loop below counts just what the
        // replacement sends.
        ASSERT_EQ(sent_names(), Names{"SleepFade"});
        ASSERT_TRUE(sleep_timer(row.replacement).resolved());
        std::size_t cancels = 0;
        for (const auto& command : sent()) {
            if (const auto* fade = std::get_if<commands::SleepFade>(&command)) {
                cancels += fade->active ? 0 : 1;
            }
        }
        EXPECT_EQ(cancels, 1u);
        if (!row.replacement.is_null()) {
            EXPECT_EQ(timers_state()["sleep"]["fading"], false) << "the new timer starts unfaded";
        }
        ASSERT_TRUE(sleep_timer(nullptr).resolved());
        // No tick ran since the replacement, so it never began to fade and its removal has no fade
        // to cancel. In the last row there is no timer left at all.
        for (const auto& name : sent_names()) {
            EXPECT_NE(name, "SleepFade") << "cancelling a timer that is not fading";
        }
    }
}

TEST_F(SleepTimerTick, RemainingTimeIsCountedFromTheDeadline) {
    ASSERT_TRUE(sleep_timer(duration(1'800'000)).resolved());
    at(1'000'700);
    // No tick is needed: the time left is worked out when the state is asked for, 1,800,000 -
    // 1,000,700 = 799,300.
    EXPECT_EQ(timers_state()["sleep"]["remainingMs"], 799'300);
    at(1'900'000);
    // The clock is 100,000 ms past the deadline, but without a tick the timer still exists, so the
    // value has to stop at 0.
    EXPECT_EQ(timers_state()["sleep"]["remainingMs"], 0) << "never below 0 past the deadline";
}

}  // namespace
}  // namespace zuno::core::timers
