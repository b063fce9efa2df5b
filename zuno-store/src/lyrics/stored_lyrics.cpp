// Reading a track's lyrics rows and its online-lookup skip flag back, deleting one source's row
// and setting one row's timing correction.
#include <array>
#include <tuple>

#include "lib/sqlite/rows.hpp"
#include "ops/operation.hpp"
#include "zuno/store/lyrics_store.hpp"

namespace zuno::store {

namespace {

// The first code goes with both reads below and the second with both writes, so a code alone does
// not tell which of the two operations it came with.
constexpr std::string_view kReadLyricsCode = "DB_FIND_TRACK_BY_ID_FAILED";
constexpr std::string_view kWriteLyricsCode = "DB_SAVE_TRACK_FAILED";

using StoredColumns = std::tuple<std::string, std::string, std::string, std::int64_t,
                                 std::optional<std::string>, std::optional<std::int64_t>>;

// Turns the two stored names back into enum values. A row with either name unknown gives nothing,
// so the caller leaves out that one row and the rest of the track's lyrics still load.
std::optional<StoredLyricsRow> known_row(StoredColumns columns) {
    // The names bind by position to the SELECT in `list_stored_lyrics`. The first three columns
    // are all strings, so swapping them in only one of the two places would still compile.
    auto& [source_name, kind_name, content, offset_ms, lang, file_mtime_ms] = columns;
    const auto source = domain::lyrics_source_from_name(source_name);
    const auto kind = stored_lyrics_kind_from_name(kind_name);
    if (!source || !kind) {
        return std::nullopt;
    }
    return StoredLyricsRow{*source,   *kind,           std::move(content),
                           offset_ms, std::move(lang), file_mtime_ms};
}

}  // namespace

// Tries each kind's own name, so the spellings live in `stored_lyrics_kind_name` alone. A kind
// missing from this array reads as unknown, and its rows are then dropped by `known_row` and by
// the comparison made before an index write.
std::optional<StoredLyricsKind> stored_lyrics_kind_from_name(std::string_view name) {
    static constexpr std::array kKinds = {StoredLyricsKind::Plain, StoredLyricsKind::Synced,
                                          StoredLyricsKind::Word};
    for (const StoredLyricsKind kind : kKinds) {
        if (stored_lyrics_kind_name(kind) == name) {
            return kind;
        }
    }
    return std::nullopt;
}

// The query has no ORDER BY, so callers must not rely on the order of the rows. A track without
// lyrics gives an empty list, not an error.
std::expected<std::vector<StoredLyricsRow>, StoreError> list_stored_lyrics(const Store& store,
                                                                           std::int64_t track_id) {
    return ops::read(
        store, kReadLyricsCode,
        [&](sqlite::Connection& connection)
            -> std::expected<std::vector<StoredLyricsRow>, sqlite::Error> {
            auto rows = sqlite::collect_rows(
                connection,
                "SELECT source, kind, content, offset_ms, lang, file_mtime_ms\n"
                "             FROM lyrics WHERE track_id = ?1",
                sqlite::columns<std::string, std::string, std::string, std::int64_t,
                                std::optional<std::string>, std::optional<std::int64_t>>(),
                track_id);
            if (!rows) {
                return std::unexpected(std::move(rows.error()));
            }
            std::vector<StoredLyricsRow> known;
            // An upper bound: with three rows read and one of an unknown kind, two are returned.
            known.reserve(rows->size());
            for (auto& columns : *rows) {
                if (auto row = known_row(std::move(columns))) {
                    known.push_back(std::move(*row));
                }
            }
            return known;
        });
}

// The flag is the row's presence, and the selected 1 is never looked at. A failed query is an
// error, while a missing row is a plain false.
std::expected<bool, StoreError> has_lyrics_online_skip(const Store& store, std::int64_t track_id) {
    return ops::read(store, kReadLyricsCode,
                     [&](sqlite::Connection& connection) -> std::expected<bool, sqlite::Error> {
                         auto row = sqlite::optional_row(
                             connection, "SELECT 1 FROM lyrics_online_skip WHERE track_id = ?1",
                             sqlite::column<std::int64_t>(), track_id);
                         if (!row) {
                             return std::unexpected(std::move(row.error()));
                         }
                         return row->has_value();
                     });
}

// True when a row was deleted. False means the track had no row from that source, which is not an
// error, so repeating a delete is harmless.
std::expected<bool, StoreError> delete_lyrics_source(const Store& store, std::int64_t track_id,
                                                     domain::LyricsSource source) {
    return ops::write(store, kWriteLyricsCode,
                      [&](sqlite::Connection& connection) -> std::expected<bool, sqlite::Error> {
                          auto done = connection.run(
                              "DELETE FROM lyrics WHERE track_id = ?1 AND source = ?2", track_id,
                              domain::lyrics_source_name(source));
                          if (!done) {
                              return std::unexpected(std::move(done.error()));
                          }
                          return connection.changes() > 0;
                      });
}

// Only changes an existing row: without one from that source nothing is inserted and the result is
// false. SQLite counts a matched row as changed even when the value stays the same, so setting 250
// over 250 still gives true.
std::expected<bool, StoreError> set_lyrics_offset(const Store& store, std::int64_t track_id,
                                                  domain::LyricsSource source,
                                                  std::int64_t offset_ms) {
    return ops::write(store, kWriteLyricsCode,
                      [&](sqlite::Connection& connection) -> std::expected<bool, sqlite::Error> {
                          // The arguments bind by parameter number, not by where they appear in
                          // the text: the offset is passed last as ?3 though the statement uses it
                          // first.
                          auto done = connection.run(
                              "UPDATE lyrics SET offset_ms = ?3 WHERE track_id = ?1 AND source = "
                              "?2",
                              track_id, domain::lyrics_source_name(source), offset_ms);
                          if (!done) {
                              return std::unexpected(std::move(done.error()));
                          }
                          return connection.changes() > 0;
                      });
}

}  // namespace zuno::store
