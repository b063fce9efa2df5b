#pragma once
// The start-up purge of playlists deleted more than seven days before: run once, in the
// background, from the services stage. Its outcome is only logged, under the bootstrap's target.
#include <cstdint>
#include <memory>

#include "zuno/core/playlists/playlists_state.hpp"

namespace zuno::core::runtime {
class AsyncRuntime;
}

namespace zuno::core::playlists {

// How long a deleted playlist can still be restored: seven days.
inline constexpr std::int64_t kDeletedPlaylistRetentionMs = 604'800'000;

// `now_ms` minus the retention, saturating at the smallest 64-bit value instead of wrapping.
std::int64_t purge_cutoff(std::int64_t now_ms);

// Deletes every playlist whose deletion is older than the cut-off of the state's clock, with its
// entries. Logs INFO "Removed long-deleted playlists" (`purged`) when some went, and WARN "Could
// not purge deleted playlists" (`error`) when the statement fails; nothing else.
void purge_deleted_playlists(const PlaylistsState& playlists);

// Runs the purge once on the runtime's blocking pool; nothing waits for it.
void spawn_purge_deleted_playlists(runtime::AsyncRuntime& runtime,
                                   std::shared_ptr<const PlaylistsState> playlists);

}  // namespace zuno::core::playlists
