// What tells the update service that its inputs changed: the safe-mode commands and the settings
// steps, each recomputing the update client's gate.
#include <gtest/gtest.h>

#include "zuno/core/commands/app/app_commands.hpp"
#include "zuno/core/commands/settings/program_settings_appliers.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/headless_host.hpp"
#include "zuno/core/settings/settings_service.hpp"
#include "zuno/core/update/update_service.hpp"
#include "zuno/testing/recording_sink.hpp"

namespace zuno::core::update {
namespace {

// An application state whose updater has no key, so no client: only its gate is watched.
std::shared_ptr<ipc::AppState> state_with_updater(bool check_updates) {
    // The order matters here: the settings service and the updater's parts are filled from this
    // one state before the updater is built, so the commands and the updater work on the same
    // objects.
    auto state = std::make_shared<ipc::AppState>();
    domain::Settings settings;
    settings.online.check_updates = check_updates;
    state->settings = std::make_shared<SettingsService>(store::Store{}, settings);
    UpdateServiceParts parts;
    parts.settings = state->settings;
    // The updater gets the state's own shared flag and not a copy of its value. With a separate
    // flag it could not see what the safe-mode commands set.
    parts.safe_mode = state->safe_mode;
    // Declared before the build, so that what the build logs goes to this sink.
    const testing::ScopedRecordingSink quiet;
    state->updates = build_update_service(std::move(parts));
    return state;
}

TEST(UpdateWakeLinks, SafeModeClosesTheGateAndLeavingItOpensIt) {
    ipc::HeadlessHost host;
    ipc::register_app_commands(host.router(), ipc::AppCommandServices{"2.40.5", {}});
    auto state = state_with_updater(true);
    host.app().states().manage(state);
    // Bound once and loaded again after each command: the commands have to change this very
    // object, not put a new gate in its place.
    const auto& gate = *state->updates->gate();
    EXPECT_TRUE(gate.load()) << "built with checks on";
    ASSERT_TRUE(host.invoke("safe_mode_enter").resolved());
    EXPECT_FALSE(gate.load());
    ASSERT_TRUE(host.invoke("safe_mode_exit").resolved());
    EXPECT_TRUE(gate.load());
}

TEST(UpdateWakeLinks, TheSettingsStepsFollowTheSwitch) {
    auto state = state_with_updater(false);
    const auto steps = program_settings_appliers(*state);
    const auto wake = std::find_if(steps.begin(), steps.end(), [](const auto& step) {
        return step.name == "update_service_wake";
    });
    ASSERT_NE(wake, steps.end());
    // On comes first because the updater was built with checks off: true shows that the step opens
    // the gate, false that it closes it again.
    for (bool on : {true, false}) {
        auto settings = *state->settings->snapshot();
        settings.online.check_updates = on;
        // The service holds the new settings before the step runs, and the step is handed the same
        // ones, so both sources agree.
        state->settings->replace(settings);
        wake->apply(settings);
        EXPECT_EQ(state->updates->gate()->load(), on);
    }
    // The temporary state is gone after this statement, so these steps are only looked at by name
    // and not applied.
    const auto without = program_settings_appliers(ipc::AppState{});
    EXPECT_TRUE(std::none_of(without.begin(), without.end(), [](const auto& step) {
        return step.name == "update_service_wake";
    })) << "no updater, no step";
}

}  // namespace
}  // namespace zuno::core::update
