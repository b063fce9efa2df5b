// The history page's read: the statement of the request's form, its binds, and the plays.
#include <algorithm>

#include "history/history_window_sql.hpp"
#include "lib/sqlite/rows.hpp"
#include "ops/operation.hpp"
#include "zuno/store/history_pages.hpp"

namespace zuno::store {
namespace {

constexpr std::string_view kHistoryReadFailed = "DB_HISTORY_READ_FAILED";
// Upper end of the clamp in bind_window; a larger request gets a page of 500 and no error.
constexpr std::int64_t kLargestHistoryPage = 500;

// bind_window tests the same two fields, `after` and `filtered`, so the text chosen here and the
// values bound there must stay in step: the unfiltered texts have three parameters, the filtered
// ones six.
std::string_view window_statement(const HistoryWindow& window) {
    if (window.after) {
        return window.filtered ? history_sql::kNextFilteredPage : history_sql::kNextPage;
    }
    return window.filtered ? history_sql::kFirstFilteredPage : history_sql::kFirstPage;
}

std::expected<void, sqlite::Error> bind_window(sqlite::Statement& statement,
                                               const HistoryWindow& window) {
    // SQLite takes a negative LIMIT as no limit at all, so the lower end matters as much as the
    // upper: -1 and 0 become 1, 50 stays 50, 2000 becomes 500.
    const std::int64_t limit = std::clamp<std::int64_t>(window.limit, 1, kLargestHistoryPage);
    // Without a cursor both stay empty and are bound as null, which the first-page texts demand
    // with `?1 IS NULL AND ?2 IS NULL`; any other value there would give an empty page.
    std::optional<std::int64_t> started_at;
    std::optional<std::int64_t> event_id;
    if (window.after) {
        started_at = window.after->started_at;
        event_id = window.after->event_id;
    }
    if (window.filtered) {
        // Values go in by position, so `limit` is third to match `?3` although LIMIT stands last
        // in the text.
        return statement.bind_all(started_at, event_id, limit, window.since_ms, window.until_ms,
                                  window.like);
    }
    return statement.bind_all(started_at, event_id, limit);
}

std::expected<domain::HistoryEventDto, sqlite::Error> read_play(const sqlite::Statement& row) {
    // The types follow the select list of ZUNO_HISTORY_SELECT column by column, with the track's
    // id last. Most are plain integers, so a changed order there would still compile and read into
    // the wrong fields.
    auto values = sqlite::columns<std::int64_t, std::int64_t, std::int64_t, std::int64_t,
                                  std::int64_t, std::int64_t, std::optional<std::string>,
                                  std::optional<std::int64_t>, std::int64_t>()(row);
    if (!values) {
        return std::unexpected(values.error());
    }
    auto& [id, started_at, played_ms, completed, skipped, counted, source_kind, source_id,
           track_id] = *values;
    domain::HistoryEventDto play;
    play.event_id = id;
    play.track_id = track_id;
    play.started_at = started_at;
    play.played_ms = played_ms;
    play.completed = completed != 0;
    play.skipped = skipped != 0;
    play.counted = counted != 0;
    play.source_kind = std::move(source_kind);
    play.source_id = source_id;
    return play;
}

}  // namespace

std::expected<std::vector<domain::HistoryEventDto>, StoreError> read_history_window(
    const Store& store, const HistoryWindow& window) {
    return ops::read(store, kHistoryReadFailed,
                     [&](sqlite::Connection& connection)
                         -> std::expected<std::vector<domain::HistoryEventDto>, sqlite::Error> {
                         auto statement = connection.prepare(window_statement(window));
                         if (!statement) {
                             return std::unexpected(statement.error());
                         }
                         if (auto bound = bind_window(*statement, window); !bound) {
                             return std::unexpected(bound.error());
                         }
                         return sqlite::collect_rows(*statement, read_play);
                     });
}

}  // namespace zuno::store
