/*
 * Runs the settings steps for one change once its turn comes; a step that throws is logged and the
 * remaining ones still run.
 */
#include "zuno/core/settings/settings_appliers.hpp"

#include <cxxabi.h>

#include <exception>

#include "zuno/domain/contained.hpp"
#include "zuno/domain/log.hpp"

namespace zuno::core {
namespace {

constexpr std::string_view kSettingsStepsTarget = "zuno_lib::settings";

}  // namespace

void apply_settings_in_turn(SettingsApplyTurn turn, const SettingsAppliers& appliers,
                            const domain::Settings& settings) {
    turn.wait();
    for (const auto& step : appliers) {
        try {
            step.apply(settings);
        } catch (const abi::__forced_unwind&) {
            // The turn's destructor passes it on during unwinding, so later changes are not left
            // waiting.
            throw;  // a cancelled thread keeps unwinding
        } catch (...) {
            domain::log::error(
                kSettingsStepsTarget, "A settings step failed",
                {{"step", step.name},
                 {"error", domain::exception_payload_message(std::current_exception())}});
        }
    }
    // Passed on after the last step, so two changes never interleave their steps.
    turn.pass_on();
}

}  // namespace zuno::core
