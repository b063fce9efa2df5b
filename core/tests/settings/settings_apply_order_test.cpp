// Concurrent settings updates: every write is announced in the order the rows were written, no
// change is lost, and the apply runs follow the write order, so the settings in force at the end
// are always the stored ones.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "settings/settings_commands_fixture.hpp"
#include "zuno/core/settings/save_settings_change.hpp"
#include "zuno/testing/eventually.hpp"
#include "zuno/testing/recording_sink.hpp"

namespace zuno::core::settings_commands_testing {
namespace settings_apply_order_test {

using namespace std::chrono_literals;
using zuno::testing::eventually;

class SettingsApplyOrderTest : public SettingsCommandsFixture {
  protected:
    json edited(std::string_view group, const std::function<void(json&)>& edit) {
        return update(group, group_value(group, edit));
    }
};

TEST(SettingsApplyTurns, ATurnComesOnlyAfterEveryLowerNumberPassedItOn) {
    SettingsApplyOrder order;
    auto first = order.take();
    auto second = order.take();
    auto third = order.take();
    second.pass_on();  // ended before its turn came, like an abandoned call

    std::atomic<bool> third_ran{false};
    std::thread waiter([&] {
        third.wait();
        third_ran = true;
    });
    EXPECT_TRUE(zuno::testing::eventually([&] { return order.waiting() == 1 || third_ran; }));
    EXPECT_FALSE(third_ran.load()) << "the first has not passed its turn on";
    {
        auto moved = std::move(first);  // the moved-from turn passes nothing on
    }
    waiter.join();
    EXPECT_TRUE(third_ran.load());
    SettingsApplyTurn none;
    none.wait();  // no place: nothing to wait for
}

TEST_F(SettingsApplyOrderTest, TwoGroupsAtOnceAreBothKeptAndTheLaterHoldsTheEarlier) {
    auto layout = start(edited("layout", [](json& v) { v["sidebarWidth"] = 300; }));
    auto playback = start(edited("playback", [](json& v) { v["fadeDurationMs"] = 4000; }));
    wait_for({layout, playback});
    ASSERT_TRUE(layout->resolved()) << layout->json;
    ASSERT_TRUE(playback->resolved()) << playback->json;

    const auto now = state_->settings->snapshot();
    EXPECT_EQ(now->layout.sidebar_width, 300);
    EXPECT_EQ(now->playback.fade_duration_ms, 4000u);
    EXPECT_EQ(stored_group("layout")["sidebarWidth"], 300);
    EXPECT_EQ(stored_group("playback")["fadeDurationMs"], 4000);

    const auto written = written_groups();
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(changed_groups(), written);
    const auto later = json::parse(written[1] == "layout" ? layout->json : playback->json);
    EXPECT_EQ(later["layout"]["sidebarWidth"], 300);
    EXPECT_EQ(later["playback"]["fadeDurationMs"], 4000);
}

TEST_F(SettingsApplyOrderTest, TwentyConcurrentUpdatesAreAnnouncedInTheOrderTheirRowsWereWritten) {
    std::vector<json> updates;
    for (int i = 0; i < 20; ++i) {
        switch (i % 4) {
            case 0:
                updates.push_back(edited("layout", [i](json& v) { v["sidebarWidth"] = 200 + i; }));
                break;
            case 1:
                updates.push_back(
                    edited("playback", [i](json& v) { v["fadeDurationMs"] = 1000 + 10 * i; }));
                break;
            case 2:
                updates.push_back(
                    edited("lyrics", [i](json& v) { v["globalOffsetMs"] = 1 + 10 * i; }));
                break;
            default:
                updates.push_back(
                    edited("audio", [i](json& v) { v["preampDb"] = -1.0 - 0.25 * i; }));
        }
    }
    std::vector<std::shared_ptr<ipc::InvokeOutcome>> calls;
    for (auto& u : updates) {
        calls.push_back(start(std::move(u)));
    }
    wait_for(calls);
    for (const auto& call : calls) {
        ASSERT_TRUE(call->resolved()) << call->json;
    }
    const auto written = written_groups();
    EXPECT_EQ(written.size(), 20u) << "every update changed its group";
    EXPECT_EQ(changed_groups(), written);
    // The last apply run is the newest stored settings.
    EXPECT_EQ(applied().back(), *state_->settings->snapshot());
}

TEST_F(SettingsApplyOrderTest, AnOlderRunHeldBackStillAppliesBeforeTheNewer) {
    std::mutex mutex;
    std::condition_variable changed;
    bool entered = false;
    bool released = false;
    before_steps_ = [&](const domain::Settings& s) {
        if (s.layout.sidebar_width != 200) {
            return;
        }
        std::unique_lock lock(mutex);
        entered = true;
        changed.notify_all();
        changed.wait(lock, [&] { return released; });
    };
    auto older = start(edited("layout", [](json& v) { v["sidebarWidth"] = 200; }));
    {
        std::unique_lock lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, 10s, [&] { return entered; }));
    }
    auto newer = start(edited("layout", [](json& v) { v["sidebarWidth"] = 300; }));
    ASSERT_TRUE(eventually([&] { return stored_group("layout")["sidebarWidth"] == 300; }));
    ASSERT_TRUE(eventually([&] { return state_->settings->apply_order().waiting() == 1; }))
        << "the newer run waits for its turn";
    EXPECT_FALSE(newer->answered) << "the newer run went ahead of the older one";
    {
        std::lock_guard lock(mutex);
        released = true;
    }
    changed.notify_all();
    wait_for({older, newer});
    ASSERT_TRUE(older->resolved() && newer->resolved());

    const auto runs = applied();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].layout.sidebar_width, 200) << "each run applies its own snapshot";
    EXPECT_EQ(runs[1].layout.sidebar_width, 300) << "the newest stored settings apply last";
    EXPECT_EQ(json::parse(older->json)["layout"]["sidebarWidth"], 200)
        << "the reply is the call's own snapshot";
}

TEST_F(SettingsApplyOrderTest, AThrowingStepOrAnAbandonedCallBlocksNoLaterRun) {
    zuno::testing::ScopedRecordingSink records;
    before_steps_ = [](const domain::Settings& s) {
        if (s.layout.sidebar_width == 200) {
            throw std::runtime_error("step broke");
        }
    };
    auto thrown = update_group("layout", [](json& v) { v["sidebarWidth"] = 200; });
    ASSERT_TRUE(thrown.resolved()) << "a failing step is not the command's failure";
    EXPECT_TRUE(records->has_message("A settings step failed"));
    EXPECT_EQ(applied().size(), 1u) << "the steps after the failing one still ran";

    {
        // A writer that never applies: its turn is dropped with the result.
        auto saved = save_settings_change(*state_->settings,
                                          domain::SettingsUpdate(domain::LayoutSettings{}), {});
        ASSERT_TRUE(saved.has_value());
    }
    auto next = update_group("layout", [](json& v) { v["sidebarWidth"] = 300; });
    ASSERT_TRUE(next.resolved()) << next.json;
    ASSERT_EQ(applied().size(), 2u);
    EXPECT_EQ(applied().back().layout.sidebar_width, 300);
}

TEST_F(SettingsApplyOrderTest, AfterEveryRoundOfConcurrentUpdatesTheStoredSettingsAreInForce) {
    const auto library = [&](std::vector<std::string> separators) {
        return edited("library", [&](json& v) { v["artistSeparators"] = separators; });
    };
    const auto advanced = [&](const char* level) {
        return edited("advanced", [&](json& v) { v["logLevel"] = level; });
    };
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        const std::vector<std::shared_ptr<ipc::InvokeOutcome>> calls = {
            start(advanced("debug")), start(advanced("warn")), start(library({";"})),
            start(library({" / ", ","}))};
        wait_for(calls);
        for (const auto& call : calls) {
            ASSERT_TRUE(call->resolved()) << call->json;
        }
        const auto stored = state_->settings->snapshot();
        ASSERT_EQ(applied_log_level_.load(), stored->advanced.log_level);
        ASSERT_EQ(state_->library_sync->artist_separators->snapshot(),
                  stored->library.artist_separators);
        ASSERT_EQ(stored_group("advanced")["logLevel"],
                  std::string(domain::wire::wire_name(stored->advanced.log_level)));
    }
}

}  // namespace settings_apply_order_test
}  // namespace zuno::core::settings_commands_testing
