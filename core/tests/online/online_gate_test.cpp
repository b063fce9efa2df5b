// The online gate over the context the services stage builds: which feature gets the client,
// the four lookup permits, the gate and the worker's wake following safe mode and the settings
// steps, and the status and clear commands.
#include <vector>

#include "online_commands_rig.hpp"
#include "zuno/core/commands/app/app_commands.hpp"
#include "zuno/core/commands/settings/program_settings_appliers.hpp"
#include "zuno/core/online/online_gate.hpp"
#include "zuno/online/client/online_app_error.hpp"
#include "zuno/store/online_cache.hpp"

namespace zuno::core::online_testing {
namespace {

using online::OnlineFeature;

// Fixture that adds the app commands to the rig's router and gives the tests two helpers, one to
// set the online group and one to ask whether the worker was woken.
class OnlineGate : public OnlineCommandsRig {
  protected:
    OnlineGate() {
        ipc::register_app_commands(host_.router(), ipc::AppCommandServices{"2.50", {}});
    }
    // Replaces the group in memory without going through update_settings, so its apply steps do
    // not run. A test that needs the gate to follow calls wake_background_worker or applies the
    // step itself.
    void set_online(const domain::OnlineSettings& group) {
        auto settings = *state_->settings->snapshot();
        settings.online = group;
        state_->settings->replace(settings);
    }
    // Waits with a deadline of now, so it returns at once and reports whether a wake was pending.
    // Asking also uses the wake up: a second call without a new wake gives false.
    bool woken() {
        return state_->online->worker_wake.wait(state_->online->clock->now()) ==
               runtime::WakeResult::Woken;
    }
};

TEST_F(OnlineGate, HandsOutTheClientOnlyWhenSafeModeMasterAndFeatureAllow) {
    // Kept aside because the last row sets the context's client to null; it is put back after the
    // loop.
    const auto client = state_->online->client;
    ASSERT_NE(client, nullptr) << "the program's client builds without a network";
    const struct {
        bool safe;
        bool master;
        bool covers;
        bool lyrics;
        bool has_client;
        OnlineFeature feature;
        bool gets;
        const char* why;
    } rows[] = {
        {false, true, true, false, true, OnlineFeature::Covers, true, "all allow"},
        {false, true, false, true, true, OnlineFeature::Covers, false, "covers switched off"},
        {false, true, false, true, true, OnlineFeature::Lyrics, true, "lyrics on, covers off"},
        {false, true, false, false, true, OnlineFeature::Lyrics, false, "lyrics off"},
        {false, false, true, true, true, OnlineFeature::Covers, false, "master off"},
        {true, true, true, true, true, OnlineFeature::Covers, false, "safe mode, all on"},
        {false, true, true, true, false, OnlineFeature::Covers, false, "no client was built"},
    };
    for (const auto& row : rows) {
        // Each row sets safe mode, the group and the client anew, so no row depends on the one
        // before it.
        state_->safe_mode->store(row.safe);
        // The group takes lyrics before covers, while the rows list covers first, so the two must
        // not be swapped here.
        set_online(
            {row.master, row.lyrics, row.covers, false, false, false, false, true, false, false});
        state_->online->client = row.has_client ? client : nullptr;
        EXPECT_EQ(online::online_client_if_enabled(*state_->online, row.feature) != nullptr,
                  row.gets)
            << row.why;
    }
    state_->online->client = client;
}

TEST_F(OnlineGate, FourLookupsAtOnceAndAFifthFailsUntilOneEnds) {
    std::vector<online::LookupPermit> held;
    for (int i = 0; i < 4; ++i) {
        auto permit = online::acquire_lookup_permit(*state_->online);
        ASSERT_TRUE(permit.has_value()) << i;
        // The permit has to be moved into the vector to stay held; left in the loop it would end
        // with each round and the fifth request would succeed.
        held.push_back(std::move(*permit));
    }
    auto fifth = online::acquire_lookup_permit(*state_->online);
    ASSERT_FALSE(fifth.has_value());
    EXPECT_EQ(fifth.error().code(), "ONLINE_RATE_LIMITED");
    EXPECT_EQ(fifth.error().message(), "Too many online lookups at once");
    EXPECT_EQ(fifth.error().severity(), domain::Severity::Warning);
    // Destroying the last permit frees its place. Three are still held, so exactly one lookup can
    // run below.
    held.pop_back();
    // A lookup that takes the freed permit and fails gives it back as it ends.
    auto failing_lookup = [&]() -> std::expected<void, domain::AppError> {
        auto permit = online::acquire_lookup_permit(*state_->online);
        if (!permit) {
            return std::unexpected(permit.error());
        }
        // The permit is a local of the lambda, so leaving by this error path releases it like any
        // other return.
        return std::unexpected(
            zuno::online::online_error_to_app_error(zuno::online::OnlineError::timeout()));
    };
    // If a failed lookup kept its permit, the second round would report ONLINE_RATE_LIMITED
    // instead of the lookup's own error.
    for (int i = 0; i < 3; ++i) {
        auto failed = failing_lookup();
        ASSERT_FALSE(failed.has_value());
        EXPECT_EQ(failed.error().code(), "ONLINE_REQUEST_FAILED") << "each time a permit was free";
    }
}

TEST_F(OnlineGate, SafeModeAndTheSettingsStepTurnTheGateAndWakeTheWorker) {
    set_online({true, false, false, false, false, false, false, true, false, false});
    online::wake_background_worker(*state_->online);
    // Uses up the wake just made, so the next woken() can only report the one caused by entering
    // safe mode.
    ASSERT_TRUE(woken());
    EXPECT_TRUE(state_->online->online_gate->load());

    ASSERT_TRUE(host_.invoke("safe_mode_enter").resolved());
    EXPECT_FALSE(state_->online->online_gate->load());
    EXPECT_TRUE(woken());
    ASSERT_TRUE(host_.invoke("safe_mode_exit").resolved());
    EXPECT_TRUE(state_->online->online_gate->load());
    EXPECT_TRUE(woken());
    ASSERT_TRUE(host_.invoke("safe_mode_exit").resolved());
    // The exit before it had its wake consumed, so a wake here could only come from the repeated
    // command.
    EXPECT_FALSE(woken()) << "leaving safe mode twice changes nothing the second time";

    // update_settings turning the master switch off: the apply step closes the gate.
    set_online({false, false, false, false, false, false, false, true, false, false});
    bool stepped = false;
    for (const auto& step : program_settings_appliers(*state_, {})) {
        // The step is found by name in the list of appliers; the flag makes the test fail if no
        // step of that name was there to run.
        if (step.name == "online_gate") {
            step.apply(*state_->settings->snapshot());
            stepped = true;
        }
    }
    EXPECT_TRUE(stepped);
    EXPECT_FALSE(state_->online->online_gate->load());
    EXPECT_TRUE(woken());
}

TEST_F(OnlineGate, StatusCountsTheCacheAndClearLeavesOfflineAsItWas) {
    auto empty = host_.invoke("online_status");
    ASSERT_TRUE(empty.resolved()) << empty.json;
    EXPECT_EQ(
        empty.value(),
        (json{{"enabled", false}, {"offline", false}, {"cacheEntries", 0}, {"cacheBytes", 0}}));
    EXPECT_EQ(host_.invoke("online_clear_cache").value(), 0);

    // Only the values count towards cacheBytes: 7 + 5 = 12.
    ASSERT_TRUE(store::online_cache_put(store_, std::string(300, 'k'), std::string(7, 'v'), 1, 1));
    ASSERT_TRUE(store::online_cache_put(store_, "b", std::string(5, 'v'), 1, 1));
    // One service marked unreachable for the next hour is enough for the status to say offline.
    // The time is taken from the client's own monotonic clock, the one the mark is set against.
    state_->online->client->unreachable_until().set(
        "musicbrainz", state_->online->client->monotonic_clock().now() + std::chrono::hours(1));
    set_online({true, false, false, false, false, false, false, true, false, false});
    online::wake_background_worker(*state_->online);
    auto full = host_.invoke("online_status");
    EXPECT_EQ(full.value(),
              (json{{"enabled", true}, {"offline", true}, {"cacheEntries", 2}, {"cacheBytes", 12}}))
        << "the key's 300 bytes are not counted";
    // The command returns the number of entries removed. The status after it still says offline,
    // because clearing the cache leaves the unreachable mark alone.
    EXPECT_EQ(host_.invoke("online_clear_cache").value(), 2);
    EXPECT_EQ(host_.invoke("online_status").value(),
              (json{{"enabled", true}, {"offline", true}, {"cacheEntries", 0}, {"cacheBytes", 0}}));
    ASSERT_TRUE(host_.invoke("safe_mode_enter").resolved());
    EXPECT_EQ(host_.invoke("online_status").value()["enabled"], false)
        << "off in safe mode with the master switch on";
}

}  // namespace
}  // namespace zuno::core::online_testing
