#pragma once
// The playlist-file state: the one import that waits for its confirmation, and the counter its
// tokens come from. The slot's mutex is held only to swap, check and copy, clear, or take;
// database work never runs under it, and an import that is replaced or dropped is destroyed
// after the mutex is released. Made once with the application state; empty at start.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

namespace zuno::core::playlists {

// An opened playlist file's matches, waiting under their token.
struct PendingPlaylistImport {
    std::uint32_t token = 0;
    std::vector<std::int64_t> track_ids;  // one per matched entry, in file order
    std::uint64_t unmatched_total = 0;
    bool operator==(const PendingPlaylistImport&) const = default;
};

class PlaylistFilesState {
  public:
    // The counter's value, which it passes on by one (wrapping at 2^32): 1, 2, 3 ... for the
    // life of the process.
    std::uint32_t take_import_token() noexcept;
    // Puts `pending` in the slot, dropping whatever waited there.
    void put_pending_import(PendingPlaylistImport pending);
    // A copy of the waiting import when it has `token`; the import stays.
    std::optional<PendingPlaylistImport> copy_pending_import(std::uint32_t token) const;
    // Drops the waiting import when it has `token`; true when one was dropped.
    bool clear_pending_import(std::uint32_t token);
    // Drops whatever waits, whatever its token.
    void discard_pending_import();
    // The waiting import's token, if any.
    std::optional<std::uint32_t> pending_token() const;

  private:
    mutable std::mutex mutex_;
    std::optional<PendingPlaylistImport> pending_;
    std::atomic<std::uint32_t> import_token_counter_{1};
};

}  // namespace zuno::core::playlists
