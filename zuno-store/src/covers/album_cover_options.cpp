#include "lib/sqlite/rows.hpp"
#include "ops/operation.hpp"
#include "zuno/store/covers.hpp"

namespace zuno::store {
namespace {

// The matches are reached from the album's own tracks (`idx_tracks_album`), then each track's
// matches by their key; the CROSS JOIN keeps that order, which SQLite without statistics may
// not pick on its own (it could walk every accepted match of the library).
constexpr std::string_view kAlbumReleaseSql =
    "SELECT mbid FROM ("
    " SELECT t.mb_release_id AS mbid, 2 AS pri, COUNT(*) AS n FROM tracks t"
    "  WHERE t.album_id = ?1 AND t.mb_release_id IS NOT NULL AND t.mb_release_id <> ''"
    "  GROUP BY t.mb_release_id"
    " UNION ALL"
    " SELECT m.release_mbid, 1, COUNT(*) FROM tracks t"
    "  CROSS JOIN online_matches m ON m.entity = 'track' AND m.local_id = t.id"
    "  WHERE m.status IN ('auto', 'confirmed')"
    "   AND t.album_id = ?1 AND m.release_mbid IS NOT NULL"
    "  GROUP BY m.release_mbid"
    ") ORDER BY pri DESC, n DESC, mbid LIMIT 1";

}  // namespace

std::expected<std::optional<AlbumCoverState>, StoreError> album_cover_options(
    const Store& store, std::int64_t album_id) {
    using Answer = std::optional<AlbumCoverState>;
    return ops::read(
        store, "DB_COVERS_READ_FAILED",
        [&](sqlite::Connection& connection) -> std::expected<Answer, sqlite::Error> {
            auto album = sqlite::optional_row(
                connection,
                "SELECT al.cover_hash, (SELECT source FROM album_cover_choice WHERE album_id = "
                "al.id) FROM albums al WHERE al.id = ?1",
                sqlite::columns<std::optional<std::string>, std::optional<std::string>>(),
                album_id);
            if (!album)
                return std::unexpected(album.error());
            if (!*album)
                return Answer();
            AlbumCoverState state;
            std::tie(state.cover_hash, state.choice_source) = std::move(**album);

            // Tagged release ids first, then accepted online matches; most tracks, then the
            // smaller id.
            auto release = sqlite::optional_row(connection, kAlbumReleaseSql,
                                                sqlite::column<std::string>(0), album_id);
            if (!release)
                return std::unexpected(release.error());
            state.release_mbid = std::move(*release);
            return Answer(std::move(state));
        });
}

}  // namespace zuno::store
