#pragma once
// select_library_folder and the ledger commands through the headless host over a roots rig: the
// application state also holds the rig's folders (configuration, local and logs), and the
// ledger commands' day comes from a fixed instant in a chosen zone.
#include <chrono>
#include <memory>
#include <string>

#include "library/hosted_roots_rig.hpp"
#include "zuno/core/commands/ledger/ledger_commands.hpp"
#include "zuno/core/commands/library/select_library_folder.hpp"
#include "zuno/core/ledger/ledger_commands_state.hpp"

namespace zuno::core::library::testing {

struct FolderLedgerRigOptions {
    std::string language = "en";
    domain::LibrarySettings library = domain::library_settings_default();
    ipc::LibraryFolderCommandOptions folder_command;
};

class FolderLedgerRig : public HostedRootsRig {
  public:
    explicit FolderLedgerRig(FolderLedgerRigOptions options = {})
        : HostedRootsRig(std::move(options.language), std::move(options.library)) {
        auto folders = std::make_shared<ipc::AppFolders>(*roots.syncer().folders);
        folders->logs = folders->config.parent_path() / "logs";
        std::filesystem::create_directories(folders->logs);
        std::filesystem::create_directories(folders->backups);
        state->folders = folders;
        host.app().states().manage(ledger_state);
        ipc::register_library_folder_command(host.router(), std::move(options.folder_command));
        ipc::register_ledger_commands(host.router());
    }

    const ipc::AppFolders& folders() const { return *state->folders; }

    // Stands the ledger commands' clock at `at` in the IANA zone `zone`.
    void stand_at(std::chrono::system_clock::time_point at, std::string_view zone) {
        auto clock = ledger::LocalDayClock::in_zone([at] { return at; }, zone);
        if (!clock) {
            throw std::runtime_error(clock.error());
        }
        ledger_state->clock = std::move(*clock);
    }

    std::shared_ptr<ledger::LedgerCommandsState> ledger_state =
        std::make_shared<ledger::LedgerCommandsState>();
};

}  // namespace zuno::core::library::testing
