#pragma once
// The lyrics view's and the lyrics editor's commands: lyrics_get (the text a track shows, with
// the others it could show), lyrics_save_user (the editor's rows as the user's own text),
// lyrics_set_offset (one stored text's timing correction), lyrics_delete_user, and the online
// lyrics commands (lyrics_online_fetch, lyrics_online_search, lyrics_online_apply and
// lyrics_online_remove). They wait on the store and the parser, so they run on the blocking
// pool; none emits an event.
// lyrics_import and lyrics_export: a `.lrc` or `.txt` file the user picks kept as the user's own
// text, and a stored text saved where the user picks.
#include <functional>

#include "zuno/core/ipc/ipc_router.hpp"
#include "zuno/core/lyrics/track_lyrics.hpp"

namespace zuno::core::runtime {
class BlockingPool;
}

namespace zuno::core::ipc {

struct LyricsCommandOptions {
    // Runs inside the online search's candidate job before the candidates are built (tests
    // make it throw).
    std::function<void()> in_candidate_job;
};

void register_lyrics_commands(IpcRouter& router, LyricsCommandOptions options = {});

struct LyricsFileCommandOptions {
    // The parser the import's file check runs inside its guard; none: the LRC parser.
    lyrics::LyricsParser parse = nullptr;
    // Runs on the blocking pool right before the export's destination is checked and written
    // (tests make it throw, or look at the dialog turn meanwhile).
    std::function<void()> before_write;
};

// The file work runs on `blocking`, which outlives the router.
void register_lyrics_file_commands(IpcRouter& router, runtime::BlockingPool& blocking,
                                   LyricsFileCommandOptions options = {});

}  // namespace zuno::core::ipc
