/*
 * Purges playlists deleted longer ago than the retention time. The cutoff comes from the state's
 * own clock, and the outcome is only logged, so a store error does not reach the caller. The spawn
 * function posts the same work to the runtime's blocking pool.
 */
#include "zuno/core/playlists/purge_deleted_playlists.hpp"

#include <limits>

#include "zuno/core/runtime/async_runtime.hpp"
#include "zuno/domain/log.hpp"
#include "zuno/store/playlist_items.hpp"
#include "zuno/store/store_error.hpp"

namespace zuno::core::playlists {
namespace {

constexpr std::string_view kPurgeLogTarget = "zuno_lib::app::bootstrap";

}  // namespace

std::int64_t purge_cutoff(std::int64_t now_ms) {
    constexpr std::int64_t lowest = std::numeric_limits<std::int64_t>::min();
    // Subtracting first could overflow, so the test adds to the lowest value instead. With a
    // retention of 10, a time of lowest + 4 gives lowest, and a time of 25 gives 15.
    return now_ms < lowest + kDeletedPlaylistRetentionMs ? lowest
                                                         : now_ms - kDeletedPlaylistRetentionMs;
}

void purge_deleted_playlists(const PlaylistsState& playlists) {
    auto purged = store::purge_deleted_playlists(playlists.store, purge_cutoff(playlists.now_ms()));
    if (!purged) {
        const auto error = store::store_error_to_app_error(std::move(purged.error()));
        domain::log::warn(kPurgeLogTarget, "Could not purge deleted playlists",
                          {{"error", error.display()}});
        return;
    }
    if (*purged > 0) {
        domain::log::info(kPurgeLogTarget, "Removed long-deleted playlists", {{"purged", *purged}});
    }
}

void spawn_purge_deleted_playlists(runtime::AsyncRuntime& runtime,
                                   std::shared_ptr<const PlaylistsState> playlists) {
    // The task owns a share of the state, which keeps it alive until the task has run.
    runtime.blocking().post(
        [playlists = std::move(playlists)] { purge_deleted_playlists(*playlists); });
}

}  // namespace zuno::core::playlists
