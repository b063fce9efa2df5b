#pragma once
// select_library_folder and the ledger commands through the headless host over a roots rig: the
// application state holds the rig's store, syncer and folders (configuration, local and logs)
// and settings in the given language; the scripted dialog service answers the dialogs; the
// ledger commands' day comes from a fixed instant in a chosen zone.
#include <chrono>
#include <memory>
#include <string>

#include "library/roots_rig.hpp"
#include "zuno/core/dialogs/scripted_dialog_service.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/headless_host.hpp"
#include "zuno/core/ipc/ledger_commands.hpp"
#include "zuno/core/ledger/ledger_commands_state.hpp"
#include "zuno/core/ipc/settings_commands.hpp"
#include "zuno/core/settings/settings_service.hpp"

namespace zuno::core::library::testing {

struct FolderLedgerRigOptions {
    std::string language = "en";
    domain::LibrarySettings library = domain::library_settings_default();
    ipc::LibraryFolderCommandOptions folder_command;
};

class FolderLedgerRig {
  public:
    explicit FolderLedgerRig(FolderLedgerRigOptions options = {}) {
        state = std::make_shared<ipc::AppState>();
        state->store = std::make_shared<const store::Store>(roots.store());
        // The rig owns the syncer and outlives the host.
        state->library_sync =
            std::shared_ptr<librarysync::LibrarySyncer>(&roots.syncer(), [](auto*) {});
        auto folders = std::make_shared<ipc::AppFolders>(*roots.syncer().folders);
        folders->logs = folders->config.parent_path() / "logs";
        std::filesystem::create_directories(folders->logs);
        std::filesystem::create_directories(folders->backups);
        state->folders = folders;
        domain::Settings settings;
        settings.general.language = std::move(options.language);
        settings.library = std::move(options.library);
        state->settings = std::make_shared<SettingsService>(roots.store(), settings);
        host.app().states().manage(state);
        host.app().states().manage(std::shared_ptr<dialogs::DialogService>(dialogs));
        host.app().states().manage(ledger_state);
        ipc::register_library_folder_command(host.router(), std::move(options.folder_command));
        ipc::register_ledger_commands(host.router());
    }

    ipc::InvokeOutcome call(std::string_view command,
                            nlohmann::json args = nlohmann::json::object()) {
        return host.invoke(command, std::move(args), {}, std::chrono::seconds(30));
    }
    // The code of a refused call, "resolved" for an answered one.
    std::string code_of(const ipc::InvokeOutcome& outcome) {
        if (!outcome.answered) {
            return "no answer";
        }
        if (outcome.resolved()) {
            return "resolved";
        }
        return outcome.value().value("code", outcome.json);
    }
    std::size_t library_changes() {
        std::size_t n = 0;
        for (const auto& event : host.events()) {
            n += event.name == "library:changed" ? 1 : 0;
        }
        return n;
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

    RootsRig roots;  // first: it outlives the host's workers
    ipc::HeadlessHost host;
    std::shared_ptr<ipc::AppState> state;
    std::shared_ptr<dialogs::ScriptedDialogService> dialogs =
        std::make_shared<dialogs::ScriptedDialogService>();
    std::shared_ptr<ledger::LedgerCommandsState> ledger_state =
        std::make_shared<ledger::LedgerCommandsState>();
};

}  // namespace zuno::core::library::testing
