/*
 * Tells what stands at the database path: Absent, PrePlan for tables without a migration table, or
 * Planned with the highest version applied. The file checks come first, so a missing or empty file
 * is answered without opening SQLite. Otherwise a short-lived connection reads the state, and the
 * side files are dealt with after it has closed.
 */
#include <sys/stat.h>
#include <cerrno>

#include "lib/sqlite/connection.hpp"
#include "lib/sqlite/rows.hpp"
#include "startup/display_path.hpp"
#include "startup/folder_ops.hpp"
#include "startup/open_connection.hpp"
#include "startup/startup_steps.hpp"

namespace zuno::store::startup {
namespace {

struct TableScan {
    bool any = false;
    bool has_plan = false;
};

std::expected<TableScan, sqlite::Error> scan_tables(sqlite::Connection& connection) {
    auto names = sqlite::collect_rows(
        connection,
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'",
        sqlite::column<std::string>(0));
    if (!names)
        return std::unexpected(names.error());
    TableScan scan;
    for (const auto& name : *names) {
        scan.any = true;
        if (name == "_schema_migrations")
            scan.has_plan = true;
    }
    return scan;
}

std::expected<std::int64_t, sqlite::Error> highest_applied(sqlite::Connection& connection) {
    // MAX over no rows still gives one row holding NULL, so a migration table without a successful
    // entry reads as version 0. Successes 1 and 2 with a failed 3 give 2.
    auto version = sqlite::one_value<std::optional<std::int64_t>>(
        connection, "SELECT MAX(version) FROM _schema_migrations WHERE success = 1",
        "MAX gave no row");
    if (!version)
        return std::unexpected(version.error());
    return version->value_or(0);
}

std::expected<FileState, sqlite::Error> read_state(sqlite::Connection& connection) {
    auto scan = scan_tables(connection);
    if (!scan)
        return std::unexpected(scan.error());
    // A valid database without tables of its own gets the same answer as a missing file.
    if (!scan->any)
        return Absent{};
    if (!scan->has_plan)
        return PrePlan{};
    auto version = highest_applied(connection);
    if (!version)
        return std::unexpected(version.error());
    return Planned{*version};
}

}  // namespace

std::expected<FileState, StoreError> inspect_database(const DatabaseFile& file) {
    struct stat info {};
    if (::stat(file.path.c_str(), &info) != 0) {
        int error = errno;
        if (error == ENOENT)
            return Absent{};
        return std::unexpected(
            StoreError::io(display_path(file.path),
                           make_cause(std::error_code(error, std::generic_category()).message())));
    }
    if (info.st_size == 0)
        return Absent{};

    // The side files are left exactly as found: the connection keeps the write-ahead log on close,
    // and side files that only this look created are removed again.
    auto wal = file.sibling(file.name + "-wal");
    auto shm = file.sibling(file.name + "-shm");
    // Probed before the connection opens, as opening can create these files and the answer would
    // then be lost.
    auto had_wal = probe(wal);
    auto had_shm = probe(shm);

    // Declared outside the block so that the result outlives the connection, which must close
    // before the side files are removed.
    std::expected<FileState, sqlite::Error> state = Absent{};
    {
        auto connection = open_existing(file, /*keep_wal=*/true);
        if (!connection)
            return std::unexpected(connection.error());
        state = read_state(*connection);
    }
    // Removed only when known to have been absent before; if the probe failed, the file stays.
    if (had_wal && *had_wal == Presence::Absent)
        (void)remove_file(wal, true);
    if (had_shm && *had_shm == Presence::Absent)
        (void)remove_file(shm, true);

    if (!state)
        return std::unexpected(StoreError::inspect(make_cause(state.error().text())));
    return *state;
}

}  // namespace zuno::store::startup
