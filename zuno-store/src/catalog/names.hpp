#pragma once
// Artists and genres as shared rows: a name is looked up without regard to letter case (ASCII by
// the column's NOCASE, other letters by the full Unicode lowercase mapping) and created when new.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "lib/sqlite/connection.hpp"
#include "lib/sqlite/statement_cache.hpp"

namespace zuno::store::catalog {

// The stored names holding characters outside ASCII, lowercased, for one writer transaction: read
// once on the first lookup that needs them and kept up to date by the interning's own inserts.
// Create one per transaction (after its begin) and drop it with the transaction.
class NameCache {
  public:
    struct Table {
        bool loaded = false;
        std::unordered_map<std::string, std::int64_t> ids;  // lowercased name -> lowest id
    };
    Table artists;
    Table genres;
};

enum class NameTable { Artists, Genres };

// The id of a stored name equal to `name` without regard to case, or nothing. Without a cache it
// reads every stored non-ASCII name on each call.
std::expected<std::optional<std::int64_t>, sqlite::Error> find_name_id(
    sqlite::Connection& connection, NameTable table, std::string_view name,
    NameCache* cache = nullptr);

// `name` is trimmed and not empty (the callers' rule).
std::expected<std::int64_t, sqlite::Error> intern_artist(sqlite::Connection& connection,
                                                         std::string_view name,
                                                         NameCache* cache = nullptr);
std::expected<std::int64_t, sqlite::Error> intern_genre(sqlite::Connection& connection,
                                                        std::string_view name,
                                                        NameCache* cache = nullptr);

// The first sort name written wins.
std::expected<void, sqlite::Error> set_artist_sort_name(sqlite::Connection& connection,
                                                        std::string_view sort_name,
                                                        std::int64_t artist_id);

// The same, on a unit of work that keeps its prepared statements (a save's batch): the same
// statements and results, each statement compiled once per unit.
std::expected<std::optional<std::int64_t>, sqlite::Error> find_name_id(
    sqlite::StatementCache& statements, NameTable table, std::string_view name,
    NameCache* cache = nullptr);
std::expected<std::int64_t, sqlite::Error> intern_artist(sqlite::StatementCache& statements,
                                                         std::string_view name,
                                                         NameCache* cache = nullptr);
std::expected<std::int64_t, sqlite::Error> intern_genre(sqlite::StatementCache& statements,
                                                        std::string_view name,
                                                        NameCache* cache = nullptr);
std::expected<void, sqlite::Error> set_artist_sort_name(sqlite::StatementCache& statements,
                                                        std::string_view sort_name,
                                                        std::int64_t artist_id);

}  // namespace zuno::store::catalog
