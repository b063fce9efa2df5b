/*
 * Makes a cover the chosen one for an album and shows it at once. Three writes follow each other
 * in one transaction: the cover's own row, the album's choice, then the hash and accent on the
 * album row. The answer is the hash now shown, or empty when nothing was written because the
 * source or the album did not qualify.
 */
#include "lib/sqlite/rows.hpp"
#include "ops/clock.hpp"
#include "ops/operation.hpp"
#include "zuno/store/covers.hpp"

namespace zuno::store {

std::expected<std::optional<std::string>, domain::AppError> set_album_cover(
    const Store& store, std::int64_t album_id, const domain::CoverInfo& cover,
    domain::CoverSource source) {
    using Answer = std::optional<std::string>;
    // Turned down before the database is touched; the caller gets the same empty answer as for an
    // unknown album.
    if (source != domain::CoverSource::Online && source != domain::CoverSource::User)
        return Answer();
    // Read once, so that a new cover and its choice carry the same time.
    const std::int64_t now = ops::now_unix_ms();
    const auto source_text = domain::cover_source_name(source);
    using sqlite::named;
    auto done = ops::write_transaction(
        store, "DB_COVERS_WRITE_FAILED",
        [&](sqlite::Connection& connection) -> std::expected<Answer, sqlite::Error> {
            // Checked before the first write, so that an unknown album id leaves no cover or
            // choice row behind.
            auto album = sqlite::optional_row(connection, "SELECT 1 FROM albums WHERE id = ?1",
                                              sqlite::column<std::int64_t>(0), album_id);
            if (!album)
                return std::unexpected(album.error());
            if (!*album)
                return Answer();
            // A cover already known keeps its source and creation time.
            if (auto row = connection.run_named(
                    "INSERT INTO covers (hash, source, width, height, accent, accent_dark, "
                    "created_at) VALUES (:hash, :source, :width, :height, :accent, :accent_dark, "
                    ":now) ON CONFLICT(hash) DO UPDATE SET width = excluded.width, height = "
                    "excluded.height, accent = excluded.accent, accent_dark = excluded.accent_dark",
                    named("hash", cover.hash), named("source", source_text),
                    named("width", std::int64_t{cover.width}),
                    named("height", std::int64_t{cover.height}), named("accent", cover.accent),
                    named("accent_dark", cover.accent_dark), named("now", now));
                !row) {
                return std::unexpected(row.error());
            }
            // One choice per album: a second call replaces hash, source and time instead of adding
            // a row.
            if (auto choice = connection.run_named(
                    "INSERT INTO album_cover_choice (album_id, cover_hash, source, set_at) VALUES "
                    "(:album, :hash, :source, :now) ON CONFLICT(album_id) DO UPDATE SET "
                    "cover_hash = excluded.cover_hash, source = excluded.source, set_at = "
                    "excluded.set_at",
                    named("album", album_id), named("hash", cover.hash),
                    named("source", source_text), named("now", now));
                !choice) {
                return std::unexpected(choice.error());
            }
            // Has to come after the upsert into `covers`: the accent is read back from that row,
            // which now holds `cover.accent`.
            if (auto shown = connection.run_named(
                    "UPDATE albums SET cover_hash = :hash, accent_color = (SELECT accent FROM "
                    "covers WHERE hash = :hash) WHERE id = :album",
                    named("album", album_id), named("hash", cover.hash));
                !shown) {
                return std::unexpected(shown.error());
            }
            return Answer(cover.hash);
        });
    if (!done)
        return std::unexpected(store_error_to_app_error(std::move(done.error())));
    return std::move(*done);
}

}  // namespace zuno::store
