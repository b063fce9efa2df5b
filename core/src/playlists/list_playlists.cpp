// The sidebar's list: one query for every live row, then one summary per row. With a pool the
// summaries run side by side, at most one per reader connection, each on its own row; the
// answer is then read in list order, so it is the same as one after another, the first failure
// in list order included.
#include <algorithm>
#include <atomic>
#include <latch>

#include "zuno/core/playlists/playlists.hpp"
#include "zuno/core/runtime/blocking_pool.hpp"

namespace zuno::core::playlists {
namespace {

using SummaryOrError = std::expected<store::PlaylistSummary, store::StoreError>;

// The reader pool's connections: more lanes would only wait for one.
constexpr std::size_t kSummaryLanes = 4;

std::vector<std::optional<SummaryOrError>> summaries_side_by_side(
    const store::Store& store, const std::vector<store::PlaylistRow>& rows,
    const store::SmartClock& clock, runtime::BlockingPool& pool) {
    std::vector<std::optional<SummaryOrError>> done(rows.size());
    std::atomic<std::size_t> next{0};
    const auto lane = [&] {
        for (std::size_t i = next++; i < rows.size(); i = next++) {
            done[i] = store::playlist_summary(store, rows[i], clock);
        }
    };
    const std::size_t helpers = std::min(kSummaryLanes, rows.size()) - 1;
    std::latch finished(static_cast<std::ptrdiff_t>(helpers));
    for (std::size_t h = 0; h < helpers; ++h) {
        const auto helper = [&] {
            lane();
            finished.count_down();
        };
        // A pool that no longer takes work: the lane runs here instead.
        if (!pool.post(helper)) {
            helper();
        }
    }
    lane();
    finished.wait();
    return done;
}

}  // namespace

std::expected<std::vector<domain::PlaylistDto>, domain::AppError> list_playlists(
    const store::Store& store, const store::SmartClock& clock, runtime::BlockingPool* pool) {
    auto rows = store::list_playlist_rows(store);
    if (!rows) {
        return std::unexpected(store::store_error_to_app_error(std::move(rows.error())));
    }
    std::vector<store::PlaylistSummary> completed;
    completed.reserve(rows->size());
    if (pool != nullptr && rows->size() > 1) {
        for (auto& summary : summaries_side_by_side(store, *rows, clock, *pool)) {
            if (!*summary) {
                return std::unexpected(
                    store::store_error_to_app_error(std::move(summary->error())));
            }
            completed.push_back(std::move(**summary));
        }
        return playlist_rows_to_dtos(std::move(completed));
    }
    for (const auto& row : *rows) {
        auto summary = store::playlist_summary(store, row, clock);
        if (!summary) {
            return std::unexpected(store::store_error_to_app_error(std::move(summary.error())));
        }
        completed.push_back(std::move(*summary));
    }
    return playlist_rows_to_dtos(std::move(completed));
}

}  // namespace zuno::core::playlists
