#pragma once
// The lyrics search index: one full-text row per track holding the plain words of its best
// lyrics, filled by the index task and searched by the lyrics search. Triggers on `lyrics` drop
// a track's row whenever its text really changes; a track with lyrics and no row is "pending".
// Every failure is `Failed` with the operation's code.
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zuno/store/lyrics_store.hpp"
#include "zuno/store/store.hpp"

namespace zuno::store {

// The lowest pending track ids above `after` (0 for all), ascending, at most `limit`; on the
// reader pool. "DB_FIND_TRACK_BY_ID_FAILED".
std::expected<std::vector<std::int64_t>, StoreError> pending_lyrics_track_ids(
    const Store& store, std::int64_t limit, std::int64_t after = 0);

enum class LyricsIndexWrite : std::uint8_t {
    Written,
    // The track's rows are no longer the ones the text was built from: nothing was written and
    // the track stays pending.
    RowsChanged,
};

// In one transaction on the writer: checks that the track's rows (source, kind, content) are
// still `rows_read`, then replaces the track's index row with `text`; a track without lyrics
// rows gets none. "DB_SAVE_TRACK_FAILED"; a failure leaves the old row in place.
std::expected<LyricsIndexWrite, StoreError> write_lyrics_index_row(
    const Store& store, std::int64_t track_id, std::string_view text,
    std::span<const StoredLyricsRow> rows_read);

// Empties the whole index, on the writer. "DB_SAVE_TRACK_FAILED".
std::expected<void, StoreError> clear_lyrics_index(const Store& store);

struct LyricsIndexHit {
    std::int64_t track_id = 0;
    std::string snippet;
    bool operator==(const LyricsIndexHit&) const = default;
};

inline constexpr std::int64_t kLyricsSnippetTokens = 14;

// The rows matching the full-text expression `match`, best first (lowest bm25, then lowest
// track id), at most `limit` (clamped into 1 to 200), each with a snippet of at most 14 tokens:
// U+0001 before and U+0002 after every matched token, "…" where the text was cut. On the reader
// pool. "DB_SEARCH_FAILED", also for an expression the index refuses.
std::expected<std::vector<LyricsIndexHit>, StoreError> search_lyrics_index(const Store& store,
                                                                           std::string_view match,
                                                                           std::int64_t limit);

// How many tracks are pending, on the reader pool. "DB_FIND_TRACK_BY_ID_FAILED".
std::expected<std::int64_t, StoreError> count_pending_lyrics(const Store& store);

}  // namespace zuno::store
