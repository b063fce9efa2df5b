#include "app/bootstrap/bootstrap.hpp"

#include "app/bootstrap/services_stage.hpp"
#include "zuno/core/app/run_stage.hpp"
#include "zuno/core/app/safe_mode.hpp"
#include "zuno/domain/log.hpp"

namespace zuno::core::app {

std::expected<std::shared_ptr<AppState>, StartupError> run_bootstrap(BootstrapInput input) {
    ServicesInput services;
    services.folders = std::make_shared<const AppFolders>(std::move(input.folders));

    // The "database" stage and the settings load come with the store and the settings service.

    const bool safe_mode = safe_mode_at_start(input.env, input.args);
    services.safe_mode = std::make_shared<std::atomic<bool>>(safe_mode);
    if (safe_mode) {
        domain::log::warn(kBootstrapTarget,
                          "Safe mode: the custom theme and the user CSS are off for this session");
    }

    // The crash marker check comes with the crash marker module.

    return bootstrap_services_stage(std::move(services));
}

}  // namespace zuno::core::app
