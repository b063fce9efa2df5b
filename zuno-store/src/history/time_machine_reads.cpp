// The time machine's reads: the plays of a period, and its summary statement by statement.
#include <limits>

#include "history/time_machine_sql.hpp"
#include "lib/sqlite/rows.hpp"
#include "ops/operation.hpp"
#include "zuno/store/time_machine.hpp"

namespace zuno::store {
namespace {

namespace sql = time_machine_sql;

constexpr std::string_view kTimeMachineReadFailed = "DB_HISTORY_READ_FAILED";
constexpr std::int64_t kPeriodTopListLength = 10;

std::int64_t period_lower_bound(const PeriodBounds& bounds) {
    return bounds.from_ms.value_or(std::numeric_limits<std::int64_t>::min());
}
std::int64_t period_upper_bound(const PeriodBounds& bounds) {
    return bounds.to_ms.value_or(std::numeric_limits<std::int64_t>::max());
}

// One statement of the period on a reader of its own: prepared, bound to the bounds (and the
// list length when `listed`), and read with `read_rows`.
template <class ReadRows>
auto period_statement(const Store& store, std::string_view text, const PeriodBounds& bounds,
                      bool listed, ReadRows&& read_rows) {
    return ops::read(
        store, kTimeMachineReadFailed,
        [&](sqlite::Connection& connection) -> std::invoke_result_t<ReadRows&, sqlite::Statement&> {
            auto statement = connection.prepare(text);
            if (!statement) {
                return std::unexpected(statement.error());
            }
            auto bound =
                listed
                    ? statement->bind_all(period_lower_bound(bounds), period_upper_bound(bounds),
                                          kPeriodTopListLength)
                    : statement->bind_all(period_lower_bound(bounds), period_upper_bound(bounds));
            if (!bound) {
                return std::unexpected(bound.error());
            }
            return read_rows(*statement);
        });
}

std::expected<PeriodPlayRow, sqlite::Error> read_period_play_row(const sqlite::Statement& row) {
    auto values = sqlite::columns<std::int64_t, std::int64_t, std::int64_t>()(row);
    if (!values) {
        return std::unexpected(values.error());
    }
    const auto& [started_at, played_ms, counted] = *values;
    return PeriodPlayRow{started_at, played_ms, counted != 0};
}

template <class Row, class... Columns>
auto period_rows_as() {
    return [](sqlite::Statement& statement) {
        return sqlite::collect_rows(
            statement, [](const sqlite::Statement& row) -> std::expected<Row, sqlite::Error> {
                auto values = sqlite::columns<Columns...>()(row);
                if (!values) {
                    return std::unexpected(values.error());
                }
                return std::apply([](auto&&... v) { return Row{std::move(v)...}; },
                                  std::move(*values));
            });
    };
}

}  // namespace

std::expected<std::vector<PeriodPlayRow>, StoreError> read_period_plays(const Store& store,
                                                                        PeriodBounds bounds) {
    return period_statement(store, sql::kPeriodPlays, bounds, false,
                            [](sqlite::Statement& statement) {
                                return sqlite::collect_rows(statement, read_period_play_row);
                            });
}

std::expected<PeriodSummary, StoreError> read_period_summary(const Store& store,
                                                             PeriodBounds bounds) {
    using I = std::int64_t;
    using S = std::string;
    PeriodSummary summary;
    auto uniques = period_statement(
        store, sql::kUniqueTracksAndAlbums, bounds, false, [](sqlite::Statement& statement) {
            return sqlite::one_row(statement, "distinct counts", sqlite::columns<I, I>());
        });
    if (!uniques) {
        return std::unexpected(std::move(uniques.error()));
    }
    std::tie(summary.unique_tracks, summary.unique_albums) = *uniques;
    auto artists = period_statement(store, sql::kUniqueArtists, bounds, false,
                                    [](sqlite::Statement& statement) {
                                        return sqlite::one_value<I>(statement, "artist count");
                                    });
    if (!artists) {
        return std::unexpected(std::move(artists.error()));
    }
    summary.unique_artists = *artists;
    auto tracks = period_statement(store, sql::kTopTracks, bounds, true,
                                   period_rows_as<TopTrackRow, I, I, I>());
    if (!tracks) {
        return std::unexpected(std::move(tracks.error()));
    }
    summary.top_tracks = std::move(*tracks);
    auto top_artists = period_statement(store, sql::kTopArtists, bounds, true,
                                        period_rows_as<TopArtistRow, I, S, I, I>());
    if (!top_artists) {
        return std::unexpected(std::move(top_artists.error()));
    }
    summary.top_artists = std::move(*top_artists);
    auto albums = period_statement(store, sql::kTopAlbums, bounds, true,
                                   period_rows_as<TopAlbumRow, I, S, S, S, I, I>());
    if (!albums) {
        return std::unexpected(std::move(albums.error()));
    }
    summary.top_albums = std::move(*albums);
    auto genres = period_statement(store, sql::kTopGenres, bounds, true,
                                   period_rows_as<TopGenreRow, I, S, I, I>());
    if (!genres) {
        return std::unexpected(std::move(genres.error()));
    }
    summary.top_genres = std::move(*genres);
    auto discovered = period_statement(store, sql::kDiscoveredCount, bounds, false,
                                       [](sqlite::Statement& statement) {
                                           return sqlite::one_value<I>(statement, "discoveries");
                                       });
    if (!discovered) {
        return std::unexpected(std::move(discovered.error()));
    }
    summary.discovered = *discovered;
    auto discoveries = period_statement(store, sql::kLatestDiscoveries, bounds, true,
                                        period_rows_as<DiscoveryRow, I, I>());
    if (!discoveries) {
        return std::unexpected(std::move(discoveries.error()));
    }
    summary.discoveries = std::move(*discoveries);
    return summary;
}

}  // namespace zuno::store
