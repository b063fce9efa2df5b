/*
 * Reads and changes the library's root folders, their excluded paths and the offline marks on
 * their tracks, all kept in SQLite. Single updates go through write_one, while changes that touch
 * several rows or tables run in one write transaction so that they take effect together. The
 * functions that return the changed root read it before and after the write on the same
 * connection. A removed root keeps its row under the status 'removed', which the root list and the
 * read-and-change functions treat as absent. Failures carry the list code or the save code, by the
 * step that failed.
 */
#include "zuno/store/library_roots.hpp"
#include "catalog/whole_list_reads.hpp"
#include "index/current_snapshot.hpp"

#include "lib/sqlite/rows.hpp"
#include "ops/clock.hpp"
#include "ops/operation.hpp"
#include "tracks/lookup_lists.hpp"
#include "tracks/row_columns.hpp"

namespace zuno::store {

namespace {

constexpr std::string_view kListCode = "DB_LIST_ROOTS_FAILED";
constexpr std::string_view kSaveCode = "DB_SAVE_ROOT_FAILED";

// track_count leaves out tracks marked missing but still counts those marked offline, since
// root_offline plays no part in it.
constexpr std::string_view kRootColumns =
    "SELECT r.id AS id, r.path AS path, r.enabled AS enabled, r.status AS status,\n"
    " r.added_at AS added_at, r.last_scan_at AS last_scan_at,\n"
    " (SELECT COUNT(*) FROM tracks t WHERE t.root_id = r.id AND t.missing_since IS NULL)"
    " AS track_count\n";

const std::string kSelectRoots =
    std::string(kRootColumns) + " FROM library_roots r WHERE r.status != 'removed' ORDER BY r.id";
// Unlike kSelectRoots this also finds a removed root, so each caller decides what to do with one.
const std::string kLoadRoot = std::string(kRootColumns) + " FROM library_roots r WHERE r.id = ?1";

using tracks::column;
// The names must match the aliases in kRootColumns, and the 7 here must match the decoder in
// collect_roots.
const std::array<tracks::RowColumn<RootRow>, 7> kRootRowColumns = {
    column<&RootRow::id>("id"),
    column<&RootRow::path>("path"),
    column<&RootRow::enabled>("enabled"),
    column<&RootRow::status>("status"),
    column<&RootRow::added_at>("added_at"),
    column<&RootRow::last_scan_at>("last_scan_at"),
    column<&RootRow::track_count>("track_count"),
};

// Works for both root queries; when there are no rows the decoder is never made and the list is
// empty.
std::expected<std::vector<RootRow>, sqlite::Error> collect_roots(sqlite::Statement& statement) {
    // The columns are looked up once, on the first row.
    std::optional<tracks::RowDecoder<RootRow, 7>> decoder;
    return sqlite::collect_rows(
        statement,
        [&decoder](const sqlite::Statement& row) -> std::expected<RootRow, sqlite::Error> {
            if (!decoder) {
                auto made = tracks::RowDecoder<RootRow, 7>::of(row, kRootRowColumns);
                if (!made)
                    return std::unexpected(made.error());
                decoder.emplace(std::move(*made));
            }
            return decoder->decode(row);
        });
}

template <class... Args>
std::expected<void, StoreError> write_one(const Store& store, std::string_view sql,
                                          const Args&... args) {
    // Success means only that the statement ran: an id that matches no row changes nothing and is
    // not an error.
    return ops::write(store, kSaveCode,
                      [&](sqlite::Connection& connection) { return connection.run(sql, args...); });
}

// Clears the old list and then inserts the new one, so it has to run inside a transaction: a
// failed insert on its own would leave the root with part of its excludes. An empty list just
// clears them. INSERT OR IGNORE passes over a path that a uniqueness constraint refuses, such as a
// repeated one.
std::expected<void, sqlite::Error> write_root_excludes(sqlite::Connection& connection,
                                                       std::int64_t root_id,
                                                       std::span<const std::string> rel_paths) {
    if (auto cleared = connection.run("DELETE FROM library_excludes WHERE root_id = ?1", root_id);
        !cleared)
        return cleared;
    for (const auto& rel_path : rel_paths) {
        if (auto added = connection.run(
                "INSERT OR IGNORE INTO library_excludes (root_id, rel_path) VALUES (?1, ?2)",
                root_id, rel_path);
            !added)
            return added;
    }
    return {};
}

}  // namespace

namespace catalog {

std::expected<std::vector<RootRow>, sqlite::Error> read_library_roots(
    sqlite::Connection& connection) {
    auto statement = connection.prepare(kSelectRoots);
    if (!statement)
        return std::unexpected(statement.error());
    return collect_roots(*statement);
}

}  // namespace catalog

std::expected<std::vector<RootRow>, StoreError> select_library_roots(const Store& store) {
    // A current snapshot answers without a query; the database is read only when there is none.
    if (const auto snapshot = index::current_snapshot(store))
        return snapshot->roots;
    return ops::read(store, kListCode, &catalog::read_library_roots);
}

std::expected<std::optional<RootRow>, StoreError> load_root_row(const Store& store,
                                                                std::int64_t root_id) {
    // Goes to the database even when a snapshot exists, and gives an empty optional for an unknown
    // id. A removed root comes back with its status.
    return ops::read(store, kListCode,
                     [&](sqlite::Connection& connection)
                         -> std::expected<std::optional<RootRow>, sqlite::Error> {
                         auto statement = connection.prepare(kLoadRoot);
                         if (!statement)
                             return std::unexpected(statement.error());
                         if (auto bound = statement->bind(1, root_id); !bound)
                             return std::unexpected(bound.error());
                         auto rows = collect_roots(*statement);
                         if (!rows)
                             return std::unexpected(rows.error());
                         if (rows->empty())
                             return std::optional<RootRow>{};
                         return std::optional<RootRow>(std::move(rows->front()));
                     });
}

std::expected<std::vector<std::string>, StoreError> list_root_excludes(const Store& store,
                                                                       std::int64_t root_id) {
    return ops::read(
        store, kListCode,
        [&](sqlite::Connection& connection)
            -> std::expected<std::vector<std::string>, sqlite::Error> {
            return sqlite::collect_rows(
                connection,
                "SELECT rel_path FROM library_excludes WHERE root_id = ?1 ORDER BY rel_path",
                sqlite::column<std::string>(0), root_id);
        });
}

std::expected<std::int64_t, StoreError> upsert_library_root(const Store& store,
                                                            std::string_view path) {
    const std::int64_t now = ops::now_unix_ms();
    return ops::write(
        store, kSaveCode,
        [&](sqlite::Connection& connection) -> std::expected<std::int64_t, sqlite::Error> {
            // A new path gets a new row. A path already there is switched on and keeps its id and
            // added_at; 'removed' becomes 'ok', while any other status stays. DO UPDATE matters
            // for the id too, as SQLite returns no row from a conflict that does nothing.
            return sqlite::one_value<std::int64_t>(
                connection,
                "INSERT INTO library_roots (path, added_at) VALUES (?1, ?2)\n"
                " ON CONFLICT(path) DO UPDATE SET enabled = 1,\n"
                "  status = CASE WHEN status = 'removed' THEN 'ok' ELSE status END\n"
                " RETURNING id",
                "the root upsert gave no id", path, now);
        });
}

std::expected<void, StoreError> replace_root_excludes(const Store& store, std::int64_t root_id,
                                                      std::span<const std::string> rel_paths) {
    // Doesn't look whether the root is there or removed, which replace_root_excludes_and_read
    // does.
    return ops::write_transaction(store, kSaveCode, [&](sqlite::Connection& connection) {
        return write_root_excludes(connection, root_id, rel_paths);
    });
}

// Changes the flag alone; switch_library_root also brings the tracks' offline marks into line.
std::expected<void, StoreError> set_root_enabled(const Store& store, std::int64_t root_id,
                                                 bool enabled) {
    return write_one(store, "UPDATE library_roots SET enabled = ?1 WHERE id = ?2",
                     std::int64_t{enabled ? 1 : 0}, root_id);
}

constexpr std::string_view kSetRootStatus = "UPDATE library_roots SET status = ?1 WHERE id = ?2";
// The last condition skips tracks that already have the wanted mark, so the change count is the
// number of tracks really altered, which write_root_offline relies on.
constexpr std::string_view kSetRootOffline =
    "UPDATE tracks SET root_offline = ?1 WHERE root_id = ?2 AND root_offline != ?1";

std::expected<void, StoreError> set_root_status(const Store& store, std::int64_t root_id,
                                                std::string_view status) {
    return write_one(store, kSetRootStatus, status, root_id);
}

namespace {

// Marks the root's tracks offline or back, and brings the lookup lists up to date for them when
// any changed.
std::expected<void, sqlite::Error> write_root_offline(sqlite::Connection& connection,
                                                      std::int64_t root_id, bool offline) {
    if (auto written = connection.run(kSetRootOffline, std::int64_t{offline ? 1 : 0}, root_id);
        !written)
        return written;
    // changes() tells of the latest statement, so no other write may come between the update and
    // this test. Zero means that no mark moved, and the refresh is skipped.
    if (connection.changes() == 0)
        return {};
    return tracks::refresh_lookup_lists(connection, tracks::LookupListTracks::Root, root_id);
}

}  // namespace

std::expected<void, StoreError> set_root_offline(const Store& store, std::int64_t root_id,
                                                 bool offline) {
    return ops::write_transaction(store, kSaveCode, [&](sqlite::Connection& connection) {
        return write_root_offline(connection, root_id, offline);
    });
}

std::expected<void, StoreError> set_root_status_and_offline(const Store& store,
                                                            std::int64_t root_id,
                                                            std::string_view status, bool offline) {
    // One transaction keeps the status and the tracks' marks from disagreeing if the second write
    // fails.
    return ops::write_transaction(
        store, kSaveCode,
        [&](sqlite::Connection& connection) -> std::expected<void, sqlite::Error> {
            if (auto written = connection.run(kSetRootStatus, status, root_id); !written)
                return written;
            return write_root_offline(connection, root_id, offline);
        });
}

namespace {

// One writer transaction whose failure carries the code of the step that failed: `body` gets
// the connection and the step's code to set before each read.
template <class F>
auto root_change(const Store& store, F&& body) {
    // Lives outside the transaction, so that after a failure it still names the last step the body
    // set.
    std::string_view step = kSaveCode;
    auto result = ops::write_transaction(
        store, kSaveCode, [&](sqlite::Connection& connection) { return body(connection, step); });
    // ops::write_transaction was given kSaveCode for the whole run, so only a failed read needs a
    // new error, built with its own code around the same source.
    if (!result && step != kSaveCode) {
        return decltype(result)(std::unexpected(StoreError::failed(step, result.error().source())));
    }
    return result;
}

// The root, unless missing or removed, with its excludes, read on the transaction's connection.
std::expected<std::optional<RootConfigRows>, sqlite::Error> read_root_config(
    sqlite::Connection& connection, std::int64_t root_id) {
    auto statement = connection.prepare(kLoadRoot);
    if (!statement)
        return std::unexpected(statement.error());
    if (auto bound = statement->bind(1, root_id); !bound)
        return std::unexpected(bound.error());
    auto rows = collect_roots(*statement);
    if (!rows)
        return std::unexpected(rows.error());
    // A removed root counts as missing, so callers can't change one or read its excludes through
    // here.
    if (rows->empty() || rows->front().status == kRootStatusRemoved)
        return std::optional<RootConfigRows>{};
    auto excludes = sqlite::collect_rows(
        connection, "SELECT rel_path FROM library_excludes WHERE root_id = ?1 ORDER BY rel_path",
        sqlite::column<std::string>(0), root_id);
    if (!excludes)
        return std::unexpected(excludes.error());
    return std::optional<RootConfigRows>(
        RootConfigRows{std::move(rows->front()), std::move(*excludes)});
}

// Reads the root before and after `write`, all in one transaction; `write` gets the root as it
// was and runs only when it is there.
template <class W>
std::expected<std::optional<RootConfigRows>, StoreError> change_and_read(const Store& store,
                                                                         std::int64_t root_id,
                                                                         W&& write) {
    return root_change(
        store,
        [&](sqlite::Connection& connection,
            std::string_view& step) -> std::expected<std::optional<RootConfigRows>, sqlite::Error> {
            step = kListCode;
            auto before = read_root_config(connection, root_id);
            if (!before)
                return before;
            step = kSaveCode;
            // No root is a normal outcome: the empty optional goes back as a success and the write
            // is not called.
            if (!*before)
                return before;
            if (auto written = write(connection, (*before)->row); !written)
                return std::unexpected(written.error());
            step = kListCode;
            // On the same connection this sees the writes just made, though they are not committed
            // yet.
            auto after = read_root_config(connection, root_id);
            if (after) {
                step = kSaveCode;  // what fails from here on is the commit
            }
            return after;
        });
}

}  // namespace

std::expected<std::optional<RootConfigRows>, StoreError> replace_root_excludes_and_read(
    const Store& store, std::int64_t root_id, std::span<const std::string> rel_paths) {
    // The root row isn't needed here; change_and_read has already made sure that the root exists.
    return change_and_read(store, root_id, [&](sqlite::Connection& connection, const RootRow&) {
        return write_root_excludes(connection, root_id, rel_paths);
    });
}

std::expected<std::optional<RootConfigRows>, StoreError> switch_library_root(const Store& store,
                                                                             std::int64_t root_id,
                                                                             bool enabled) {
    return change_and_read(
        store, root_id,
        [&](sqlite::Connection& connection,
            const RootRow& root) -> std::expected<void, sqlite::Error> {
            if (auto set = connection.run("UPDATE library_roots SET enabled = ?1 WHERE id = ?2",
                                          std::int64_t{enabled ? 1 : 0}, root_id);
                !set)
                return set;
            // Switching a root on doesn't bring back tracks whose root is offline: enabled with
            // kRootStatusOffline gives true, enabled with another status gives false, and disabled
            // gives true whatever the status.
            const bool offline = !enabled || root.status == kRootStatusOffline;
            return write_root_offline(connection, root_id, offline);
        });
}

// Deletes nothing: the row stays with its id, disabled and with the removed status, and its tracks
// are marked offline, so upsert_library_root can later take up the same row for that path. Gives
// false for a root that is missing or already removed.
std::expected<bool, StoreError> remove_library_root(const Store& store, std::int64_t root_id) {
    return root_change(
        store,
        [&](sqlite::Connection& connection,
            std::string_view& step) -> std::expected<bool, sqlite::Error> {
            step = kListCode;
            auto root = read_root_config(connection, root_id);
            if (!root)
                return std::unexpected(root.error());
            step = kSaveCode;
            if (!*root)
                return false;
            // The three writes stand or fall together; an error in any of them makes the
            // transaction fail with kSaveCode.
            if (auto off =
                    connection.run("UPDATE library_roots SET enabled = 0 WHERE id = ?1", root_id);
                !off)
                return std::unexpected(off.error());
            if (auto status = connection.run(kSetRootStatus, kRootStatusRemoved, root_id); !status)
                return std::unexpected(status.error());
            if (auto tracks = write_root_offline(connection, root_id, true); !tracks)
                return std::unexpected(tracks.error());
            return true;
        });
}

std::expected<void, domain::AppError> mark_root_scanned(const Store& store, std::int64_t root_id,
                                                        std::source_location site) {
    // Stores the time of this call in Unix milliseconds, and passes on the caller's site so that a
    // failure is reported there rather than here.
    auto done = write_one(store, "UPDATE library_roots SET last_scan_at = ?1 WHERE id = ?2",
                          ops::now_unix_ms(), root_id);
    if (!done)
        return std::unexpected(store_error_to_app_error(std::move(done.error()), site));
    return {};
}

}  // namespace zuno::store
