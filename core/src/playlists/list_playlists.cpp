// The sidebar's list: one query for every live row, then one summary per row. The totals of the
// live smart rows that would each read the whole library are read together in one pass; should
// that fail, each summary reads its own, so the answer is the same either way. With a pool the
// summaries run side by side, at most one per reader connection, each on its own row (the smart
// rows in groups, each group's pass on a lane of its own); the answer is then read in list order,
// so it is the same as one after another, the first failure in list order included.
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

// The rows to sum up and their answers, shared with the lanes. The lanes take the tasks in
// order: first the shared totals of each group of smart rows (one group per lane, so the passes
// run side by side), then the other rows, then the smart rows, which read their covers and then
// wait for their group's totals. A lane only waits for a group whose task a running lane has
// already taken. The caller waits for every row, not for every lane: a lane the pool starts late
// finds nothing left and ends, so a busy pool only makes the list run on fewer lanes.
struct SummaryJob {
    store::Store store;
    std::vector<store::PlaylistRow> rows;
    store::SmartClock clock;
    std::vector<std::vector<store::PlaylistRow>> groups;  // the smart rows, dealt out
    std::vector<std::size_t> group_of;                    // by row index
    std::vector<std::size_t> order;                       // the rows, the smart ones last
    KnownTotals known;
    std::vector<bool> group_read;
    std::condition_variable totals_read;
    std::vector<std::optional<SummaryOrError>> done;
    std::atomic<std::size_t> next{0};
    std::mutex mutex;
    std::condition_variable finished;
    std::size_t completed = 0;

    void read_group(std::size_t g) {
        auto read = read_known_totals(store, groups[g], clock);
        const std::lock_guard lock(mutex);
        known.merge(read);
        group_read[g] = true;
        totals_read.notify_all();
    }

    void sum_up(std::size_t i) {
        auto summary = store::playlist_summary_covers_first(store, rows[i], clock, [&] {
            std::unique_lock lock(mutex);
            totals_read.wait(lock, [&] { return bool(group_read[group_of[i]]); });
            return known_totals(known, rows[i].id);
        });
        const std::lock_guard lock(mutex);
        done[i] = std::move(summary);
        if (++completed == rows.size()) {
            finished.notify_all();
        }
    }

    void run_lane() {
        const std::size_t tasks = groups.size() + order.size();
        for (std::size_t k = next++; k < tasks; k = next++) {
            if (k < groups.size()) {
                read_group(k);
            } else {
                sum_up(order[k - groups.size()]);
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
    std::size_t smart_rows = 0;
    for (const auto& row : job->rows) {
        smart_rows += row.smart ? 1 : 0;
    }
    job->groups.resize(std::min(kSummaryLanes, smart_rows));
    job->group_read.assign(job->groups.size(), false);
    job->group_of.assign(job->rows.size(), 0);
    std::size_t dealt = 0;
    for (const bool smart : {false, true}) {
        for (std::size_t i = 0; i < job->rows.size(); ++i) {
            if (job->rows[i].smart != smart) {
                continue;
            }
            job->order.push_back(i);
            if (smart) {
                job->group_of[i] = dealt % job->groups.size();
                job->groups[job->group_of[i]].push_back(job->rows[i]);
                ++dealt;
            }
        }
    }
    job->done.resize(job->rows.size());
    const std::size_t helpers = std::min(kSummaryLanes, job->rows.size()) - 1;
    for (std::size_t h = 0; h < helpers; ++h) {
        // A pool that no longer takes work leaves the tasks to the other lanes.
        (void)pool.post([job] { job->run_lane(); });
    }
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
