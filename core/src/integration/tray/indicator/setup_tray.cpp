#include "integration/tray/indicator/setup_tray.hpp"

#include "integration/tray/indicator/indicator_tray.hpp"
#include "zuno/core/integration/tray/tray_state.hpp"
#include "zuno/core/ipc/app_state.hpp"

namespace zuno::core::integration::tray {

void setup_tray(const ipc::AppHandle& app, runtime::MainThread& main) {
    const auto state = app.states().find<ipc::AppState>();
    if (!state) {
        return;
    }
    auto tray = create_tray(app, make_indicator_tray(main, default_tray_icon_folder()));
    if (tray && state->engine_events) {
        state->engine_events->set_tray(tray);
    }
}

}  // namespace zuno::core::integration::tray
