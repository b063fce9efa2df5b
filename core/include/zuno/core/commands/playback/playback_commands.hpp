#pragma once
// The player bar's commands: play_track, pause_track, resume_track, toggle_play, seek_to,
// set_volume, get_audio_state, list_output_devices, analysis_subscribe and
// analysis_unsubscribe.
#include "zuno/core/ipc/ipc_router.hpp"

namespace zuno::core::ipc {

void register_playback_commands(IpcRouter& router);

}  // namespace zuno::core::ipc
