#pragma once
// A lyrics text going into the `lyrics` table: its source, its stored kind, the text exactly as
// read, and for a sidecar file the file's modification time.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "zuno/lyrics/model.hpp"
#include "zuno/store/lyrics_store.hpp"

namespace zuno::store {

// None and plain are stored as plain.
StoredLyricsKind stored_lyrics_kind_of(lyrics::LyricsKind kind);

struct NewLyricsRow {
    lyrics::LyricsSource source = lyrics::LyricsSource::Sidecar;
    StoredLyricsKind kind = StoredLyricsKind::Plain;
    std::string content;
    std::optional<std::int64_t> file_mtime_ms;

    bool operator==(const NewLyricsRow&) const = default;
};

}  // namespace zuno::store
