// Commands answered by the folder dialog (root_add, select_library_folder).
#pragma once

#include <functional>
#include <string_view>

#include "zuno/core/ipc/app_handle.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/command_call.hpp"

namespace zuno::core::dialogs {
struct DialogEntry;
}

namespace zuno::core::ipc {

// What a chosen folder becomes; runs on the blocking pool.
using ChosenFolderStep =
    std::function<CommandResult(const AppState&, const AppHandle&, const dialogs::DialogEntry&)>;

// Posts the folder dialog, titled by the catalogue text `title_key` in the interface language,
// and returns at once; the dialog's answer finishes the call. A cancel, or an answer that never
// comes, answers null; a chosen folder's `step` makes file-system and store calls, so it runs on
// the blocking pool, never on the dialog's thread.
CommandResult reply_with_picked_folder(CommandCall& call, std::string_view title_key,
                                       ChosenFolderStep step);

}  // namespace zuno::core::ipc
