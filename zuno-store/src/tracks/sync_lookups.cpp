#include "zuno/store/sync_lookups.hpp"

#include "ops/clock.hpp"
#include "ops/operation.hpp"
#include "tracks/column_lookup.hpp"
#include "tracks/track_row_decode.hpp"

namespace zuno::store {

namespace {

constexpr std::string_view kActivePathsCode = "DB_LIST_ACTIVE_PATHS_FAILED";
constexpr std::string_view kByPathCode = "DB_FIND_TRACK_BY_PATH_FAILED";

template <class T>
using Result = std::expected<T, sqlite::Error>;

// Prepares and binds; the caller steps.
template <class... Args>
Result<sqlite::Statement> prepared(sqlite::Connection& connection, std::string_view sql,
                                   const Args&... args) {
    auto statement = connection.prepare(sql);
    if (!statement)
        return std::unexpected(statement.error());
    if (auto bound = statement->bind_all(args...); !bound)
        return std::unexpected(bound.error());
    return statement;
}

}  // namespace

std::expected<std::unordered_map<std::string, ActivePath>, StoreError> list_active_paths(
    const Store& store, std::int64_t root_id) {
    return ops::read(
        store, kActivePathsCode,
        [&](sqlite::Connection& connection) -> Result<std::unordered_map<std::string, ActivePath>> {
            auto statement = prepared(
                connection,
                "SELECT path, id, size_bytes, mtime_ms,\n"
                " (file_key IS NOT NULL AND codec IS NOT NULL), missing_since IS NOT NULL,\n"
                " lyrics_stamp FROM tracks WHERE root_id = ?1",
                root_id);
            if (!statement)
                return std::unexpected(statement.error());
            std::vector<std::pair<std::string, ActivePath>> rows;
            for (;;) {
                auto more = statement->step();
                if (!more)
                    return std::unexpected(more.error());
                if (!*more)
                    break;
                auto path = statement->text_at(0);
                auto id = statement->int64_at(1);
                auto size = statement->int64_at(2);
                auto mtime = statement->int64_at(3);
                auto complete = tracks::bool_at(*statement, 4);
                auto missing = tracks::bool_at(*statement, 5);
                auto stamp = statement->int64_at(6);
                for (const auto* failed :
                     {path ? nullptr : &path.error(), id ? nullptr : &id.error(),
                      size ? nullptr : &size.error(), mtime ? nullptr : &mtime.error(),
                      complete ? nullptr : &complete.error(), missing ? nullptr : &missing.error(),
                      stamp ? nullptr : &stamp.error()}) {
                    if (failed)
                        return std::unexpected(*failed);
                }
                rows.emplace_back(std::move(*path),
                                  ActivePath{*id, *size, *mtime, *complete, *missing, *stamp});
            }
            std::unordered_map<std::string, ActivePath> map;
            map.reserve(rows.size());
            for (auto& [path, active] : rows)
                map.insert_or_assign(std::move(path), active);
            return map;
        });
}

std::expected<std::optional<domain::Track>, StoreError> find_track_by_path(const Store& store,
                                                                           std::string_view path) {
    static const std::string sql = std::string(kTrackRecordSelect) + " WHERE t.path = ?1 LIMIT 1";
    return ops::read(store, kByPathCode,
                     [&](sqlite::Connection& connection) -> Result<std::optional<domain::Track>> {
                         auto statement = prepared(connection, sql, path);
                         if (!statement)
                             return std::unexpected(statement.error());
                         auto row = statement->step();
                         if (!row)
                             return std::unexpected(row.error());
                         if (!*row)
                             return std::optional<domain::Track>{};
                         auto decoded = tracks::track_row_from_db(*statement);
                         if (!decoded)
                             return std::unexpected(decoded.error());
                         return std::optional<domain::Track>(track_from_row(std::move(*decoded)));
                     });
}

std::expected<std::optional<std::int64_t>, StoreError> lyrics_stamp_of_path(const Store& store,
                                                                            std::string_view path) {
    return ops::read(store, kActivePathsCode,
                     [&](sqlite::Connection& connection) -> Result<std::optional<std::int64_t>> {
                         auto statement = prepared(
                             connection, "SELECT lyrics_stamp FROM tracks WHERE path = ?1", path);
                         if (!statement)
                             return std::unexpected(statement.error());
                         auto row = statement->step();
                         if (!row)
                             return std::unexpected(row.error());
                         if (!*row)
                             return std::optional<std::int64_t>{};
                         auto stamp = statement->int64_at(0);
                         if (!stamp)
                             return std::unexpected(stamp.error());
                         return std::optional<std::int64_t>(*stamp);
                     });
}

std::expected<void, StoreError> soft_delete_track(const Store& store, std::int64_t track_id) {
    const std::int64_t now = ops::now_unix_ms();
    return ops::write(store, "DB_SOFT_DELETE_TRACK_FAILED", [&](sqlite::Connection& connection) {
        return connection.run(
            "UPDATE tracks SET missing_since = ?1 WHERE id = ?2 AND missing_since IS NULL", now,
            track_id);
    });
}

std::expected<std::vector<std::pair<std::int64_t, std::string>>, StoreError> cue_tracks_of_file(
    const Store& store, std::string_view audio_path) {
    // Virtual paths are the audio path, U+001F and "cue=N"; U+0020 is the next code point, so
    // [path + U+001F, path + U+0020) holds exactly those paths in byte order.
    const std::string low = std::string(audio_path) + '\x1f';
    const std::string high = std::string(audio_path) + ' ';
    return ops::read(store, kByPathCode,
                     [&](sqlite::Connection& connection)
                         -> Result<std::vector<std::pair<std::int64_t, std::string>>> {
                         auto statement = prepared(
                             connection,
                             "SELECT id, path FROM tracks WHERE path >= ?1 AND path < ?2 AND "
                             "missing_since IS NULL",
                             low, high);
                         if (!statement)
                             return std::unexpected(statement.error());
                         std::vector<std::pair<std::int64_t, std::string>> out;
                         for (;;) {
                             auto more = statement->step();
                             if (!more)
                                 return std::unexpected(more.error());
                             if (!*more)
                                 return out;
                             auto id = statement->int64_at(0);
                             if (!id)
                                 return std::unexpected(id.error());
                             auto path = statement->text_at(1);
                             if (!path)
                                 return std::unexpected(path.error());
                             out.emplace_back(*id, std::move(*path));
                         }
                     });
}

std::expected<std::vector<FileKeyMatch>, StoreError> find_tracks_by_file_key(
    const Store& store, std::string_view file_key) {
    return ops::read(
        store, "DB_FIND_TRACK_BY_FILE_KEY_FAILED",
        [&](sqlite::Connection& connection) -> Result<std::vector<FileKeyMatch>> {
            auto statement = prepared(
                connection,
                "SELECT id, path, root_offline FROM tracks WHERE file_key = ?1 ORDER BY id",
                file_key);
            if (!statement)
                return std::unexpected(statement.error());
            std::vector<FileKeyMatch> out;
            for (;;) {
                auto more = statement->step();
                if (!more)
                    return std::unexpected(more.error());
                if (!*more)
                    return out;
                auto id = statement->int64_at(0);
                if (!id)
                    return std::unexpected(id.error());
                auto path = statement->text_at(1);
                if (!path)
                    return std::unexpected(path.error());
                auto offline = tracks::bool_at(*statement, 2);
                if (!offline)
                    return std::unexpected(offline.error());
                out.push_back({*id, std::move(*path), *offline});
            }
        });
}

std::expected<bool, StoreError> relocate_track(const Store& store, std::int64_t track_id,
                                               const TrackLocation& target,
                                               std::string_view full_path) {
    const std::int64_t now = ops::now_unix_ms();
    return ops::write(
        store, "DB_RELOCATE_TRACK_FAILED", [&](sqlite::Connection& connection) -> Result<bool> {
            auto done = connection.run(
                "UPDATE tracks SET root_id = ?1, path = ?2, rel_path = ?3, updated_at = ?4,\n"
                " dir = rtrim(?2, replace(replace(?2, '/', ''), '\\', '')),\n"
                " missing_since = NULL, root_offline = 0\n"
                " WHERE id = ?5 AND NOT EXISTS (SELECT 1 FROM tracks WHERE path = ?2)",
                target.root_id, full_path, target.rel_path, now, track_id);
            if (!done)
                return std::unexpected(done.error());
            return connection.changes() == 1;
        });
}

}  // namespace zuno::store
