#include "pools/pooled_connection.hpp"

#include <sqlite3.h>

namespace zuno::store {

std::expected<sqlite::Connection, sqlite::Error> open_pooled_connection(
    const ConnectionOptions& options) {
    auto mode = options.read_only ? sqlite::OpenMode::ReadOnly
                                  : (options.create ? sqlite::OpenMode::ReadWriteCreate
                                                    : sqlite::OpenMode::ReadWrite);
    auto connection = sqlite::Connection::open(options.path, mode);
    if (!connection)
        return connection;
    // A write-protected file opens for reading only, without an error: the first write would
    // fail much later. A connection meant for writing refuses it now.
    if (!options.read_only && connection->is_read_only()) {
        return std::unexpected(sqlite::read_only_error("the file cannot be written"));
    }
    // A writing connection takes the small allocations of its statements (cursors, records, the
    // programs of triggers) from 600 slots of its own instead of the default 40: a track's save
    // opens a cursor on every index of `tracks`, and past the default slots each is a malloc and
    // a free. Set before the connection allocates anything; when the engine refuses, the default
    // slots serve, as before.
    if (!options.read_only)
        (void)sqlite3_db_config(connection->handle(), SQLITE_DBCONFIG_LOOKASIDE, nullptr, 1200,
                                600);
    if (options.observer || options.fault)
        connection->observe_statements(options.observer, options.fault);
    if (auto set = connection->set_busy_timeout(options.limits.busy_timeout); !set)
        return std::unexpected(set.error());
    // A read-only connection cannot switch the journal mode; the write pool has set WAL already.
    if (!options.read_only) {
        if (auto wal = connection->exec("PRAGMA journal_mode = WAL"); !wal)
            return std::unexpected(wal.error());
        // The writer's statement journals (one per write statement inside a transaction, such as
        // each save of a batch) stay in memory instead of spilling to a temporary file page by
        // page: this alone takes about a third of the time of saving new tracks.
        if (auto temp = connection->exec("PRAGMA temp_store = MEMORY"); !temp)
            return std::unexpected(temp.error());
        // The store's writer (the one connection that counts its commits) leaves the log's
        // checkpoints to a thread of its own, so that a long commit answers without them.
        if (options.commits)
            connection->count_commits(options.commits, true);
    }
    // The file is read through a memory map and a larger page cache: a list page far from the
    // top or a search walks many index pages, which then cost no read call each.
    if (auto mapped = connection->exec("PRAGMA mmap_size = 1073741824"); !mapped)
        return std::unexpected(mapped.error());
    if (auto cache = connection->exec("PRAGMA cache_size = -32768"); !cache)
        return std::unexpected(cache.error());
    if (auto sync = connection->exec("PRAGMA synchronous = NORMAL"); !sync)
        return std::unexpected(sync.error());
    if (auto fk = connection->exec("PRAGMA foreign_keys = ON"); !fk)
        return std::unexpected(fk.error());
    // Reading the schema here makes a file that is no database fail now, not at the first query.
    if (auto probe = connection->exec("SELECT count(*) FROM sqlite_master"); !probe) {
        return std::unexpected(probe.error());
    }
    return connection;
}

bool connection_is_usable(sqlite::Connection& connection) {
    return !connection.in_transaction() && connection.exec("SELECT 1").has_value();
}

}  // namespace zuno::store
