/*
 * Holds at most one pending playlist import, guarded by a mutex and identified by its token.
 * Putting a new import replaces the older one, and copying or clearing works only with the token
 * of the import now held.
 */
#include "zuno/core/playlists/playlist_files_state.hpp"

#include <utility>

namespace zuno::core::playlists {

std::uint32_t PlaylistFilesState::take_import_token() noexcept {
    return import_token_counter_.fetch_add(1);
}

void PlaylistFilesState::put_pending_import(PendingPlaylistImport pending) {
    // After the swap this holds the replaced import. It is declared outside the inner block so
    // that the old import is destroyed once the mutex is released.
    std::optional<PendingPlaylistImport> dropped(std::move(pending));
    {
        std::lock_guard lock(mutex_);
        pending_.swap(dropped);
    }
}

std::optional<PendingPlaylistImport> PlaylistFilesState::copy_pending_import(
    std::uint32_t token) const {
    std::lock_guard lock(mutex_);
    // The token of a replaced import no longer matches, so a late caller cannot get the newer one.
    if (!pending_ || pending_->token != token) {
        return std::nullopt;
    }
    return pending_;
}

bool PlaylistFilesState::clear_pending_import(std::uint32_t token) {
    std::optional<PendingPlaylistImport> dropped;
    {
        std::lock_guard lock(mutex_);
        if (!pending_ || pending_->token != token) {
            return false;
        }
        pending_.swap(dropped);
    }
    return true;
}

void PlaylistFilesState::discard_pending_import() {
    std::optional<PendingPlaylistImport> dropped;
    {
        std::lock_guard lock(mutex_);
        pending_.swap(dropped);
    }
}

std::optional<std::uint32_t> PlaylistFilesState::pending_token() const {
    std::lock_guard lock(mutex_);
    if (!pending_) {
        return std::nullopt;
    }
    return pending_->token;
}

}  // namespace zuno::core::playlists
