#pragma once
// start_radio: a new queue of tracks that resemble the seeds, played from its first track.
#include "zuno/core/ipc/ipc_router.hpp"

namespace zuno::core::radio {

void register_radio_commands(ipc::IpcRouter& router);

}  // namespace zuno::core::radio
