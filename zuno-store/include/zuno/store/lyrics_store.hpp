#pragma once
// The lyrics writes made outside a scan: a text the user saved or imported, or one fetched
// online, stored under its source; and the flag that keeps a track out of online lookups.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "zuno/domain/lyrics_source.hpp"
#include "zuno/store/store.hpp"

namespace zuno::store {

// The kind a stored row records; a row always holds a text, so there is no "none".
enum class StoredLyricsKind : std::uint8_t { Plain, Synced, Word };

// "plain", "synced", "word".
std::string_view stored_lyrics_kind_name(StoredLyricsKind kind);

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

// Sets (keeping the first time it was set) or clears the track's online-lookup skip flag;
// clearing an absent flag is no error. "DB_SAVE_TRACK_FAILED".
std::expected<void, StoreError> set_lyrics_online_skip(const Store& store, std::int64_t track_id,
                                                       bool skip);

}  // namespace zuno::store
