#pragma once
// The lyrics view's and the lyrics editor's commands: lyrics_get (the text a track shows, with
// the others it could show), lyrics_save_user (the editor's rows as the user's own text),
// lyrics_set_offset (one stored text's timing correction) and lyrics_delete_user. They wait on
// the store and the parser, so they run on the blocking pool; none emits an event.
#include "zuno/core/ipc/ipc_router.hpp"

namespace zuno::core::ipc {

void register_lyrics_commands(IpcRouter& router);

}  // namespace zuno::core::ipc
