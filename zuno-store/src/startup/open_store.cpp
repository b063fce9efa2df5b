/*
 * Takes a database file from the state it is found in to an opened store. The file is inspected
 * first; one from before the plan is moved aside, and an older planned one is copied and its
 * copies pruned. Then the writer pool is built and migrations run on its connection, before the
 * reader pools exist, so that readers open on the finished schema. Once the writer pool is ready,
 * each failure closes the pools built so far. The writer and the catalogue index share one commit
 * counter.
 */
#include "lib/sqlite/connection.hpp"
#include "lyrics/lyrics_rank_cache.hpp"
#include "migrations/runner.hpp"
#include "startup/display_path.hpp"
#include "startup/startup_steps.hpp"
#include "zuno/domain/log.hpp"
#include "zuno/store/catalog_index.hpp"
#include "zuno/store/store.hpp"

namespace zuno::store {
namespace {

// SQLite lets one connection write at a time, so a second writer would only wait for the first.
constexpr std::size_t kWriterConnections = 1;
constexpr std::size_t kReaderConnections = 4;
// Beside the first connection of a read spread over several (health_parts::kSideConnections).
constexpr std::size_t kSideReaderConnections = 4;

// Builds a pool and lends one connection through the ordinary path, so that a database that
// cannot be opened fails here and not at the first query.
template <class Pool>
std::expected<std::shared_ptr<Pool>, StoreError> build_pool(
    const char* name, const std::filesystem::path& path, bool read_only, const PoolLimits& limits,
    std::size_t max_connections, const OpenHooks& hooks,
    std::shared_ptr<std::atomic<std::uint64_t>> commits = nullptr) {
    auto display = startup::display_path(path);
    // Checked before the pool is built, because the trial connection below needs a free place.
    if (max_connections == 0) {
        return std::unexpected(
            StoreError::open(display, make_cause("a pool needs room for one connection")));
    }
    ConnectionOptions options{path.native(), read_only, !read_only,        limits,
                              nullptr,       nullptr,   std::move(commits)};
    if (hooks.statement_observer)
        options.observer = std::make_shared<const StatementObserver>(hooks.statement_observer);
    if (hooks.statement_fault)
        options.fault = std::make_shared<const StatementFault>(hooks.statement_fault);
    auto pool = std::make_shared<Pool>(name, std::move(options), max_connections);
    // This lease ends when the function returns, before `open_store` asks the writer pool, which
    // has room for one connection, for a lease of its own.
    auto first = pool->acquire();
    if (!first)
        return std::unexpected(StoreError::open(display, make_cause(first.error().message)));
    return pool;
}

}  // namespace

std::expected<OpenedStore, StoreError> open_store(const std::filesystem::path& path,
                                                  const OpenOptions& options) {
    auto file = startup::DatabaseFile::from(path);
    OpenReport report;
    report.path = path;

    auto state = startup::inspect_database(file);
    if (!state)
        return std::unexpected(state.error());

    // An absent file and one already at the newest version match neither branch and go straight to
    // the writer pool. If the newest version were 7, a file at 5 would take the second branch:
    // `from_version` becomes 5, and the copy is made and pruned for version 5.
    if (std::holds_alternative<startup::PrePlan>(*state)) {
        auto moved = startup::move_aside(file);
        if (!moved)
            return std::unexpected(moved.error());
        report.moved_aside = *moved;
    } else if (const auto* planned = std::get_if<startup::Planned>(&*state);
               planned != nullptr && planned->version < migrations::newest_version()) {
        report.from_version = planned->version;
        // The copy comes before any migration, so a failure here ends the opening with the
        // database still at its old version.
        auto copy =
            startup::copy_before_migrating(file, planned->version, options.hooks.during_copy);
        if (!copy)
            return std::unexpected(copy.error());
        // Stays empty when a copy for this version was already there, since only a copy written by
        // this call gives a path.
        report.backup = *copy;
        // Runs after the copy so that a new copy is counted among those kept. A failure here also
        // ends the opening, before the writer pool exists.
        if (auto pruned = startup::prune_copies(file, planned->version); !pruned) {
            return std::unexpected(pruned.error());
        }
    }

    // The writer counts its commits, so that the catalogue index knows when it falls behind.
    auto commits = std::make_shared<std::atomic<std::uint64_t>>(0);
    auto writer = build_pool<WriterPool>("writer", path, false, options.limits, kWriterConnections,
                                         options.hooks, commits);
    if (!writer)
        return std::unexpected(writer.error());
    // Declared outside the block so that the result outlives the lease. The lease ends at the
    // closing brace, before the error path below closes the pool.
    std::expected<std::vector<std::int64_t>, migrations::RunnerError> ran;
    {
        auto lease = (*writer)->acquire();
        if (!lease) {
            (*writer)->close();
            return std::unexpected(
                StoreError::open(startup::display_path(path), make_cause(lease.error().message)));
        }
        migrations::RunnerHooks hooks{options.hooks.before_migration_commit};
        ran = migrations::run_migrations(**lease, migrations::all_migrations(), hooks);
    }
    if (!ran) {
        (*writer)->close();
        return std::unexpected(StoreError::migrate(make_cause(ran.error().text())));
    }

    auto reader = build_pool<ReaderPool>("reader", path, true, options.limits, kReaderConnections,
                                         options.hooks);
    if (!reader) {
        (*writer)->close();
        return std::unexpected(reader.error());
    }

    auto side_reader = build_pool<ReaderPool>("side-reader", path, true, options.limits,
                                              kSideReaderConnections, options.hooks);
    if (!side_reader) {
        (*reader)->close();
        (*writer)->close();
        return std::unexpected(side_reader.error());
    }

    domain::log::info(startup::kLogTarget, "Database ready",
                      {{"path", startup::quoted_path(path)}});
    // The writer pool was given its own copy of this pointer, so moving it here leaves both on the
    // same counter.
    auto index = std::make_shared<CatalogIndex>(path, std::move(commits));
    return OpenedStore{
        Store{std::move(*writer), std::move(*reader), std::move(index), std::move(*side_reader),
              std::make_shared<lyrics_index::LyricsRankCache>()},
        std::move(report)};
}

// Stops the index while the pools are still open, then closes both reader pools and the writer
// last. In WAL mode SQLite checkpoints when the last connection closes, which needs one that can
// write. Null members are skipped, so a partly filled store is accepted.
void close_store_pools(const Store& store) {
    if (store.index)
        store.index->stop();
    if (store.reader)
        store.reader->close();
    if (store.side_reader)
        store.side_reader->close();
    if (store.writer)
        store.writer->close();
}

}  // namespace zuno::store
