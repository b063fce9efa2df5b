/*
 * Writes a ledger snapshot when rows have changed and today's file does not exist yet. The cheap
 * checks come first, and the whole ledger is read only when a snapshot is due. A pool task gets
 * the rows and does the writing while the caller waits for it. Failures to read, run or write are
 * logged as warnings and never returned.
 */
#include "zuno/core/ledger/daily_snapshot.hpp"

#include <algorithm>
#include <exception>
#include <future>

#include "zuno/core/ledger/ledger_snapshots.hpp"
#include "zuno/domain/log.hpp"

namespace zuno::core::ledger {

namespace {

constexpr std::string_view kSyncTarget = "zuno_lib::librarysync";

// The `source` field is added only when the error has a chain to show.
void warn_with_error(std::string message, const domain::AppError& error) {
    std::vector<domain::log::Field> fields{{"error", error.display()}};
    if (auto chain = error.source_chain_text(); !chain.empty())
        fields.emplace_back("source", std::move(chain));
    domain::log::warn(kSyncTarget, std::move(message), std::move(fields));
}

}  // namespace

void snapshot_ledger_if_due(std::uint64_t changed_rows, const DailySnapshotContext& context) {
    if (changed_rows == 0)
        return;
    // The day is read once and used for both the name check and the write, so a run that crosses
    // midnight cannot check one day and write another.
    const auto today = context.clock.today();
    // A rejected folder path ends the run without a log line.
    auto backups = backups_folder_path(context.folders);
    if (!backups)
        return;
    const auto name = ledger_snapshot_file_name(today);
    const auto entries = list_ledger_snapshots(*backups);
    if (std::any_of(entries.begin(), entries.end(),
                    [&](const auto& entry) { return entry.file_name == name; }))
        return;

    auto rows = context.store.read_ledger_rows(domain::LedgerExportFilter::All);
    if (!rows) {
        warn_with_error("Could not read the ledger for a snapshot", rows.error());
        return;
    }
    // A task set in the context takes the place of the default writer.
    LedgerSnapshotTask task =
        context.task ? context.task : LedgerSnapshotTask(write_ledger_snapshot);
    // The task owns all it needs through copies and moves. It is `mutable` because it moves the
    // folders and rows out of its captures, which also means it can run only once.
    auto handle =
        context.pool.spawn([task = std::move(task), folders = context.folders,
                            rows = std::move(*rows), keep = context.keep, today]() mutable {
            return task(std::move(folders), std::move(rows), keep, today);
        });
    std::expected<void, domain::AppError> written;
    try {
        written = handle.join();
    } catch (const std::exception& failure) {
        // The task threw, or the pool dropped it unrun while shutting down.
        domain::log::warn(kSyncTarget, "The ledger snapshot task failed",
                          {{"error", failure.what()}});
        return;
    } catch (...) {
        domain::log::warn(kSyncTarget, "The ledger snapshot task failed",
                          {{"error", "the task ended abnormally"}});
        return;
    }
    if (!written) {
        warn_with_error("Could not write the ledger snapshot", written.error());
        return;
    }
    domain::log::debug(kSyncTarget, "Wrote the daily ledger snapshot");
}

}  // namespace zuno::core::ledger
