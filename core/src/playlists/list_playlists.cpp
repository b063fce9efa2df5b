// The sidebar's list: one query for every live row, then one summary per row. The totals of the
// live smart rows that would each read the whole library are read together in one pass; should
// that fail, each summary reads its own, so the answer is the same either way. With a pool the
// summaries run side by side, at most one per reader connection, each on its own row (the smart
// rows last, their covers read while that pass runs); the answer is then read in list order, so
// it is the same as one after another, the first failure in list order included.
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>

#include "zuno/core/playlists/playlists.hpp"
#include "zuno/core/runtime/blocking_pool.hpp"

namespace zuno::core::playlists {
namespace {

using SummaryOrError = std::expected<store::PlaylistSummary, store::StoreError>;
using KnownTotals = std::unordered_map<std::int64_t, store::SmartTotals>;

std::optional<store::SmartTotals> known_totals(const KnownTotals& known, std::int64_t id) {
    const auto found = known.find(id);
    if (found == known.end()) {
        return std::nullopt;
    }
    return found->second;
}

KnownTotals read_known_totals(const store::Store& store,
                              const std::vector<store::PlaylistRow>& rows,
                              const store::SmartClock& clock) {
    auto known = store::live_totals_read_together(store, rows, clock);
    return known ? std::move(*known) : KnownTotals{};
}

// The reader pool's connections: more lanes would only wait for one.
constexpr std::size_t kSummaryLanes = 4;

// The rows to sum up and their answers, shared with the lanes. The caller waits for every row,
// not for every lane: a lane the pool starts late finds nothing left and ends, so a busy pool
// only makes the list run on fewer lanes.
struct SummaryJob {
    store::Store store;
    std::vector<store::PlaylistRow> rows;
    store::SmartClock clock;
    // The rows in the order the lanes take them: the smart ones last.
    std::vector<std::size_t> order;
    KnownTotals known;  // set once, before `known_ready`
    bool known_ready = false;
    std::condition_variable known_read;
    std::vector<std::optional<SummaryOrError>> done;
    std::atomic<std::size_t> next{0};
    std::mutex mutex;
    std::condition_variable finished;
    std::size_t completed = 0;

    void read_totals() {
        auto read = read_known_totals(store, rows, clock);
        const std::lock_guard lock(mutex);
        known = std::move(read);
        known_ready = true;
        known_read.notify_all();
    }

    void run_lane() {
        for (std::size_t k = next++; k < order.size(); k = next++) {
            const std::size_t i = order[k];
            // A live smart row reads its covers while the shared totals are still being read.
            auto summary = store::playlist_summary_covers_first(store, rows[i], clock, [&] {
                std::unique_lock lock(mutex);
                known_read.wait(lock, [&] { return known_ready; });
                return known_totals(known, rows[i].id);
            });
            const std::lock_guard lock(mutex);
            done[i] = std::move(summary);
            if (++completed == rows.size()) {
                finished.notify_all();
            }
        }
    }
};

std::vector<std::optional<SummaryOrError>> summaries_side_by_side(
    const store::Store& store, std::vector<store::PlaylistRow> rows, const store::SmartClock& clock,
    runtime::BlockingPool& pool) {
    auto job = std::make_shared<SummaryJob>();
    job->store = store;
    job->rows = std::move(rows);
    job->clock = clock;
    for (const bool smart : {false, true}) {
        for (std::size_t i = 0; i < job->rows.size(); ++i) {
            if (job->rows[i].smart == smart) {
                job->order.push_back(i);
            }
        }
    }
    job->done.resize(job->rows.size());
    const std::size_t helpers = std::min(kSummaryLanes, job->rows.size()) - 1;
    for (std::size_t h = 0; h < helpers; ++h) {
        // A pool that no longer takes work leaves the rows to the other lanes.
        (void)pool.post([job] { job->run_lane(); });
    }
    // This lane reads the shared totals first, so no lane waits for one that has not started.
    job->read_totals();
    job->run_lane();
    std::unique_lock lock(job->mutex);
    job->finished.wait(lock, [&] { return job->completed == job->rows.size(); });
    return std::move(job->done);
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
        for (auto& summary : summaries_side_by_side(store, std::move(*rows), clock, *pool)) {
            if (!*summary) {
                return std::unexpected(
                    store::store_error_to_app_error(std::move(summary->error())));
            }
            completed.push_back(std::move(**summary));
        }
        return playlist_rows_to_dtos(std::move(completed));
    }
    const auto known = read_known_totals(store, *rows, clock);
    for (const auto& row : *rows) {
        auto summary = store::playlist_summary(store, row, clock, known_totals(known, row.id));
        if (!summary) {
            return std::unexpected(store::store_error_to_app_error(std::move(summary.error())));
        }
        completed.push_back(std::move(*summary));
    }
    return playlist_rows_to_dtos(std::move(completed));
}

}  // namespace zuno::core::playlists
