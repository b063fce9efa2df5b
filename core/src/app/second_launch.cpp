#include "app/second_launch.hpp"

#include "zuno/core/app/safe_mode.hpp"
#include "zuno/domain/log.hpp"

namespace zuno::core::app {

void on_second_launch(const std::shared_ptr<AppState>& state,
                      const platform::gtk::LaunchRequest& request) {
    if (state && has_safe_mode_argument(request.args)) {
        // appearance:changed on a switch from off comes with the typed events.
        state->safe_mode->exchange(true);
    }
    domain::log::info(kWindowTarget, "Second launch intercepted; focusing the running instance",
                      {{"arg_count", request.args.size()}});
    // Bringing the main window forward comes with the shell; handing the arguments to the
    // open-files pipeline comes with opening files from outside.
}

}  // namespace zuno::core::app
