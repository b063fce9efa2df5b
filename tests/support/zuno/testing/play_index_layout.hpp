#pragma once
// The indexes of the play history as a schema leaves them, and a file given another schema's
// set, so that a reader's answer on the newest layout can be compared with its answer on an
// older one over the same rows. Used by the store's tests and by the history benchmark.
#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "lib/sqlite/connection.hpp"
#include "lib/sqlite/rows.hpp"
#include "migrations/migration.hpp"
#include "migrations/runner.hpp"

namespace zuno::testing {

using PlayIndexes = std::vector<std::pair<std::string, std::string>>;

// The play table's indexes, each as its name and its definition, in name order.
inline PlayIndexes play_indexes(store::sqlite::Connection& db) {
    namespace sqlite = store::sqlite;
    auto rows = sqlite::with_statement(
        db,
        "SELECT name, sql FROM sqlite_master WHERE type = 'index' AND tbl_name = 'play_events' "
        "AND sql IS NOT NULL ORDER BY name",
        [](sqlite::Statement& s) {
            return sqlite::collect_rows(s, sqlite::columns<std::string, std::string>());
        });
    if (!rows)
        throw std::runtime_error("the play indexes: " + rows.error().text());
    PlayIndexes indexes;
    for (auto& [name, sql] : *rows)
        indexes.emplace_back(std::move(name), std::move(sql));
    return indexes;
}

// The play indexes of a database with the first `version` migrations.
inline PlayIndexes play_indexes_of_schema(std::int64_t version) {
    namespace sqlite = store::sqlite;
    auto db = sqlite::Connection::open(":memory:", sqlite::OpenMode::ReadWriteCreate);
    if (!db)
        throw std::runtime_error("an empty database: " + db.error().text());
    const auto all = store::migrations::all_migrations();
    auto ran = store::migrations::run_migrations(
        *db, all.first(std::min(all.size(), static_cast<std::size_t>(version))));
    if (!ran)
        throw std::runtime_error("the migrations: " + ran.error().text());
    return play_indexes(*db);
}

// Gives `db` exactly the play indexes `wanted`, dropping the others and making the missing ones.
inline void put_play_indexes(store::sqlite::Connection& db, const PlayIndexes& wanted) {
    const auto run = [&db](const std::string& sql) {
        if (auto done = db.exec(sql); !done)
            throw std::runtime_error(sql + ": " + done.error().text());
    };
    for (const auto& index : play_indexes(db))
        if (std::find(wanted.begin(), wanted.end(), index) == wanted.end())
            run("DROP INDEX " + index.first);
    const auto have = play_indexes(db);
    for (const auto& index : wanted)
        if (std::find(have.begin(), have.end(), index) == have.end())
            run(index.second);
    if (play_indexes(db) != wanted)
        throw std::runtime_error("the play indexes were not put in place");
}

}  // namespace zuno::testing
