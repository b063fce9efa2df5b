#pragma once
// The bodies of the catalogue's browsing commands; each reads the store and blocks, so they are
// registered on the blocking pool.
#include "zuno/core/ipc/command_call.hpp"

namespace zuno::core::catalog {

ipc::CommandResult tracks_page(ipc::CommandCall& call);
ipc::CommandResult tracks_ids(ipc::CommandCall& call);
ipc::CommandResult track_details(ipc::CommandCall& call);
ipc::CommandResult tracks_by_ids(ipc::CommandCall& call);
ipc::CommandResult cover_accent(ipc::CommandCall& call);

}  // namespace zuno::core::catalog
