/*
 * Checks the arguments of a request for one page of play history and reads that page from the
 * store. The read repeats none of the checks, so check_history_page_args has to pass first. The
 * read turns the arguments into a store window, fetches the plays, loads the rows of the tracks
 * they name, and returns both together, with a cursor when the page came back full.
 */
#include "zuno/core/history/history_page.hpp"

#include <algorithm>
#include <limits>
#include <vector>

#include "zuno/core/catalog/track_lookups.hpp"
#include "zuno/core/ipc/validate.hpp"
#include "zuno/store/folder_paths.hpp"
#include "zuno/store/history_pages.hpp"
#include "zuno/store/store_error.hpp"

namespace zuno::core::history {
namespace {

constexpr std::int64_t kMaxHistoryPage = 500;
constexpr std::size_t kMaxHistoryQueryChars = 200;

store::HistoryWindow window_of(const domain::HistoryPageArgs& args) {
    store::HistoryWindow window;
    window.after = args.after;
    window.limit = args.limit;
    // A missing bound becomes the lowest or highest 64-bit value, so the window carries two usable
    // bounds either way.
    window.since_ms = args.since_ms.value_or(std::numeric_limits<std::int64_t>::min());
    window.until_ms = args.until_ms.value_or(std::numeric_limits<std::int64_t>::max());
    if (args.text) {
        window.like = store::like_contains_pattern(*args.text);
    }
    // The cursor and the limit do not count as filters.
    window.filtered = args.since_ms || args.until_ms || window.like;
    return window;
}

// The page's track ids: sorted, each once.
std::vector<std::int64_t> distinct_track_ids(const std::vector<domain::HistoryEventDto>& plays) {
    std::vector<std::int64_t> ids;
    ids.reserve(plays.size());
    for (const auto& play : plays) {
        ids.push_back(play.track_id);
    }
    std::ranges::sort(ids);
    // unique drops only neighbouring repeats, so the sort has to come first: 7, 3, 7 becomes 3, 7,
    // 7 and then 3, 7.
    const auto repeats = std::ranges::unique(ids);
    ids.erase(repeats.begin(), repeats.end());
    return ids;
}

}  // namespace

std::expected<void, domain::AppError> check_history_page_args(const domain::HistoryPageArgs& args) {
    if (args.limit < 1 || args.limit > kMaxHistoryPage) {
        return std::unexpected(ipc::invalid_argument("limit"));
    }
    // Equal bounds are refused too: 1000 to 1000 fails, 1000 to 1001 passes.
    if (args.since_ms && args.until_ms && *args.since_ms >= *args.until_ms) {
        return std::unexpected(ipc::invalid_argument("date range"));
    }
    if (args.text) {
        if (auto fits = ipc::ensure_max_chars(*args.text, kMaxHistoryQueryChars, "query"); !fits) {
            return fits;
        }
    }
    if (args.after && args.after->event_id < 1) {
        return std::unexpected(ipc::invalid_argument("cursor"));
    }
    return {};
}

std::expected<domain::HistoryPageDto, domain::AppError> read_history_page(
    const catalog::CatalogStore& catalog, const domain::HistoryPageArgs& args) {
    auto plays = store::read_history_window(catalog.store, window_of(args));
    if (!plays) {
        return std::unexpected(store::store_error_to_app_error(std::move(plays.error())));
    }
    auto tracks = catalog::load_track_rows(catalog, distinct_track_ids(*plays));
    if (!tracks) {
        return std::unexpected(std::move(tracks.error()));
    }
    domain::HistoryPageDto page;
    // A full page may have more behind it: with a limit of 50, 50 plays give a cursor and 49 give
    // none. The checked limit is at least 1, so back() has a play to read. The cursor is taken
    // before the plays are moved out below.
    if (std::ssize(*plays) == args.limit) {
        page.next = domain::HistoryCursorDto{plays->back().started_at, plays->back().event_id};
    }
    page.events = std::move(*plays);
    page.tracks = std::move(*tracks);
    return page;
}

}  // namespace zuno::core::history
