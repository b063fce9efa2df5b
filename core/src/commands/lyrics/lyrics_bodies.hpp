#pragma once
// The bodies of the lyrics commands, one file per family, registered together.
#include <functional>

#include "zuno/core/ipc/command_call.hpp"

namespace zuno::core::ipc {

CommandResult lyrics_get(CommandCall& call);
CommandResult lyrics_save_user(CommandCall& call);
CommandResult lyrics_set_offset(CommandCall& call);
CommandResult lyrics_delete_user(CommandCall& call);
CommandResult lyrics_online_fetch(CommandCall& call);
// `in_candidate_job` runs inside the search's candidate job (none in the program).
CommandResult lyrics_online_search(CommandCall& call,
                                   const std::function<void()>& in_candidate_job);
CommandResult lyrics_online_apply(CommandCall& call);
CommandResult lyrics_online_remove(CommandCall& call);

}  // namespace zuno::core::ipc
