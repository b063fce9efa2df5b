/*
 * Brings a database up to a given list of migrations, with the table `_schema_migrations` as the
 * memory of what has been applied. A run makes sure that the table exists, refuses a database with
 * a failed row or a version outside the list, and only then walks the list. A recorded version
 * must still have the same checksum, and an unrecorded one is run and recorded together. The first
 * error ends the run, and migrations committed before it stay applied.
 */
#include "migrations/runner.hpp"

#include <algorithm>
#include <chrono>
#include <cstring>

#include <fmt/format.h>

#include "lib/sqlite/rows.hpp"
#include "lib/sqlite/transaction.hpp"

namespace zuno::store::migrations {
namespace {

// Run at the start of each call, so it must do nothing on a database that has the table. The
// primary key refuses a second row for a version.
constexpr std::string_view kCreateRecordTable =
    R"sql(CREATE TABLE IF NOT EXISTS _schema_migrations (
    version BIGINT PRIMARY KEY,
    description TEXT NOT NULL,
    installed_on TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP,
    success BOOLEAN NOT NULL,
    checksum BLOB NOT NULL,
    execution_time BIGINT NOT NULL
))sql";

struct Recorded {
    std::int64_t version;
    std::vector<std::byte> checksum;
};

// Version 0 is a filler here, because these errors belong to the record table and not to one
// migration.
RunnerError engine_error(sqlite::Error error) {
    return RunnerError{RunnerError::Kind::Engine, 0, std::move(error)};
}

RunnerError script_error(std::int64_t version, sqlite::Error error) {
    return RunnerError{RunnerError::Kind::ScriptFailed, version, std::move(error)};
}

// The outer result tells whether the query worked; an empty optional inside it means that no row
// is marked as failed.
std::expected<std::optional<std::int64_t>, sqlite::Error> lowest_failed(
    sqlite::Connection& connection) {
    return sqlite::optional_row(
        connection,
        "SELECT version FROM _schema_migrations WHERE success = false ORDER BY version LIMIT 1",
        sqlite::column<std::int64_t>(0));
}

std::expected<std::vector<Recorded>, sqlite::Error> recorded_rows(sqlite::Connection& connection) {
    return sqlite::collect_rows(
        connection, "SELECT version, checksum FROM _schema_migrations ORDER BY version",
        [](const sqlite::Statement& row) -> std::expected<Recorded, sqlite::Error> {
            auto read = sqlite::columns<std::int64_t, std::vector<std::byte>>()(row);
            if (!read)
                return std::unexpected(read.error());
            return Recorded{std::get<0>(*read), std::move(std::get<1>(*read))};
        });
}

// The size is compared first, so a recorded blob of another length counts as changed and memcmp
// never reads past its end.
bool same_checksum(const std::vector<std::byte>& recorded, const openssl::Sha384& shipped) {
    return recorded.size() == shipped.size() &&
           std::memcmp(recorded.data(), shipped.data(), shipped.size()) == 0;
}

// Runs one script and writes its row in the same transaction, so a committed script cannot lack
// its record. The time is added afterwards.
std::expected<void, RunnerError> apply(sqlite::Connection& connection, const Migration& migration,
                                       const RunnerHooks& hooks) {
    auto started = std::chrono::steady_clock::now();
    {
        // The inner block ends the life of the transaction object before the timing update below.
        auto transaction = sqlite::Transaction::begin(connection);
        if (!transaction)
            return std::unexpected(script_error(migration.version, transaction.error()));
        if (auto ran = connection.exec(migration.sql); !ran) {
            return std::unexpected(script_error(migration.version, ran.error()));
        }
        // The -1 stands in for the execution time, which is not known until the commit is done.
        auto recorded = connection.run(
            "INSERT INTO _schema_migrations (version, description, success, checksum, "
            "execution_time) "
            "VALUES (?1, ?2, TRUE, ?3, -1)",
            migration.version, migration.description,
            sqlite::Blob{std::as_bytes(std::span(migration.checksum))});
        if (!recorded)
            return std::unexpected(script_error(migration.version, recorded.error()));
        // Calling an empty std::function throws, and the hook is optional, hence the test.
        if (hooks.before_commit)
            hooks.before_commit(migration.version);
        if (auto committed = transaction->commit(); !committed) {
            return std::unexpected(script_error(migration.version, committed.error()));
        }
    }
    // Nanoseconds, covering the script, the row, the hook and the commit. The steady clock keeps
    // changes of the system time out of it.
    auto took = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now() - started);
    // This runs after the commit. If it fails, the run reports ScriptFailed although the migration
    // is already applied and recorded, with its time left at -1.
    auto timed =
        connection.run("UPDATE _schema_migrations SET execution_time = ?1 WHERE version = ?2",
                       static_cast<std::int64_t>(took.count()), migration.version);
    if (!timed)
        return std::unexpected(script_error(migration.version, timed.error()));
    return {};
}

}  // namespace

std::string RunnerError::text() const {
    switch (kind) {
        case Kind::PartiallyApplied:
            return fmt::format(
                "migration {} was partially applied; its row in _schema_migrations must be removed "
                "by hand",
                version);
        case Kind::UnknownVersion:
            return fmt::format(
                "migration {} was applied to the database but is not known to this program",
                version);
        case Kind::ChecksumChanged:
            return fmt::format(
                "migration {} was applied to the database but has been modified since", version);
        case Kind::ScriptFailed:
            return fmt::format("migration {} failed: {}", version,
                               engine ? engine->text() : "unknown error");
        case Kind::Engine:
            return fmt::format("while reading the applied migrations: {}",
                               engine ? engine->text() : "unknown error");
    }
    // Reached only by a kind outside the enumerators.
    return "migration failed";
}

std::expected<std::vector<std::int64_t>, RunnerError> run_migrations(
    sqlite::Connection& connection, std::span<const Migration> migrations,
    const RunnerHooks& hooks) {
    if (auto created = connection.exec(kCreateRecordTable); !created) {
        return std::unexpected(engine_error(created.error()));
    }
    auto failed = lowest_failed(connection);
    if (!failed)
        return std::unexpected(engine_error(failed.error()));
    // Tested before the recorded versions are compared, so a failed row is reported ahead of an
    // unknown version or a changed checksum.
    if (*failed)
        return std::unexpected(
            RunnerError{RunnerError::Kind::PartiallyApplied, **failed, std::nullopt});

    auto recorded = recorded_rows(connection);
    if (!recorded)
        return std::unexpected(engine_error(recorded.error()));
    auto known = [&](std::int64_t version) {
        return std::any_of(migrations.begin(), migrations.end(),
                           [&](const Migration& m) { return m.version == version; });
    };
    // All recorded versions are checked before any script runs, so a database that knows more than
    // this list gets no new migration.
    for (const auto& row : *recorded) {
        if (!known(row.version)) {
            return std::unexpected(
                RunnerError{RunnerError::Kind::UnknownVersion, row.version, std::nullopt});
        }
    }

    std::vector<std::int64_t> applied;
    // The list's order is the order of application, and gaps are filled: with 1 and 3 recorded and
    // 1, 2, 3 listed, only 2 runs and the result is {2}. Checksums are compared along the way, so
    // a changed one can stop the run after earlier migrations were applied.
    for (const auto& migration : migrations) {
        auto row = std::find_if(recorded->begin(), recorded->end(),
                                [&](const Recorded& r) { return r.version == migration.version; });
        if (row != recorded->end()) {
            if (!same_checksum(row->checksum, migration.checksum)) {
                return std::unexpected(RunnerError{RunnerError::Kind::ChecksumChanged,
                                                   migration.version, std::nullopt});
            }
            continue;
        }
        if (auto done = apply(connection, migration, hooks); !done)
            return std::unexpected(done.error());
        applied.push_back(migration.version);
    }
    return applied;
}

}  // namespace zuno::store::migrations
