#pragma once
// The commit of a transaction on the writer that wrote only the playlist tables (`playlists`,
// `playlist_items`), which the catalogue index never reads: an index current before it stays
// current, so the smart playlists' and the screens' reads keep answering from it instead of
// their statements until the index is read again. A playlist write answers one action of the
// user and never comes in a long run of commits, so a commit that leaves the log long asks the
// checkpoint thread to copy it, and answers without waiting for the copy and its syncs.
#include "lib/sqlite/transaction.hpp"
#include "zuno/store/catalog_index.hpp"
#include "zuno/store/store.hpp"

namespace zuno::store::playlists {

// Called while the caller still holds the writer, so that no other commit comes between.
inline std::expected<void, sqlite::Error> commit_playlist_writes(const Store& store,
                                                                 sqlite::Transaction& transaction) {
    const std::uint64_t before = store.index ? store.index->commit_count() : 0;
    transaction.connection().checkpoint_off_commit(true);
    auto committed = transaction.commit();
    transaction.connection().checkpoint_off_commit(false);
    if (committed && store.index)
        store.index->carry_over(before);
    return committed;
}

}  // namespace zuno::store::playlists
