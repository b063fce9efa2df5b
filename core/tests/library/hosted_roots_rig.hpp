#pragma once
// Library commands through the headless host over a roots rig: the application state holds the
// rig's store and syncer and settings in the given language, the scripted dialog service
// answers the dialogs, and the page's events are recorded by the host. The rigs of the command
// groups add their registrations and state on top.
#include <chrono>
#include <memory>
#include <string>

#include "library/roots_rig.hpp"
#include "zuno/core/dialogs/scripted_dialog_service.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/headless_host.hpp"
#include "zuno/core/settings/settings_service.hpp"

namespace zuno::core::library::testing {

class HostedRootsRig {
  public:
    explicit HostedRootsRig(std::string language,
                            domain::LibrarySettings library = domain::library_settings_default()) {
        state = std::make_shared<ipc::AppState>();
        state->store = std::make_shared<const store::Store>(roots.store());
        // The rig owns the syncer and outlives the host.
        state->library_sync =
            std::shared_ptr<librarysync::LibrarySyncer>(&roots.syncer(), [](auto*) {});
        domain::Settings settings;
        settings.general.language = std::move(language);
        settings.library = std::move(library);
        state->settings = std::make_shared<SettingsService>(roots.store(), settings);
        host.app().states().manage(state);
        host.app().states().manage(std::shared_ptr<dialogs::DialogService>(dialogs));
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

    RootsRig roots;  // first: it outlives the host's workers
    ipc::HeadlessHost host;
    std::shared_ptr<ipc::AppState> state;
    // Answers the dialogs.
    std::shared_ptr<dialogs::ScriptedDialogService> dialogs =
        std::make_shared<dialogs::ScriptedDialogService>();
};

}  // namespace zuno::core::library::testing
