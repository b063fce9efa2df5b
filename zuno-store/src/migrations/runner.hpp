#pragma once
// Applies the migrations that a database lacks, each in its own transaction, and records each
// one with its checksum in `_schema_migrations`.
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "lib/sqlite/connection.hpp"
#include "migrations/migration.hpp"

namespace zuno::store::migrations {

struct RunnerError {
    enum class Kind {
        PartiallyApplied,  // a row with success false
        UnknownVersion,    // a recorded version this program does not carry
        ChecksumChanged,   // a recorded migration whose text has changed since
        ScriptFailed,      // a migration's script, its row or its commit failed
        Engine,            // reading or creating the record table failed
    };
    Kind kind;
    std::int64_t version = 0;
    std::optional<sqlite::Error> engine;

    std::string text() const;
};

struct RunnerHooks {
    // Called after a migration's script and row are written, before its commit (tests stop here).
    std::function<void(std::int64_t version)> before_commit;
};

// Gives the versions applied by this run, in order.
std::expected<std::vector<std::int64_t>, RunnerError> run_migrations(
    sqlite::Connection& connection, std::span<const Migration> migrations,
    const RunnerHooks& hooks = {});

}  // namespace zuno::store::migrations
