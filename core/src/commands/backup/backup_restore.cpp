// backup_restore.
#include <memory>
#include <utility>

#include "zuno/core/backup/backup_restore.hpp"
#include "zuno/core/backup/backup_service.hpp"
#include "zuno/core/commands/backup/backup_commands.hpp"
#include "zuno/core/commands/settings/program_settings_appliers.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/declarations/backups.hpp"
#include "zuno/core/ipc/events/emitters.hpp"
#include "zuno/core/settings/settings_appliers.hpp"
#include "zuno/core/settings/settings_service.hpp"
#include "zuno/domain/backup_ipc_types.hpp"

namespace zuno::core::ipc {
namespace {

// Runs on the blocking pool: the restore waits for the restore lock and writes the store.
CommandResult backup_restore(CommandCall& call, const BackupCommandOptions& options) {
    // Both arguments are read before anything else happens.
    auto token = call.arg(cmd::backup_restore::token);
    // A bad argument ends the call here, with the store and the settings untouched.
    if (!token) {
        return std::unexpected(token.error());
    }
    auto choice = call.arg(cmd::backup_restore::choice);
    if (!choice) {
        return std::unexpected(choice.error());
    }
    auto state = call.state<AppState>();
    if (!state) {
        return std::unexpected(state.error());
    }
    // Only the store is required. The service's own pool is not used here, since the router
    // already runs this body on the blocking pool.
    const auto service = (*state)->backups;
    if (!service || !service->store) {
        return std::unexpected(PlainRejection{missing_state_text("state", "backup_restore")});
    }
    // The themes pointer is borrowed: `state` stays in scope until the answer is built, which
    // keeps its owner alive during the restore.
    auto outcome =
        backup::restore_backup_sections(*service, (*state)->themes.get(), *token, *choice);
    // A failed restore stops here, so neither the appliers nor the collection events below run for
    // it.
    if (!outcome) {
        return std::unexpected(std::move(outcome.error()));
    }
    // With no settings group applied there is nothing new to put into effect, and the appliers are
    // skipped.
    if (outcome->settings_groups_applied > 0 && service->settings) {
        // Once, after every settings write of the restore, from one snapshot.
        const auto appliers =
            options.appliers ? options.appliers(**state)
                             : program_settings_appliers(**state, window_apply_parts(call.app()));
        const auto settings = service->settings->snapshot();
        // Only the turn is moved out of `outcome`; the report at the end still reads the rest of
        // it.
        apply_settings_in_turn(std::move(outcome->last_settings_turn), appliers, *settings);
    }
    // Whatever was chosen: the page reads its collections again.
    for (const auto scope : {events::CollectionScope::Favorites, events::CollectionScope::Ratings,
                             events::CollectionScope::Playlists, events::CollectionScope::Labels}) {
        // Sent before the body returns, so the events are emitted ahead of the command's own
        // answer.
        events::emit_collections_changed(call.app(), scope);
    }
    return json_value(domain::wire::to_json(backup::restore_report_dto(*outcome)));
}

}  // namespace

// A set `options.appliers` replaces the program's own appliers in the body above; left empty,
// program_settings_appliers supplies them.
void register_backup_restore_command(IpcRouter& router, BackupCommandOptions options) {
    // The handler outlives this function, so it shares ownership of the options. They are const
    // because calls on the pool may read them at the same time.
    auto shared = std::make_shared<const BackupCommandOptions>(std::move(options));
    router.register_command(
        "backup_restore", [shared](CommandCall& call) { return backup_restore(call, *shared); },
        BodyPool::Blocking);
}

}  // namespace zuno::core::ipc
