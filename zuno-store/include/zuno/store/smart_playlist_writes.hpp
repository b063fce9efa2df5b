#pragma once
// The writes of a smart playlist's row on the caller's open transaction (see `PlaylistTransaction`
// in playlists.hpp): the new row with its two stored texts, the replacement of those texts, the
// check that they are still the ones a reader saw, and the emptying of its stored items. None of
// them begins or commits; every failure is "DB_PLAYLISTS_WRITE_FAILED".
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "zuno/store/playlists.hpp"
#include "zuno/store/store.hpp"
#include "zuno/store/store_error.hpp"
#include "zuno/store/stored_rules.hpp"

namespace zuno::store {

// Runs `body` inside one transaction on the writer (begun immediately): it commits when the body
// answers true and rolls back when it answers false or fails. Leasing, beginning and committing
// fail with "DB_PLAYLISTS_WRITE_FAILED"; the body's own error is answered as it is. The body
// writes only the playlist tables: a current catalogue index stays current after the commit.
std::expected<bool, StoreError> in_playlist_transaction_if(
    const Store& store,
    const std::function<std::expected<bool, StoreError>(PlaylistTransaction&)>& body);

// A smart playlist at the top level after every position of `playlists` (deleted rows included),
// not pinned, with `created_at` and `updated_at` = `now_ms`; answers its id. The texts are stored
// as given.
std::expected<std::int64_t, StoreError> insert_smart_playlist(
    PlaylistTransaction& transaction, std::string_view name,
    std::optional<std::string_view> description, const StoredRulesTexts& texts,
    std::int64_t now_ms);

// The two texts and `updated_at` of the live smart playlist of that id; false when there is no
// such row (absent, manual or soft-deleted).
std::expected<bool, StoreError> set_smart_playlist_rules(PlaylistTransaction& transaction,
                                                         std::int64_t playlist_id,
                                                         const StoredRulesTexts& texts,
                                                         std::int64_t now_ms);

// Whether the live smart playlist of that id still holds exactly these two texts, byte for byte.
std::expected<bool, StoreError> smart_playlist_rules_unchanged(PlaylistTransaction& transaction,
                                                               std::int64_t playlist_id,
                                                               std::string_view rules_json,
                                                               std::string_view sort_json);

// Deletes every stored item of the playlist.
std::expected<void, StoreError> clear_playlist_items(PlaylistTransaction& transaction,
                                                     std::int64_t playlist_id);

// Leaves the playlist holding the tracks of `track_ids` that have a row in `tracks`, in that
// order (the first kMaxPlaylistItems of them), at positions 1, 2, 3, … each with `added_at` =
// `now_ms`: the entries `clear_playlist_items` and an appending `add_playlist_items` would
// leave. An entry whose track stays keeps its item id; the entries of tracks that join get new
// ids above every id held before, rising in playlist order. Only entries that differ are
// written; `updated_at` is not touched.
std::expected<void, StoreError> replace_playlist_items(PlaylistTransaction& transaction,
                                                       std::int64_t playlist_id,
                                                       std::span<const std::int64_t> track_ids,
                                                       std::int64_t now_ms);

}  // namespace zuno::store
