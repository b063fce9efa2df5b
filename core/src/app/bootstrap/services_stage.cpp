#include "app/bootstrap/services_stage.hpp"

#include <chrono>

#include "zuno/core/app/run_stage.hpp"
#include "zuno/domain/log.hpp"

namespace zuno::core::app {

std::expected<std::shared_ptr<AppState>, StartupError> bootstrap_services_stage(
    ServicesInput input) {
    const auto t0 = std::chrono::steady_clock::now();
    bool has_audio_output = false;

    // The "audio_engine", "services" and "window" stages come with the engine, the playback
    // session and the shell.

    domain::log::info(kBootstrapTarget, "bootstrap complete",
                      {{"elapsed_ms", elapsed_ms(t0, std::chrono::steady_clock::now())},
                       {"has_audio_output", has_audio_output}});
    auto state = std::make_shared<AppState>();
    state->folders = std::move(input.folders);
    state->safe_mode = std::move(input.safe_mode);
    return state;
}

}  // namespace zuno::core::app
