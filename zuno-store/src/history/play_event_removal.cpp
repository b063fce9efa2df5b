// Forgetting plays: chosen ones in one transaction, or all of them with one statement. The
// counts are each statement's own changes; the statistics triggers' rows are not part of them.
// A whole-table DELETE keeps running the delete trigger row by row: SQLite takes its truncate
// shortcut only on a table without delete triggers, so `track_play_stats` is kept right.
#include "ops/operation.hpp"
#include "zuno/store/history_pages.hpp"

namespace zuno::store {
namespace {

constexpr std::string_view kHistoryWriteFailed = "DB_HISTORY_WRITE_FAILED";
constexpr std::string_view kRemovePlay = "DELETE FROM play_events WHERE id = ?1";
constexpr std::string_view kClearPlays = "DELETE FROM play_events";

}  // namespace

std::expected<std::uint64_t, StoreError> remove_play_events(
    const Store& store, std::span<const std::int64_t> event_ids) {
    return ops::write_transaction(
        store, kHistoryWriteFailed,
        [&](sqlite::Connection& connection) -> std::expected<std::uint64_t, sqlite::Error> {
            auto remove = connection.prepare(kRemovePlay);
            if (!remove) {
                return std::unexpected(remove.error());
            }
            std::uint64_t removed = 0;
            for (const auto id : event_ids) {
                remove->reset();
                if (auto bound = remove->bind(1, id); !bound) {
                    return std::unexpected(bound.error());
                }
                if (auto ran = remove->run(); !ran) {
                    return std::unexpected(ran.error());
                }
                removed += static_cast<std::uint64_t>(connection.changes());
            }
            return removed;
        });
}

std::expected<std::uint64_t, StoreError> clear_play_events(const Store& store) {
    return ops::write(
        store, kHistoryWriteFailed,
        [&](sqlite::Connection& connection) -> std::expected<std::uint64_t, sqlite::Error> {
            if (auto ran = connection.run(kClearPlays); !ran) {
                return std::unexpected(ran.error());
            }
            return static_cast<std::uint64_t>(connection.changes());
        });
}

}  // namespace zuno::store
