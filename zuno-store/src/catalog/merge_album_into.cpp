/*
 * Carries the favourite, the chosen cover and the label links of one album over to another; where
 * a copied row conflicts with one the target has, the target's row stays. The statements run in
 * order and stop at the first error. No transaction is opened here, so a caller that needs all or
 * nothing has to hold one.
 */
#include "catalog/albums.hpp"

namespace zuno::store::catalog {

std::expected<void, sqlite::Error> merge_album_into(sqlite::Connection& connection,
                                                    std::int64_t from, std::int64_t into) {
    if (auto done = connection.run(
            "INSERT OR IGNORE INTO favorites (entity, entity_id, created_at) SELECT 'album', ?1, "
            "created_at FROM favorites WHERE entity = 'album' AND entity_id = ?2",
            into, from);
        !done) {
        return done;
    }
    // This has to follow the copy above, which reads created_at from the row deleted here.
    if (auto done =
            connection.run("DELETE FROM favorites WHERE entity = 'album' AND entity_id = ?1", from);
        !done) {
        return done;
    }
    if (auto done = connection.run(
            "INSERT OR IGNORE INTO album_cover_choice (album_id, cover_hash, source, set_at) "
            "SELECT ?1, cover_hash, source, set_at FROM album_cover_choice WHERE album_id = ?2",
            into, from);
        !done) {
        return done;
    }
    // Runs after the copy, so it sees the target's choice whichever album it came from. Without
    // the EXISTS test, an album with no choice would have its cover and accent set to null.
    if (auto done = connection.run("UPDATE albums SET cover_hash = (SELECT cover_hash FROM "
                                   "album_cover_choice WHERE album_id = ?1), "
                                   "accent_color = (SELECT accent FROM covers WHERE hash = (SELECT "
                                   "cover_hash FROM album_cover_choice WHERE "
                                   "album_id = ?1)) WHERE id = ?1 AND EXISTS (SELECT 1 FROM "
                                   "album_cover_choice WHERE album_id = ?1)",
                                   into);
        !done) {
        return done;
    }
    return connection.run(
        "INSERT OR IGNORE INTO label_albums (label_id, album_id) SELECT label_id, ?1 FROM "
        "label_albums WHERE album_id = ?2",
        into, from);
}

}  // namespace zuno::store::catalog
