#pragma once
// Whether a track is left out of automatic online lyrics lookups. A stored text counts when the
// user wrote it or it came from online (whatever its timing), or when it is timed (whatever its
// source): only plain texts from a sidecar file or the file's tags leave room for a lookup that
// may find timed lyrics. The user's opt-out row leaves the track out whatever it has.
#include <cstdint>
#include <expected>
#include <span>

#include "zuno/domain/app_error.hpp"
#include "zuno/store/lyrics_store.hpp"

namespace zuno::core::lyrics_online {

bool lyrics_count_for_online(const store::StoredLyricsRow& row);

// The opt-out, else any row that counts.
bool lyrics_online_skipped_by(bool opted_out, std::span<const store::StoredLyricsRow> rows);

// The track's rows, then its opt-out row (both on the reader pool), then the rule above. An id
// without a track has neither: false. A failing read: `DB_FIND_TRACK_BY_ID_FAILED` (high).
std::expected<bool, domain::AppError> is_lyrics_online_skipped(const store::Store& store,
                                                               std::int64_t track_id);

}  // namespace zuno::core::lyrics_online
