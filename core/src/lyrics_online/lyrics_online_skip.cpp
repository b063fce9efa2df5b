/*
 * Decides whether a track is left out of online lyrics lookups, from its stored lyrics and its
 * opt-out mark. One function reads the store, and the decision itself works on plain values.
 */
#include "zuno/core/lyrics_online/lyrics_online_skip.hpp"

#include <algorithm>
#include <utility>

#include "zuno/store/store_error.hpp"

namespace zuno::core::lyrics_online {

// A plain text from a source other than User or Online does not count, so a lookup may still go
// ahead; a synced or word text counts whatever its source.
bool lyrics_count_for_online(const store::StoredLyricsRow& row) {
    return row.source == domain::LyricsSource::User || row.source == domain::LyricsSource::Online ||
           row.kind != store::StoredLyricsKind::Plain;
}

bool lyrics_online_skipped_by(bool opted_out, std::span<const store::StoredLyricsRow> rows) {
    return opted_out || std::ranges::any_of(rows, lyrics_count_for_online);
}

std::expected<bool, domain::AppError> is_lyrics_online_skipped(const store::Store& store,
                                                               std::int64_t track_id) {
    auto rows = store::list_stored_lyrics(store, track_id);
    if (!rows) {
        return std::unexpected(store::store_error_to_app_error(std::move(rows.error())));
    }
    auto opted_out = store::has_lyrics_online_skip(store, track_id);
    if (!opted_out) {
        return std::unexpected(store::store_error_to_app_error(std::move(opted_out.error())));
    }
    return lyrics_online_skipped_by(*opted_out, *rows);
}

}  // namespace zuno::core::lyrics_online
