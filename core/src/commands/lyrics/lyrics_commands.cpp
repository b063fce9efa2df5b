/*
 * Connects the names of eight lyrics commands to their bodies in the IPC router, and every body
 * runs on the blocking pool. Seven are registered as plain function pointers, since they take
 * nothing but the call, while the search needs a closure to carry its hook.
 */
#include "zuno/core/commands/lyrics/lyrics_commands.hpp"

#include "commands/lyrics/lyrics_bodies.hpp"
#include "zuno/core/ipc/declarations/lyrics.hpp"

namespace zuno::core::ipc {

void register_lyrics_commands(IpcRouter& router, LyricsCommandOptions options) {
    router.register_command(cmd::lyrics_get::command_name, &lyrics_get, BodyPool::Blocking);
    router.register_command(cmd::lyrics_save_user::command_name, &lyrics_save_user,
                            BodyPool::Blocking);
    router.register_command(cmd::lyrics_set_offset::command_name, &lyrics_set_offset,
                            BodyPool::Blocking);
    router.register_command(cmd::lyrics_delete_user::command_name, &lyrics_delete_user,
                            BodyPool::Blocking);
    router.register_command(cmd::lyrics_online_fetch::command_name, &lyrics_online_fetch,
                            BodyPool::Blocking);
    // The hook moves into the closure, so it lives as long as the registration does. An empty hook
    // is passed on as it is, and the search receives it by const reference.
    router.register_command(
        cmd::lyrics_online_search::command_name,
        [hook = std::move(options.in_candidate_job)](CommandCall& call) {
            return lyrics_online_search(call, hook);
        },
        BodyPool::Blocking);
    router.register_command(cmd::lyrics_online_apply::command_name, &lyrics_online_apply,
                            BodyPool::Blocking);
    router.register_command(cmd::lyrics_online_remove::command_name, &lyrics_online_remove,
                            BodyPool::Blocking);
}

}  // namespace zuno::core::ipc
