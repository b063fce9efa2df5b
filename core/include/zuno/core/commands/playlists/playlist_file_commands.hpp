#pragma once
// playlist_export: one playlist, manual or smart, saved as an M3U8 file where the user picks.
// playlist_import_open, playlist_import_confirm and playlist_import_discard: an M3U or M3U8 file
// the user picks, read and matched against the library into a preview whose matches wait under
// a token, then made a manual playlist or dropped.
#include <expected>
#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

#include "zuno/core/ipc/ipc_router.hpp"
#include "zuno/core/m3u/match_playlist_entries.hpp"
#include "zuno/domain/m3u/m3u_playlist.hpp"
#include "zuno/store/m3u.hpp"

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

    // The import's parts, replaceable by tests; none: the program's own.
    // The parser the reader runs inside its guard.
    std::function<std::expected<domain::m3u::M3uPlaylist, domain::m3u::M3uError>(
        std::string_view bytes)>
        parse_playlist{};
    // The matcher, run on the blocking pool.
    std::function<std::vector<m3u::EntryMatch>(std::vector<domain::m3u::M3uEntry>,
                                               store::TrackMatchIndex, std::filesystem::path,
                                               std::vector<std::filesystem::path>)>
        match_entries{};
    // Runs once a confirmed import's playlist is committed, before it is read back.
    std::function<void()> after_import_create{};
};

// The file work runs on `blocking`, which outlives the router.
void register_playlist_file_commands(IpcRouter& router, runtime::BlockingPool& blocking,
                                     PlaylistFileCommandOptions options = {});

}  // namespace zuno::core::ipc
