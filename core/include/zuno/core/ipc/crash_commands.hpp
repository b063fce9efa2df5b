#pragma once
// The crash prompt's report command, `crash_report_get`, and where the home folder that every
// report hides comes from.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "zuno/core/ipc/ipc_router.hpp"

namespace zuno::core::ipc {

// Where the home folder comes from, in this order: the user's password-database entry, then the
// environment's HOME, then USERPROFILE.
struct HomeFolderSources {
    std::function<std::optional<std::string>()> profile_folder;
    std::function<std::optional<std::string>(std::string_view name)> env;
};
HomeFolderSources system_home_sources();

void register_crash_commands(IpcRouter& router, HomeFolderSources home = system_home_sources());

}  // namespace zuno::core::ipc
