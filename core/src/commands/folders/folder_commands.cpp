/*
 * Registers the folder tree command and the two reveal commands, all with bodies that run on the
 * blocking pool. The reveal handlers share one immutable context, which lives as long as they do.
 * It holds the pool as a bare pointer, so the pool must outlive the registered commands.
 */
#include "zuno/core/commands/folders/folder_commands.hpp"

#include <memory>
#include <utility>

#include "commands/folders/folder_command_bodies.hpp"
#include "zuno/core/ipc/declarations/catalog.hpp"

namespace zuno::core::ipc {

void register_folder_commands(IpcRouter& router, runtime::BlockingPool& pool,
                              FolderCommandOptions options) {
    auto context = std::make_shared<const RevealContext>(RevealContext{&pool, std::move(options)});
    router.register_command(cmd::folders_tree::command_name, &folders_tree, BodyPool::Blocking);
    router.register_command(
        cmd::track_reveal::command_name,
        [context](CommandCall& call) { return track_reveal(call, *context); }, BodyPool::Blocking);
    router.register_command(
        cmd::folder_reveal::command_name,
        [context](CommandCall& call) { return folder_reveal(call, *context); }, BodyPool::Blocking);
}

}  // namespace zuno::core::ipc
