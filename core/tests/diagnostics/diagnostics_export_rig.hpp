/*
 * Builds a complete export setup in a temporary folder and drives the command through the host's
 * invoke. The constructor creates the folders, opens the store, fills the shared state, and hands
 * state and dialogs to the host before it registers the command. Tests can then add library roots,
 * change the clock or the failure flag, script a dialog answer and export. The outcome can be
 * reduced to one string for comparison. On destruction the store's pools are closed before the
 * members go.
 */
#pragma once
// export_diagnostics through the headless host over a real library.db: a profile whose home is a
// temporary folder named after the user, with the configuration, local and logs folders under
// it, library roots in the store, settings in a chosen language, the scripted save dialog and a
// fixed clock.
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "helpers/library_sql.hpp"
#include "helpers/temp_folder.hpp"
#include "zuno/core/commands/diagnostics/export_diagnostics_command.hpp"
#include "zuno/core/dialogs/scripted_dialog_service.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/headless_host.hpp"
#include "zuno/core/settings/settings_service.hpp"
#include "zuno/store/store.hpp"

namespace zuno::core::diagnostics::testing {

namespace stdfs = std::filesystem;

struct DiagnosticsExportRigOptions {
    // Becomes the last part of the home path, so a test can look for this name in the exported
    // text.
    std::string user = "owner";
    domain::Settings settings;
};

class DiagnosticsExportRig {
  public:
    explicit DiagnosticsExportRig(DiagnosticsExportRigOptions options = {})
        : home(temp.path() / options.user) {
        auto folders = std::make_shared<ipc::AppFolders>();
        folders->config = home / ".config" / "zuno";
        folders->local = home / ".local" / "share" / "zuno";
        folders->logs = home / ".local" / "state" / "zuno" / "logs";
        folders->roots = {folders->config, folders->local, folders->logs};
        for (const auto& folder : {folders->config, folders->local, folders->logs}) {
            stdfs::create_directories(folder);
        }
        auto opened = store::open_store(folders->library_db());
        if (!opened) {
            // Thrown because a constructor has no result to return; the destructor does not run
            // then, and the members built so far are released.
            throw std::runtime_error(opened.error().debug());
        }
        store = std::make_shared<const store::Store>(opened->store);
        // Opened on the same file as the store, so rows inserted through it are in the database
        // that the command works with.
        sql = std::make_unique<zuno::testing::LibrarySql>(folders->library_db());
        state->store = store;
        state->folders = folders;
        state->settings = std::make_shared<SettingsService>(*store, std::move(options.settings));
        host.app().states().manage(state);
        // The conversion makes the host receive the object as a DialogService, while the rig keeps
        // the scripted type for pushing steps.
        host.app().states().manage(std::shared_ptr<dialogs::DialogService>(dialogs));
        ipc::DiagnosticsExportServices services;
        // The first callable answers the rig's home from its own copy of the text; the second
        // answers nothing whatever it is asked.
        services.home = {[home = home.string()] { return std::optional<std::string>(home); },
                         [](std::string_view) { return std::optional<std::string>(); }};
        services.install = update::InstallKind::Other;
        services.runtime = "WebKitGTK 2.50.1";
        // This and the next callable read the member at the time of the call, so a test may change
        // now or fail_task after construction. They hold this, which is why the rig cannot be
        // copied.
        services.now = [this] { return now; };
        services.before_write = [this] {
            if (fail_task) {
                throw std::runtime_error("the job was cancelled");
            }
        };
        ipc::register_export_diagnostics_command(host.router(), host.runtime(),
                                                 std::move(services));
    }
    ~DiagnosticsExportRig() { store::close_store_pools(*store); }
    DiagnosticsExportRig(const DiagnosticsExportRig&) = delete;
    DiagnosticsExportRig& operator=(const DiagnosticsExportRig&) = delete;

    void add_root(std::int64_t id, const stdfs::path& path) {
        stdfs::create_directories(path);
        sql->exec("INSERT INTO library_roots (id, path, added_at) VALUES (" + std::to_string(id) +
                  ", '" + path.string() + "', 0)");
    }
    const ipc::AppFolders& folders() const { return *state->folders; }

    // Chooses `target` in the save dialog and exports.
    ipc::InvokeOutcome export_to(const stdfs::path& target) {
        dialogs->push(dialogs::DialogStep::choose(target));
        return call();
    }
    ipc::InvokeOutcome call() {
        // Used directly, it adds no dialog step, so a test can push another kind of answer first.
        // The wait ends after 30 seconds, and code_of then has its "no answer" case.
        return host.invoke("export_diagnostics", nlohmann::json::object(), {},
                           std::chrono::seconds(30));
    }
    std::string code_of(const ipc::InvokeOutcome& outcome) const {
        if (outcome.resolved()) {
            return "resolved";
        }
        // An error without a "code" member gives outcome.json instead, so a failed comparison
        // shows what came back.
        return outcome.answered ? outcome.value().value("code", outcome.json) : "no answer";
    }

    // Declared before home, whose initializer reads it, and destroyed after all the other members.
    zuno::testing::TempFolder temp;
    stdfs::path home;
    std::shared_ptr<const store::Store> store;
    std::unique_ptr<zuno::testing::LibrarySql> sql;
    std::shared_ptr<ipc::AppState> state = std::make_shared<ipc::AppState>();
    std::shared_ptr<dialogs::ScriptedDialogService> dialogs =
        std::make_shared<dialogs::ScriptedDialogService>();
    // 08:15:42.900 on 31 January 2025. The 900 milliseconds tell cutting from rounding: to whole
    // seconds, cutting gives 42 and rounding gives 43.
    std::chrono::system_clock::time_point now =
        std::chrono::sys_days{std::chrono::year{2025} / 1 / 31} + std::chrono::hours(8) +
        std::chrono::minutes(15) + std::chrono::seconds(42) + std::chrono::milliseconds(900);
    bool fail_task = false;
    ipc::HeadlessHost host;  // last: its workers stop before the rest goes
};

}  // namespace zuno::core::diagnostics::testing
