#pragma once
// Shared pieces of the store tests: a temporary folder, direct connections to a database file
// (outside the pools), and a comparable picture of a database's whole content.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "lib/sqlite/connection.hpp"
#include "migrations/migration.hpp"
#include "migrations/runner.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace zuno::store::testing {

using TempFolder = zuno::testing::TempFolder;

inline sqlite::Connection connect(const std::filesystem::path& path,
                                  sqlite::OpenMode mode = sqlite::OpenMode::ReadWriteCreate) {
    auto connection = sqlite::Connection::open(path.string(), mode);
    if (!connection)
        throw std::runtime_error("cannot open " + path.string() + ": " + connection.error().text());
    (void)connection->exec("PRAGMA foreign_keys = ON");
    return std::move(*connection);
}

inline void exec(sqlite::Connection& connection, std::string_view sql) {
    auto done = connection.exec(sql);
    if (!done)
        throw std::runtime_error(std::string(sql) + ": " + done.error().text());
}

// Every row of a query, each column as text ("NULL" for null), columns joined by "|".
inline std::vector<std::string> rows(sqlite::Connection& connection, std::string_view sql) {
    auto statement = connection.prepare(sql);
    if (!statement)
        throw std::runtime_error(std::string(sql) + ": " + statement.error().text());
    std::vector<std::string> out;
    while (true) {
        auto row = statement->step();
        if (!row)
            throw std::runtime_error(std::string(sql) + ": " + row.error().text());
        if (!*row)
            break;
        std::string line;
        for (int i = 0; i < statement->column_count(); ++i) {
            if (i > 0)
                line += "|";
            if (statement->is_null(i)) {
                line += "NULL";
            } else if (auto v = statement->int64_at(i)) {
                line += std::to_string(*v);
            } else if (auto d = statement->double_at(i)) {
                std::ostringstream s;
                s << *d;
                line += s.str();
            } else if (auto t = statement->text_at(i)) {
                line += *t;
            } else if (auto b = statement->blob_at(i)) {
                line += "blob:" + std::to_string(b->size());
            }
        }
        out.push_back(line);
    }
    return out;
}

inline std::string one(sqlite::Connection& connection, std::string_view sql) {
    auto all = rows(connection, sql);
    if (all.size() != 1)
        throw std::runtime_error(std::string(sql) + ": expected one row, got " +
                                 std::to_string(all.size()));
    return all.front();
}

// The schema and every row of every ordinary table, read through SQLite.
inline std::map<std::string, std::vector<std::string>> content_of(
    const std::filesystem::path& path) {
    auto connection = connect(path, sqlite::OpenMode::ReadOnly);
    std::map<std::string, std::vector<std::string>> content;
    content["schema"] = rows(connection,
                             "SELECT type || ' ' || name || ' ' || COALESCE(sql, '') FROM "
                             "sqlite_master ORDER BY type, name");
    for (const auto& name :
         rows(connection,
              "SELECT name FROM sqlite_master WHERE type = 'table' AND sql NOT LIKE 'CREATE "
              "VIRTUAL%' AND name NOT LIKE 'sqlite_%' ORDER BY name")) {
        auto table = rows(connection, "SELECT * FROM \"" + name + "\"");
        std::sort(table.begin(), table.end());
        content["table " + name] = table;
    }
    return content;
}

inline std::string read_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void write_bytes(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// How many migrations the store ships, as the recorded count reads ("25").
inline std::string shipped_migration_count() {
    return std::to_string(migrations::all_migrations().size());
}

// A database with the first `version` migrations applied, as an older program left it.
inline void make_database_at(const std::filesystem::path& path, std::int64_t version) {
    auto connection = connect(path);
    exec(connection, "PRAGMA journal_mode = WAL");
    auto all = migrations::all_migrations();
    auto ran =
        migrations::run_migrations(connection, all.subspan(0, static_cast<std::size_t>(version)));
    if (!ran)
        throw std::runtime_error(ran.error().text());
}

// Leaves the write-ahead log in place on close, so that the file keeps rows only in its -wal.
inline void keep_wal(sqlite::Connection& connection) {
    if (!connection.keep_wal_on_close())
        throw std::runtime_error("cannot keep the WAL");
}

}  // namespace zuno::store::testing
