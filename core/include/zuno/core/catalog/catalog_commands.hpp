#pragma once
// The catalogue's commands; every body that reads the store runs on the blocking pool.
#include "zuno/core/ipc/ipc_router.hpp"

namespace zuno::core::catalog {

void register_catalog_commands(ipc::IpcRouter& router);

// The bodies kept in files of their own.
ipc::CommandResult years_list(ipc::CommandCall& call);
ipc::CommandResult genres_list(ipc::CommandCall& call);
ipc::CommandResult search(ipc::CommandCall& call);

}  // namespace zuno::core::catalog
