/*
 * Stores a track's lyrics and its online-skip mark, each in one ops::write call that reports
 * failure under the same save-track code. The skip mark has no flag column: the presence of a row
 * in lyrics_online_skip is the mark.
 */
#include "zuno/store/lyrics_store.hpp"

#include "lib/sqlite/statement_cache.hpp"
#include "lyrics/insert_lyrics_row.hpp"
#include "ops/clock.hpp"
#include "ops/operation.hpp"

namespace zuno::store {

namespace {
constexpr std::string_view kSaveTrackCode = "DB_SAVE_TRACK_FAILED";
}  // namespace

std::expected<void, StoreError> upsert_lyrics(const Store& store, std::int64_t track_id,
                                              const LyricsRecord& record) {
    const NewLyricsRow row{record.source, record.kind, record.content, record.file_mtime_ms};
    const std::int64_t now = ops::now_unix_ms();
    return ops::write(store, kSaveTrackCode, [&](sqlite::Connection& connection) {
        sqlite::StatementCache statements(connection);
        return lyrics_rows::insert_lyrics_row(statements, track_id, row, now);
    });
}

std::expected<void, StoreError> set_lyrics_online_skip(const Store& store, std::int64_t track_id,
                                                       bool skip) {
    return ops::write(
        store, kSaveTrackCode,
        [&](sqlite::Connection& connection) -> std::expected<void, sqlite::Error> {
            // Both directions can be repeated. Marking a marked track leaves its row alone, so
            // set_at stays the time of the first marking, and clearing a mark that isn't there
            // deletes nothing and still succeeds.
            if (skip)
                return connection.run(
                    "INSERT INTO lyrics_online_skip (track_id, set_at) VALUES (?1, ?2)\n"
                    " ON CONFLICT(track_id) DO NOTHING",
                    track_id, ops::now_unix_ms());
            return connection.run("DELETE FROM lyrics_online_skip WHERE track_id = ?1", track_id);
        });
}

}  // namespace zuno::store
