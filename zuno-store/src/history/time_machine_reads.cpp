// The time machine's read: a period's plays, walked once, and its summary over those plays
// folded per track, all in one read transaction.
#include <algorithm>
#include <limits>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include <sqlite3.h>

#include "history/time_machine_sql.hpp"
#include "lib/sqlite/rows.hpp"
#include "lib/sqlite/transaction.hpp"
#include "ops/operation.hpp"
#include "zuno/store/time_machine.hpp"

namespace zuno::store {
namespace {

namespace sql = time_machine_sql;

constexpr std::string_view kTimeMachineReadFailed = "DB_HISTORY_READ_FAILED";
constexpr std::int64_t kPeriodTopListLength = 10;

// An open start becomes the smallest i64, so the statements get an integer in that place and never
// a null, for which a comparison in SQL would not be true.
std::int64_t period_lower_bound(const PeriodBounds& bounds) {
    return bounds.from_ms.value_or(std::numeric_limits<std::int64_t>::min());
}
// An open end becomes the largest i64 in the same way.
std::int64_t period_upper_bound(const PeriodBounds& bounds) {
    return bounds.to_ms.value_or(std::numeric_limits<std::int64_t>::max());
}

// Prepares `text` on `connection`, binds `values` and reads it with `read_rows`.
template <class ReadRows, class... Values>
auto read_statement(sqlite::Connection& connection, std::string_view text, ReadRows&& read_rows,
                    const Values&... values)
    -> std::invoke_result_t<ReadRows&, sqlite::Statement&> {
    // The statement lives only as long as this call, so `read_rows` has to return rows that own
    // their values.
    auto statement = connection.prepare(text);
    if (!statement) {
        return std::unexpected(statement.error());
    }
    if (auto bound = statement->bind_all(values...); !bound) {
        return std::unexpected(bound.error());
    }
    return read_rows(*statement);
}

// Makes a reader for read_statement that builds one `Row` per result row. The columns fill the
// members of `Row` in order, so `Columns` must follow both the statement's select list and the
// struct; two swapped columns of the same type would compile and give wrong rows.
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

// One track's plays of the period, and what the availability test found of the track.
struct TrackFold {
    std::int64_t counted_plays = 0;
    // Sums all the track's plays of the period, also those that do not count.
    std::int64_t heard_ms = 0;
    // Stays empty when none of the track's plays in the period counted.
    std::optional<std::int64_t> first_counted_at;
    // Stays false for a track that the availability statement does not return, and that keeps the
    // track out of the plays, the counts and the folded table.
    bool available = false;
    std::optional<std::int64_t> album_id;
    std::optional<std::string> cover_hash;
};

using TrackFolds = std::unordered_map<std::int64_t, TrackFold>;

// A play of the period with its track, before the availability test.
struct TrackPlay {
    PeriodPlayRow play;
    // Needed only to find the track's fold later; available_plays leaves it out of the result.
    std::int64_t track_id = 0;
};

// Reads the period's plays in start order into `plays`, folding each into its track's fold.
// A track's heard time that leaves the i64 range fails like the engine's own sum would.
std::expected<void, sqlite::Error> walk_period_plays(sqlite::Connection& connection,
                                                     const PeriodBounds& bounds,
                                                     std::vector<TrackPlay>& plays,
                                                     TrackFolds& folds) {
    auto statement = connection.prepare(sql::kPeriodPlays);
    if (!statement) {
        return std::unexpected(statement.error());
    }
    if (auto bound = statement->bind_all(period_lower_bound(bounds), period_upper_bound(bounds));
        !bound) {
        return std::unexpected(bound.error());
    }
    auto visited = sqlite::visit_rows(
        *statement, [&](const sqlite::Statement& row) -> std::expected<void, sqlite::Error> {
            auto values =
                sqlite::columns<std::int64_t, std::int64_t, std::int64_t, std::int64_t>()(row);
            if (!values) {
                return std::unexpected(values.error());
            }
            const auto& [started_at, played_ms, counted, track_id] = *values;
            // Whether the track is available is not known until the walk is over, so the play is
            // kept for now and filtered in available_plays.
            plays.push_back({{started_at, played_ms, counted != 0}, track_id});
            // The first play of a track creates its fold at zero. Because of this, a play in
            // `plays` has a fold, which the later `at` lookups rely on.
            auto& fold = folds[track_id];
            // The builtin stores the wrapped sum even when it reports an overflow, but the error
            // ends the whole read, so that sum is never used. This comes before the availability
            // test, so an unavailable track can fail the read as well.
            if (__builtin_add_overflow(fold.heard_ms, played_ms, &fold.heard_ms)) {
                return std::unexpected(
                    sqlite::Error{SQLITE_ERROR, SQLITE_ERROR, "integer overflow"});
            }
            if (counted != 0) {
                ++fold.counted_plays;
                // Only the first counted play sets the time: with plays at 100 (not counted), 200
                // and 300 (both counted) it becomes 200 and stays there.
                if (!fold.first_counted_at) {
                    fold.first_counted_at = started_at;  // the plays come in start order
                }
            }
            return {};
        });
    if (!visited) {
        return std::unexpected(visited.error());
    }
    return {};
}

// The folded tracks' ids in ascending order.
std::vector<std::int64_t> folded_track_ids(const TrackFolds& folds) {
    std::vector<std::int64_t> ids;
    ids.reserve(folds.size());
    for (const auto& entry : folds) {
        ids.push_back(entry.first);
    }
    // The map has no order of its own; sorting here is what lets store_track_folds insert in key
    // order.
    std::ranges::sort(ids);
    return ids;
}

// Gives `[3,7]` for the ids 3 and 7, and `[]` for none. A text longer than the opening bracket
// means an id is already in it, so a comma is due.
std::string json_id_array(const std::vector<std::int64_t>& ids) {
    std::string text = "[";
    for (const auto id : ids) {
        if (text.size() > 1) {
            text += ',';
        }
        text += std::to_string(id);
    }
    text += ']';
    return text;
}

// Marks each folded track that is available now, with its album and cover.
std::expected<void, sqlite::Error> test_availability(sqlite::Connection& connection,
                                                     const std::vector<std::int64_t>& track_ids,
                                                     TrackFolds& folds) {
    auto statement = connection.prepare(sql::kAvailablePeriodTracks);
    if (!statement) {
        return std::unexpected(statement.error());
    }
    // All ids travel in one parameter, so the statement stays the same for a period of any size
    // and does not run into SQLite's limit on bound parameters.
    if (auto bound = statement->bind_all(json_id_array(track_ids)); !bound) {
        return std::unexpected(bound.error());
    }
    auto visited = sqlite::visit_rows(
        *statement, [&](const sqlite::Statement& row) -> std::expected<void, sqlite::Error> {
            auto values = sqlite::columns<std::int64_t, std::optional<std::int64_t>,
                                          std::optional<std::string>>()(row);
            if (!values) {
                return std::unexpected(values.error());
            }
            auto& [track_id, album_id, cover_hash] = *values;
            // Looked up with `find` because `[]` would add an empty fold for an id that no play of
            // the period has.
            const auto found = folds.find(track_id);
            if (found != folds.end()) {
                found->second.available = true;
                found->second.album_id = album_id;
                found->second.cover_hash = std::move(cover_hash);
            }
            return {};
        });
    if (!visited) {
        return std::unexpected(visited.error());
    }
    return {};
}

// Writes the available tracks' folds into the connection's temporary table, in key order.
std::expected<void, sqlite::Error> store_track_folds(sqlite::Connection& connection,
                                                     const std::vector<std::int64_t>& track_ids,
                                                     const TrackFolds& folds) {
    // The drop comes before the create so that the inserts below start from an empty table.
    if (auto dropped = connection.exec(sql::kDropPeriodTracks); !dropped) {
        return dropped;
    }
    if (auto made = connection.exec(sql::kCreatePeriodTracks); !made) {
        return made;
    }
    auto insert = connection.prepare(sql::kInsertPeriodTrack);
    if (!insert) {
        return std::unexpected(insert.error());
    }
    for (const auto track_id : track_ids) {
        // `at` throws for a missing key; `track_ids` was taken from these same folds, so each id
        // is found.
        const auto& fold = folds.at(track_id);
        if (!fold.available) {
            continue;
        }
        // One prepared statement serves all the rows, and SQLite refuses new bindings on a
        // statement that has been stepped but not reset. On the first pass the reset changes
        // nothing.
        insert->reset();
        if (auto bound = insert->bind_all(track_id, fold.album_id, fold.cover_hash,
                                          fold.counted_plays, fold.heard_ms, fold.first_counted_at);
            !bound) {
            return std::unexpected(bound.error());
        }
        if (auto ran = insert->run(); !ran) {
            return ran;
        }
    }
    return {};
}

// The period's plays of the available tracks, in start order.
std::vector<PeriodPlayRow> available_plays(const std::vector<TrackPlay>& plays,
                                           const TrackFolds& folds) {
    std::vector<PeriodPlayRow> kept;
    // Room for the case that no play is dropped, so the vector does not grow while it is filled.
    kept.reserve(plays.size());
    for (const auto& play : plays) {
        if (folds.at(play.track_id).available) {
            kept.push_back(play.play);
        }
    }
    return kept;
}

// The distinct available tracks and albums with a counted play.
void count_distinct_tracks_and_albums(const TrackFolds& folds, PeriodSummary& summary) {
    std::unordered_set<std::int64_t> albums;
    summary.unique_tracks = 0;
    for (const auto& [track_id, fold] : folds) {
        // A track that was only heard briefly has heard time but no counted play, and does not
        // make the period's track count larger.
        if (!fold.available || fold.counted_plays == 0) {
            continue;
        }
        ++summary.unique_tracks;
        // A track without an album counts as a track only. Two tracks of album 5 and one with no
        // album give three unique tracks and one unique album.
        if (fold.album_id) {
            albums.insert(*fold.album_id);
        }
    }
    summary.unique_albums = static_cast<std::int64_t>(albums.size());
}

// A discovery with the count that its statement returns beside it. The list keeps only `row`; the
// count is read once, from the first row.
struct DiscoveryWithCount {
    DiscoveryRow row;
    std::int64_t count = 0;
};

// The summary's lists and counts, read from the folded table.
std::expected<PeriodSummary, sqlite::Error> read_folded_summary(sqlite::Connection& connection,
                                                                const PeriodBounds& bounds) {
    using I = std::int64_t;
    using S = std::string;
    // Needs the table that store_track_folds filled on this same connection. `unique_tracks` and
    // `unique_albums` are not set here: count_distinct_tracks_and_albums takes them from the folds
    // in memory.
    PeriodSummary summary;
    auto artists =
        read_statement(connection, sql::kUniqueArtists, [](sqlite::Statement& statement) {
            return sqlite::one_value<I>(statement, "artist count");
        });
    if (!artists) {
        return std::unexpected(artists.error());
    }
    summary.unique_artists = *artists;
    auto tracks = read_statement(connection, sql::kTopTracks,
                                 period_rows_as<TopTrackRow, I, I, I>(), kPeriodTopListLength);
    if (!tracks) {
        return std::unexpected(tracks.error());
    }
    summary.top_tracks = std::move(*tracks);
    auto top_artists =
        read_statement(connection, sql::kTopArtists, period_rows_as<TopArtistRow, I, S, I, I>(),
                       kPeriodTopListLength);
    if (!top_artists) {
        return std::unexpected(top_artists.error());
    }
    summary.top_artists = std::move(*top_artists);
    // The three texts stand between the id and the two numbers, in the member order of
    // TopAlbumRow.
    auto albums =
        read_statement(connection, sql::kTopAlbums, period_rows_as<TopAlbumRow, I, S, S, S, I, I>(),
                       kPeriodTopListLength);
    if (!albums) {
        return std::unexpected(albums.error());
    }
    summary.top_albums = std::move(*albums);
    auto genres = read_statement(connection, sql::kTopGenres,
                                 period_rows_as<TopGenreRow, I, S, I, I>(), kPeriodTopListLength);
    if (!genres) {
        return std::unexpected(genres.error());
    }
    summary.top_genres = std::move(*genres);
    // Besides the list length this statement gets the period's lower bound alone; the upper bound
    // was already applied when the plays were walked.
    auto discoveries = read_statement(
        connection, sql::kDiscoveries,
        [](sqlite::Statement& statement) {
            return sqlite::collect_rows(
                statement,
                [](const sqlite::Statement& row)
                    -> std::expected<DiscoveryWithCount, sqlite::Error> {
                    auto values = sqlite::columns<I, I, I>()(row);
                    if (!values) {
                        return std::unexpected(values.error());
                    }
                    const auto& [track_id, first_played_at, count] = *values;
                    return DiscoveryWithCount{DiscoveryRow{track_id, first_played_at}, count};
                });
        },
        period_lower_bound(bounds), kPeriodTopListLength);
    if (!discoveries) {
        return std::unexpected(discoveries.error());
    }
    // The count is taken from a row and not from the list's size, since the statement is given a
    // length of 10: ten rows that carry a count of 37 give 37 discovered and a list of ten. With
    // no row there is nothing to carry the count, so it is 0.
    summary.discovered = discoveries->empty() ? 0 : discoveries->front().count;
    for (const auto& discovery : *discoveries) {
        summary.discoveries.push_back(discovery.row);
    }
    return summary;
}

}  // namespace

// Gives the plays and the summary together or an error, never a part of them. The steps depend on
// their order: the walk creates the folds, the availability test marks them, the marked ones go
// into the temporary table, and the summary is read from that table.
std::expected<PeriodRows, StoreError> read_period(const Store& store, PeriodBounds bounds) {
    return ops::read(
        store, kTimeMachineReadFailed,
        [&](sqlite::Connection& connection) -> std::expected<PeriodRows, sqlite::Error> {
            // Never committed: the rollback drops the folded table.
            auto transaction = sqlite::Transaction::begin(connection);
            if (!transaction) {
                return std::unexpected(transaction.error());
            }
            std::vector<TrackPlay> plays;
            TrackFolds folds;
            if (auto walked = walk_period_plays(connection, bounds, plays, folds); !walked) {
                return std::unexpected(walked.error());
            }
            // Taken once, after the walk. The availability test adds no folds, so the same list is
            // still complete when the folds are stored.
            const auto track_ids = folded_track_ids(folds);
            if (auto tested = test_availability(connection, track_ids, folds); !tested) {
                return std::unexpected(tested.error());
            }
            if (auto stored = store_track_folds(connection, track_ids, folds); !stored) {
                return std::unexpected(stored.error());
            }
            auto summary = read_folded_summary(connection, bounds);
            if (!summary) {
                return std::unexpected(summary.error());
            }
            PeriodRows rows;
            // Uses the `available` marks, so before test_availability it would drop every play.
            rows.plays = available_plays(plays, folds);
            // Fills the two counts that read_folded_summary left open, and has to do so before the
            // summary is moved into the result.
            count_distinct_tracks_and_albums(folds, *summary);
            rows.summary = std::move(*summary);
            return rows;
        });
}

}  // namespace zuno::store
