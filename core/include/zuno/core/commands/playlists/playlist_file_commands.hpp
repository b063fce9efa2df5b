#pragma once
// playlist_export: one playlist, manual or smart, saved as an M3U8 file where the user picks.
#include <functional>

#include "zuno/core/ipc/ipc_router.hpp"

namespace zuno::core::locale {
class LocaleTable;
}
namespace zuno::core::runtime {
class BlockingPool;
}

namespace zuno::core::ipc {

struct PlaylistFileCommandOptions {
    // The dialog texts: the table of "pt-BR" and the English one; none: the program's own.
    const locale::LocaleTable* portuguese_texts = nullptr;
    const locale::LocaleTable* english_texts = nullptr;
    // Runs on the blocking pool right before the destination is checked and written (tests make
    // it throw, or change the destination meanwhile).
    std::function<void()> before_write;
};

// The file work runs on `blocking`, which outlives the router.
void register_playlist_file_commands(IpcRouter& router, runtime::BlockingPool& blocking,
                                     PlaylistFileCommandOptions options = {});

}  // namespace zuno::core::ipc
