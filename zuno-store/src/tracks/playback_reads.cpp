/*
 * Reads single facts about one track by its id: the cue range, the replay gain values and the path
 * of its library root. Each read opens through ops::read with the same failure code and hands its
 * query and row reader to sqlite::optional_row. The outer optional of a result tells whether a row
 * was found, while optionals inside the struct tell which columns were NULL. The queries filter on
 * the id alone, so tracks marked missing or offline are answered too.
 */
#include "zuno/store/playback_reads.hpp"

#include "lib/sqlite/rows.hpp"
#include "ops/operation.hpp"
#include "tracks/column_lookup.hpp"

namespace zuno::store {

namespace {

constexpr std::string_view kPlaybackReadCode = "DB_FIND_TRACK_BY_ID_FAILED";

// Looks the column up by name, so the order of the SELECT list does not matter to the reader. A
// name the statement lacks comes back as an error, while a NULL value comes back as a successful
// empty optional.
std::expected<std::optional<double>, sqlite::Error> replay_gain_column(
    const sqlite::Statement& statement, std::string_view name) {
    auto index = tracks::column_index(statement, name);
    if (!index) {
        return std::unexpected(std::move(index.error()));
    }
    return sqlite::value_at<std::optional<double>>(statement, *index);
}

}  // namespace

// Start and end are NULL independently of each other: a row with cue_start_ms 180000 and a NULL
// cue_end_ms gives {180000, nullopt}, which differs from the empty outer optional of an unknown
// id.
std::expected<std::optional<TrackCueColumns>, StoreError> track_cue_range(const Store& store,
                                                                          std::int64_t id) {
    return ops::read(
        store, kPlaybackReadCode,
        [&](sqlite::Connection& connection)
            -> std::expected<std::optional<TrackCueColumns>, sqlite::Error> {
            return sqlite::optional_row(
                connection, "SELECT cue_start_ms, cue_end_ms FROM tracks WHERE id = ?1",
                [](const sqlite::Statement& statement)
                    -> std::expected<TrackCueColumns, sqlite::Error> {
                    auto start = sqlite::value_at<std::optional<std::int64_t>>(statement, 0);
                    if (!start) {
                        return std::unexpected(std::move(start.error()));
                    }
                    auto end = sqlite::value_at<std::optional<std::int64_t>>(statement, 1);
                    if (!end) {
                        return std::unexpected(std::move(end.error()));
                    }
                    return TrackCueColumns{*start, *end};
                },
                id);
        });
}

std::expected<std::optional<TrackReplayGainColumns>, StoreError> track_replay_gain(
    const Store& store, std::int64_t id) {
    return ops::read(
        store, kPlaybackReadCode,
        [&](sqlite::Connection& connection)
            -> std::expected<std::optional<TrackReplayGainColumns>, sqlite::Error> {
            return sqlite::optional_row(
                connection,
                "SELECT rg_track_gain_db, rg_track_peak, rg_album_gain_db, rg_album_peak\n"
                "             FROM tracks WHERE id = ?1 LIMIT 1",
                [](const sqlite::Statement& statement)
                    -> std::expected<TrackReplayGainColumns, sqlite::Error> {
                    TrackReplayGainColumns out;
                    // Each name must appear in the SELECT above exactly as written here, or the
                    // whole read fails. The pointers lead into `out`, so the loop fills it in
                    // place before it is returned.
                    const std::pair<std::string_view, std::optional<double>*> named[] = {
                        {"rg_track_gain_db", &out.track_gain_db},
                        {"rg_track_peak", &out.track_peak},
                        {"rg_album_gain_db", &out.album_gain_db},
                        {"rg_album_peak", &out.album_peak},
                    };
                    for (const auto& [name, slot] : named) {
                        auto value = replay_gain_column(statement, name);
                        if (!value) {
                            return std::unexpected(std::move(value.error()));
                        }
                        *slot = *value;
                    }
                    return out;
                },
                id);
        });
}

// The inner join means a track whose root_id matches no library_roots row gives the same empty
// result as an unknown track id.
std::expected<std::optional<std::string>, StoreError> track_root_path(const Store& store,
                                                                      std::int64_t id) {
    return ops::read(store, kPlaybackReadCode,
                     [&](sqlite::Connection& connection)
                         -> std::expected<std::optional<std::string>, sqlite::Error> {
                         return sqlite::optional_row(
                             connection,
                             "SELECT library_roots.path FROM tracks JOIN library_roots ON "
                             "library_roots.id = tracks.root_id WHERE tracks.id = ?1",
                             sqlite::column<std::string>(0), id);
                     });
}

}  // namespace zuno::store
