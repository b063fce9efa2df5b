#pragma once
// The root commands through the headless host over a roots rig; the scripted dialog service
// answers the pickers.
#include <string>

#include "library/hosted_roots_rig.hpp"
#include "zuno/core/commands/library/library_root_commands.hpp"

namespace zuno::core::library::testing {

class RootCommandsRig : public HostedRootsRig {
  public:
    explicit RootCommandsRig(std::string language = "en",
                             domain::LibrarySettings library = domain::library_settings_default())
        : HostedRootsRig(std::move(language), std::move(library)) {
        ipc::register_library_root_commands(host.router());
    }

    // Answers the folder pickers.
    std::shared_ptr<dialogs::ScriptedDialogService>& pickers = dialogs;
};

}  // namespace zuno::core::library::testing
