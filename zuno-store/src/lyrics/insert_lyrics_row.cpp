/*
 * Turns a lyrics kind into its stored name and writes one row per track and source.
 */
#include "lyrics/insert_lyrics_row.hpp"

#include <array>

namespace zuno::store {

// The enumerator's value is the index, so the names must keep the enum's order, and a new kind
// needs its name added here.
std::string_view stored_lyrics_kind_name(StoredLyricsKind kind) {
    static constexpr std::array<std::string_view, 3> kNames = {"plain", "synced", "word"};
    return kNames[static_cast<std::size_t>(kind)];
}

StoredLyricsKind stored_lyrics_kind_of(lyrics::LyricsKind kind) {
    switch (kind) {
        case lyrics::LyricsKind::Synced:
            return StoredLyricsKind::Synced;
        case lyrics::LyricsKind::Word:
            return StoredLyricsKind::Word;
        case lyrics::LyricsKind::None:
        case lyrics::LyricsKind::Plain:
            break;
    }
    // None shares this result with Plain, so a row of either kind is stored as "plain".
    return StoredLyricsKind::Plain;
}

namespace lyrics_rows {

std::expected<void, sqlite::Error> insert_lyrics_row(sqlite::StatementCache& statements,
                                                     std::int64_t track_id, const NewLyricsRow& row,
                                                     std::int64_t fetched_at) {
    // The conflict clause needs a unique key on (track_id, source). Updating in place, unlike
    // INSERT OR REPLACE, does not delete the old row, which is what lets unlisted columns keep
    // their values.
    return statements.run(
        "INSERT INTO lyrics (track_id, source, kind, content, fetched_at, file_mtime_ms)\n"
        "         VALUES (?1, ?2, ?3, ?4, ?5, ?6)\n"
        "         ON CONFLICT(track_id, source) DO UPDATE SET\n"
        "             kind = excluded.kind, content = excluded.content,\n"
        "             fetched_at = excluded.fetched_at, file_mtime_ms = excluded.file_mtime_ms",
        track_id, lyrics::lyrics_source_name(row.source), stored_lyrics_kind_name(row.kind),
        row.content, fetched_at, row.file_mtime_ms);
}

}  // namespace lyrics_rows
}  // namespace zuno::store
