#pragma once
// What the folder operations share: one transaction on the writer that commits only the
// outcomes that say so, and the reordering of one container's ids.
#include <algorithm>
#include <cstdint>
#include <expected>
#include <string_view>
#include <vector>

#include "lib/sqlite/transaction.hpp"
#include "ops/operation.hpp"
#include "zuno/store/playlist_folders.hpp"

namespace zuno::store::folders {

inline constexpr std::string_view kFolderTransactionFailed = "DB_PLAYLISTS_WRITE_FAILED";

// Runs `body` (PlaylistTransaction& -> expected<T, StoreError>) in one immediate transaction on
// the writer and commits when `keep` holds for its value. Any other value, and every failure,
// drop the transaction without a commit, so nothing of it stays. Leasing, beginning and
// committing fail with "DB_PLAYLISTS_WRITE_FAILED".
template <class Body, class Keep>
auto folder_transaction(const Store& store, Body&& body, Keep&& keep)
    -> std::invoke_result_t<Body&, PlaylistTransaction&> {
    auto lease = store.writer->acquire();
    if (!lease)
        return std::unexpected(ops::failed(kFolderTransactionFailed, lease.error()));
    auto transaction = sqlite::Transaction::begin(**lease, sqlite::Transaction::Kind::Immediate);
    if (!transaction)
        return std::unexpected(ops::failed(kFolderTransactionFailed, transaction.error()));
    auto result = body(**lease);
    if (!result || !keep(*result))
        return result;
    if (auto committed = transaction->commit(); !committed)
        return std::unexpected(ops::failed(kFolderTransactionFailed, committed.error()));
    return result;
}

// The container's ids with every occurrence of `moved` taken out and `moved` put at `index`
// (past the end: last).
inline std::vector<std::int64_t> place_in_container(std::vector<std::int64_t> ids,
                                                    std::int64_t moved, std::uint32_t index) {
    std::erase(ids, moved);
    const auto at = std::min<std::size_t>(index, ids.size());
    ids.insert(ids.begin() + static_cast<std::ptrdiff_t>(at), moved);
    return ids;
}

}  // namespace zuno::store::folders
