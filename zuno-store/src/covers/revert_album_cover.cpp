/*
 * Forgets the cover chosen for an album and falls back to the one its tracks vote for. The delete,
 * the count over `tracks` and the album update share one write transaction and run on the same
 * connection. The hash now shown is the answer; an empty answer means no track of the album has a
 * cover.
 */
#include "lib/sqlite/rows.hpp"
#include "ops/operation.hpp"
#include "zuno/store/covers.hpp"

namespace zuno::store {

std::expected<std::optional<std::string>, domain::AppError> revert_album_cover(
    const Store& store, std::int64_t album_id) {
    using Answer = std::optional<std::string>;
    using sqlite::named;
    auto done = ops::write_transaction(
        store, "DB_COVERS_WRITE_FAILED",
        [&](sqlite::Connection& connection) -> std::expected<Answer, sqlite::Error> {
            if (auto forgotten =
                    connection.run_named("DELETE FROM album_cover_choice WHERE album_id = :album",
                                         named("album", album_id));
                !forgotten) {
                return std::unexpected(forgotten.error());
            }
            // The cover most of the album's tracks use; a tie goes to the one whose lowest
            // track id is smallest.
            auto recounted = sqlite::optional_row(
                connection,
                "SELECT cover_hash FROM tracks WHERE album_id = ?1 AND cover_hash IS NOT NULL "
                "GROUP BY cover_hash ORDER BY COUNT(*) DESC, MIN(id) LIMIT 1",
                sqlite::column<std::string>(0), album_id);
            if (!recounted) {
                return std::unexpected(recounted.error());
            }
            // With no hash to show, the subquery compares with NULL and finds no accent, so hash
            // and accent colour are cleared together.
            if (auto shown = connection.run_named(
                    "UPDATE albums SET cover_hash = :hash, accent_color = (SELECT accent FROM "
                    "covers WHERE hash = :hash) WHERE id = :album",
                    named("album", album_id), named("hash", *recounted));
                !shown) {
                return std::unexpected(shown.error());
            }
            // The hash is moved out only here, after the update has bound it.
            return Answer(std::move(*recounted));
        });
    if (!done)
        return std::unexpected(store_error_to_app_error(std::move(done.error())));
    return std::move(*done);
}

}  // namespace zuno::store
