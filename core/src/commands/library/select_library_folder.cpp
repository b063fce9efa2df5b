// select_library_folder: the folder dialog, the folder made a root, the library folder saved.
#include <memory>
#include <utility>

#include "commands/library/folder_pick_reply.hpp"
#include "zuno/core/commands/library/select_library_folder.hpp"
#include "zuno/core/commands/settings/program_settings_appliers.hpp"
#include "zuno/core/dialogs/dialog_service.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/events/emitters.hpp"
#include "zuno/core/library/library_folder_choice.hpp"
#include "zuno/core/librarysync/library_syncer.hpp"
#include "zuno/core/settings/save_settings_change.hpp"
#include "zuno/domain/text/unicode.hpp"

namespace zuno::core::ipc {
namespace {

// On the blocking pool: the chosen entry registered, checked and saved as the library folder.
CommandResult save_chosen_library_folder(const AppState& state, const AppHandle& app,
                                         const dialogs::DialogEntry& entry,
                                         const LibraryFolderCommandOptions& options) {
    auto chosen = dialogs::dialog_path_result(entry, "Failed to process selected folder path");
    if (!chosen) {
        return std::unexpected(std::move(chosen.error()));
    }
    auto path = library::register_library_folder(*state.store, *state.library_sync, *chosen,
                                                 options.after_root_registered);
    if (!path) {
        return std::unexpected(std::move(path.error()));
    }
    const std::string text = domain::text::utf8_lossy(path->native());
    // The group in force with only the folder changed.
    domain::LibrarySettings library = state.settings->snapshot()->library;
    library.path = text;
    auto saved = save_settings_change(*state.settings, domain::SettingsUpdate{std::move(library)});
    if (!saved) {
        return std::unexpected(std::move(saved.error()));
    }
    apply_settings_in_turn(std::move(saved->turn),
                           program_settings_appliers(state, window_apply_parts(app)),
                           *saved->settings);
    events::emit_library_changed(app);
    return json_value(nlohmann::json(text));
}

// A cancelled dialog, or an answer that never comes, answers null and changes nothing.
CommandResult select_library_folder(CommandCall& call,
                                    std::shared_ptr<const LibraryFolderCommandOptions> options) {
    return reply_with_picked_folder(
        call, "dialogs.select_library_folder",
        [options](const AppState& state, const AppHandle& app, const dialogs::DialogEntry& entry) {
            return save_chosen_library_folder(state, app, entry, *options);
        });
}

}  // namespace

void register_library_folder_command(IpcRouter& router, LibraryFolderCommandOptions options) {
    auto shared = std::make_shared<const LibraryFolderCommandOptions>(std::move(options));
    router.register_command("select_library_folder", [shared](CommandCall& call) {
        return select_library_folder(call, shared);
    });
}

}  // namespace zuno::core::ipc
