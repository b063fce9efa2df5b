#pragma once
// The lyrics rows outside a scan: a text the user saved or imported, or one fetched online,
// stored under its source; the rows of a track read back; one source's row deleted or its
// timing correction set; and the flag that keeps a track out of online lookups.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zuno/domain/lyrics_source.hpp"
#include "zuno/store/store.hpp"

namespace zuno::store {

// The kind a stored row records; a row always holds a text, so there is no "none".
enum class StoredLyricsKind : std::uint8_t { Plain, Synced, Word };

// "plain", "synced", "word".
std::string_view stored_lyrics_kind_name(StoredLyricsKind kind);
// The kind of one of those three names, exactly; nothing for any other text.
std::optional<StoredLyricsKind> stored_lyrics_kind_from_name(std::string_view name);

// One lyrics text for a track; source and kind are written by their names.
struct LyricsRecord {
    domain::LyricsSource source = domain::LyricsSource::User;
    StoredLyricsKind kind = StoredLyricsKind::Plain;
    std::string content;
    std::optional<std::int64_t> file_mtime_ms;  // of the file the text came from, if any
};

// Inserts the track's row for the record's source, or replaces its kind, content, fetch time
// (now) and file time; the row's timing offset and language stay. "DB_SAVE_TRACK_FAILED", also
// for a track id without a track.
std::expected<void, StoreError> upsert_lyrics(const Store& store, std::int64_t track_id,
                                              const LyricsRecord& record);

// One row read back, with the user's timing correction of that text.
struct StoredLyricsRow {
    domain::LyricsSource source = domain::LyricsSource::User;
    StoredLyricsKind kind = StoredLyricsKind::Plain;
    std::string content;
    std::int64_t offset_ms = 0;
    std::optional<std::string> lang;
    std::optional<std::int64_t> file_mtime_ms;

    bool operator==(const StoredLyricsRow&) const = default;
};

// Every row of the track, in no particular order, read on the reader pool; a row whose source
// or kind is not a known name is left out. No rows is an empty list.
// "DB_FIND_TRACK_BY_ID_FAILED".
std::expected<std::vector<StoredLyricsRow>, StoreError> list_stored_lyrics(const Store& store,
                                                                           std::int64_t track_id);

// Deletes the track's row of `source`; whether there was one. "DB_SAVE_TRACK_FAILED".
std::expected<bool, StoreError> delete_lyrics_source(const Store& store, std::int64_t track_id,
                                                     domain::LyricsSource source);

// Sets the timing correction of the track's row of `source`; whether there is such a row (a
// value equal to the stored one counts). Nothing else of the row changes.
// "DB_SAVE_TRACK_FAILED".
std::expected<bool, StoreError> set_lyrics_offset(const Store& store, std::int64_t track_id,
                                                  domain::LyricsSource source,
                                                  std::int64_t offset_ms);

// Whether the track has an online-lookup skip flag, read on the reader pool.
// "DB_FIND_TRACK_BY_ID_FAILED".
std::expected<bool, StoreError> has_lyrics_online_skip(const Store& store, std::int64_t track_id);

// Sets (keeping the first time it was set) or clears the track's online-lookup skip flag;
// clearing an absent flag is no error. "DB_SAVE_TRACK_FAILED".
std::expected<void, StoreError> set_lyrics_online_skip(const Store& store, std::int64_t track_id,
                                                       bool skip);

}  // namespace zuno::store
