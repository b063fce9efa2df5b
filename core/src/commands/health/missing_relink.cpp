// missing_relink: the id checked, the folder dialog, then on the blocking pool the usable roots
// and the relink of the track; `library:changed` only after the row moved.
#include <memory>
#include <utility>
#include <vector>

#include "commands/library/folder_pick_reply.hpp"
#include "zuno/core/commands/health/health_commands.hpp"
#include "zuno/core/dialogs/dialog_service.hpp"
#include "zuno/core/health/relink_missing_track.hpp"
#include "zuno/core/ipc/declarations/library_health.hpp"
#include "zuno/core/ipc/events/emitters.hpp"
#include "zuno/core/ipc/validate.hpp"
#include "zuno/core/library/list_library_roots.hpp"

namespace zuno::core::ipc {

namespace {

using RelinkStepsRef = std::shared_ptr<const health::RelinkSteps>;

// The roots a relink may search: enabled ones whose status is exactly "ok", in id order.
std::expected<std::vector<librarysync::RootSyncConfig>, domain::AppError> usable_roots(
    const store::Store& store) {
    // A failure to list the roots is returned as an error, which keeps it apart from having no
    // usable root.
    auto roots = library::list_library_roots(store);
    if (!roots) {
        return std::unexpected(std::move(roots.error()));
    }
    std::vector<librarysync::RootSyncConfig> usable;
    for (auto& root : *roots) {
        // Both conditions are needed: a disabled root is skipped even when its status is "ok", and
        // an enabled one is skipped for any other status.
        if (root.enabled && root.status == "ok") {
            // The excludes can be moved out because `roots` is a local list that isn't read again.
            usable.push_back(librarysync::RootSyncConfig{std::filesystem::path(root.path),
                                                         std::move(root.excludes), root.id});
        }
    }
    // May be empty; that isn't an error here, and the relink step decides the outcome.
    return usable;
}

// On the blocking pool, once a folder was chosen.
CommandResult relink_in_chosen_folder(const AppState& state, const AppHandle& app,
                                      const dialogs::DialogEntry& entry, std::int64_t id,
                                      const health::RelinkSteps& steps) {
    // An entry without a usable local path ends the command before the store is read.
    auto folder = dialogs::dialog_path_result(entry, "Failed to process selected folder path");
    if (!folder) {
        return std::unexpected(std::move(folder.error()));
    }
    // Read after the user has chosen, so a root disabled while the dialog was open is no longer
    // offered to the relink.
    auto roots = usable_roots(*state.store);
    if (!roots) {
        return std::unexpected(std::move(roots.error()));
    }
    auto outcome = health::relink_missing_track(*state.store, id, *folder, *roots, steps);
    if (!outcome) {
        return std::unexpected(std::move(outcome.error()));
    }
    // The other outcomes are ordinary replies, not errors: the page receives the outcome's name
    // and no event is sent.
    if (*outcome == domain::RelinkResultDto::Relinked) {
        events::emit_library_changed(app);
    }
    return json_value(domain::wire::to_json(*outcome));
}

// The id is validated before the dialog opens, so the user isn't asked for a folder on behalf of a
// request that can't succeed.
CommandResult missing_relink(CommandCall& call, const RelinkStepsRef& steps) {
    auto id = call.arg(cmd::missing_relink::id);
    if (!id) {
        return std::unexpected(id.error());
    }
    if (auto valid = validate_id(*id, "id"); !valid) {
        return std::unexpected(std::move(valid.error()));
    }
    // The callback runs after this call has returned, so it holds the id by value and shares
    // ownership of the steps.
    return reply_with_picked_folder(call, "dialogs.relink_folder",
                                    [id = *id, steps](const AppState& state, const AppHandle& app,
                                                      const dialogs::DialogEntry& entry) {
                                        return relink_in_chosen_folder(state, app, entry, id,
                                                                       *steps);
                                    });
}

}  // namespace

void register_missing_relink_command(IpcRouter& router, health::RelinkSteps steps) {
    // One constant copy of the steps serves every call and stays alive while a dialog is still
    // open. No blocking body is requested, since the body itself only checks the id and starts the
    // dialog.
    auto shared = std::make_shared<const health::RelinkSteps>(std::move(steps));
    router.register_command(cmd::missing_relink::command_name,
                            [shared](CommandCall& call) { return missing_relink(call, shared); });
}

}  // namespace zuno::core::ipc
