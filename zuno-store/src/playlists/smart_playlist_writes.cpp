// The statements of the smart playlist commands' write transactions.
#include "zuno/store/smart_playlist_writes.hpp"

#include "lib/sqlite/rows.hpp"
#include "lib/sqlite/transaction.hpp"
#include "ops/operation.hpp"
#include "playlists/playlist_commit.hpp"

namespace zuno::store {
namespace {

constexpr std::string_view kSmartWriteFailed = "DB_PLAYLISTS_WRITE_FAILED";

// The new row goes after the highest position of any row, deleted or not: positions 1, 2 and 5
// give 6, an empty table gives 1. Both times come from the one ?5.
constexpr std::string_view kInsertSmartPlaylist =
    "INSERT INTO playlists (name, description, kind, rules_json, sort_json, position, created_at, "
    "updated_at) VALUES (?1, ?2, 'smart', ?3, ?4, "
    "(SELECT COALESCE(MAX(position), 0) + 1 FROM playlists), ?5, ?5)";
constexpr std::string_view kSetSmartRules =
    "UPDATE playlists SET rules_json = ?2, sort_json = ?3, updated_at = ?4 "
    "WHERE id = ?1 AND kind = 'smart' AND deleted_at IS NULL";
// EXISTS answers one row in every case, 0 or 1, so there is always a single value to read. The
// texts are compared as stored: the same rules with other spacing count as different.
constexpr std::string_view kSmartRulesUnchanged =
    "SELECT EXISTS (SELECT 1 FROM playlists WHERE id = ?1 AND kind = 'smart' AND deleted_at IS "
    "NULL AND rules_json = ?2 AND sort_json = ?3)";
constexpr std::string_view kClearItems = "DELETE FROM playlist_items WHERE playlist_id = ?1";

}  // namespace

// The body decides whether its writes stay: true commits, false drops them without an error, and
// an error drops them and is passed on. The lease is declared before the transaction, so the
// transaction ends while the connection is still held.
std::expected<bool, StoreError> in_playlist_transaction_if(
    const Store& store,
    const std::function<std::expected<bool, StoreError>(PlaylistTransaction&)>& body) {
    auto lease = store.writer->acquire();
    if (!lease)
        return std::unexpected(ops::failed(kSmartWriteFailed, lease.error()));
    // Dropped without a commit on every early return: nothing of it stays.
    auto transaction = sqlite::Transaction::begin(**lease, sqlite::Transaction::Kind::Immediate);
    if (!transaction)
        return std::unexpected(ops::failed(kSmartWriteFailed, transaction.error()));
    auto keep = body(**lease);
    if (!keep || !*keep)
        return keep;
    if (auto committed = playlists::commit_playlist_writes(store, *transaction); !committed)
        return std::unexpected(ops::failed(kSmartWriteFailed, committed.error()));
    return true;
}

std::expected<std::int64_t, StoreError> insert_smart_playlist(
    PlaylistTransaction& transaction, std::string_view name,
    std::optional<std::string_view> description, const StoredRulesTexts& texts,
    std::int64_t now_ms) {
    if (auto inserted = transaction.run(kInsertSmartPlaylist, name, description, texts.rules_json,
                                        texts.sort_json, now_ms);
        !inserted)
        return std::unexpected(ops::failed(kSmartWriteFailed, inserted.error()));
    // Read before any other insert on this connection, which would replace the id.
    return transaction.last_insert_rowid();
}

// False means that no live smart playlist has the id. True does not mean that the texts differed:
// SQLite counts a matched row as changed even when it gets the values it had, and updated_at moves
// with it.
std::expected<bool, StoreError> set_smart_playlist_rules(PlaylistTransaction& transaction,
                                                         std::int64_t playlist_id,
                                                         const StoredRulesTexts& texts,
                                                         std::int64_t now_ms) {
    if (auto updated =
            transaction.run(kSetSmartRules, playlist_id, texts.rules_json, texts.sort_json, now_ms);
        !updated)
        return std::unexpected(ops::failed(kSmartWriteFailed, updated.error()));
    return transaction.changes() > 0;
}

// False also when the playlist is missing, deleted or not smart, so it does not prove by itself
// that there are rules to replace.
std::expected<bool, StoreError> smart_playlist_rules_unchanged(PlaylistTransaction& transaction,
                                                               std::int64_t playlist_id,
                                                               std::string_view rules_json,
                                                               std::string_view sort_json) {
    auto same =
        sqlite::one_value<std::int64_t>(transaction, kSmartRulesUnchanged, "the stored rules check",
                                        playlist_id, rules_json, sort_json);
    if (!same)
        return std::unexpected(ops::failed(kSmartWriteFailed, same.error()));
    return *same != 0;
}

// Neither the kind nor the existence of the playlist is checked, and a playlist without items
// succeeds too. The delete stays only if the caller's transaction commits.
std::expected<void, StoreError> clear_playlist_items(PlaylistTransaction& transaction,
                                                     std::int64_t playlist_id) {
    if (auto cleared = transaction.run(kClearItems, playlist_id); !cleared)
        return std::unexpected(ops::failed(kSmartWriteFailed, cleared.error()));
    return {};
}

}  // namespace zuno::store
