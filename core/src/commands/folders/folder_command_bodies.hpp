#pragma once
// The bodies of the folder commands, registered together by register_folder_commands.
#include <filesystem>
#include <memory>

#include "zuno/core/commands/folders/folder_commands.hpp"
#include "zuno/core/ipc/command_call.hpp"

namespace zuno::core::ipc {

CommandResult folders_tree(CommandCall& call);

// What the reveals share: the pool their tasks run on and the tests' hook.
struct RevealContext {
    runtime::BlockingPool* pool = nullptr;
    FolderCommandOptions options;
};

CommandResult track_reveal(CommandCall& call, const RevealContext& context);
CommandResult folder_reveal(CommandCall& call, const RevealContext& context);

// The reveal step of both: the reveal service shows the item, as one task on the pool that the
// caller awaits. "Could not show the item in the file manager" when the service fails, "The
// file manager task failed" when the task does not finish (both FOLDER_REVEAL_FAILED, warning).
std::expected<void, domain::AppError> reveal_in_file_manager(const AppHandle& app,
                                                             const RevealContext& context,
                                                             const std::filesystem::path& item);

}  // namespace zuno::core::ipc
