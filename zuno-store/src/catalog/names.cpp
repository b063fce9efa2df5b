/*
 * Finds or creates artist and genre names so that spellings differing only in case share an id. A
 * look-up first asks SQL for a match that ignores ASCII case; a non-ASCII name that misses goes on
 * to a lowercased comparison, through the caller's NameCache if given and otherwise by scanning
 * the table. Interning does that look-up, inserts on a miss and records a new non-ASCII name in a
 * loaded cache. The Connection overloads make a temporary StatementCache and run the same code.
 */
#include "catalog/names.hpp"

#include <algorithm>

#include "lib/sqlite/rows.hpp"
#include "zuno/domain/text/char_lowercase.hpp"
#include "zuno/domain/text/unicode.hpp"

namespace zuno::store::catalog {
namespace {

// The statement texts for one table. SQL cannot bind a table name as a parameter, so each table
// has its own fixed set.
struct Queries {
    const char* exact;
    // Selects names whose character count differs from their byte count, which means they hold
    // multi-byte characters.
    const char* non_ascii;
    const char* name_of;
    const char* insert;
};

// The sets are static, so the returned reference stays valid after the call.
const Queries& queries(NameTable table) {
    static const Queries artists{
        "SELECT id FROM artists WHERE name = ?1 COLLATE NOCASE",
        "SELECT id, name FROM artists WHERE length(name) <> length(CAST(name AS BLOB))",
        "SELECT name FROM artists WHERE id = ?1",
        "INSERT INTO artists (name) VALUES (?1) RETURNING id",
    };
    static const Queries genres{
        "SELECT id FROM genres WHERE name = ?1 COLLATE NOCASE",
        "SELECT id, name FROM genres WHERE length(name) <> length(CAST(name AS BLOB))",
        "SELECT name FROM genres WHERE id = ?1",
        "INSERT INTO genres (name) VALUES (?1) RETURNING id",
    };
    return table == NameTable::Artists ? artists : genres;
}

bool is_ascii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Serves the insert as well as the look-up, because RETURNING makes an insert yield an id row like
// a SELECT. No row gives an empty optional and not an error.
std::expected<std::optional<std::int64_t>, sqlite::Error> single_id(
    sqlite::StatementCache& statements, const char* sql, std::string_view name) {
    return sqlite::optional_row(statements, sql, sqlite::column<std::int64_t>(0), name);
}

// Every stored non-ASCII name of the table with its id, in the table's order.
std::expected<std::vector<std::tuple<std::int64_t, std::string>>, sqlite::Error> non_ascii_names(
    sqlite::StatementCache& statements, const Queries& q) {
    return sqlite::collect_rows(statements, q.non_ascii,
                                sqlite::columns<std::int64_t, std::string>());
}

// The look-up without a cache: every stored non-ASCII name, lowercased; the first equal row wins.
std::expected<std::optional<std::int64_t>, sqlite::Error> scan_non_ascii(
    sqlite::StatementCache& statements, const Queries& q, const std::string& lowered) {
    auto names = non_ascii_names(statements, q);
    if (!names)
        return std::unexpected(names.error());
    for (const auto& [id, stored] : *names) {
        if (domain::text::lowercase_each_char(stored) == lowered)
            return std::optional<std::int64_t>(id);
    }
    return std::optional<std::int64_t>{};
}

// Rebuilds the map from the table. The names are read before the map is cleared, so a failed read
// leaves the old entries and the loaded flag as they were.
std::expected<void, sqlite::Error> load(sqlite::StatementCache& statements, const Queries& q,
                                        NameCache::Table& table) {
    auto names = non_ascii_names(statements, q);
    if (!names)
        return std::unexpected(names.error());
    table.ids.clear();
    for (const auto& [id, stored] : *names) {
        auto [it, inserted] = table.ids.emplace(domain::text::lowercase_each_char(stored), id);
        // Two stored names can lowercase to the same text, such as "É" and "é", since NOCASE keeps
        // them apart. The lower id is kept, whatever order the rows come in.
        if (!inserted)
            it->second = std::min(it->second, id);
    }
    table.loaded = true;
    return {};
}

// A row that is gone gives false, just as a renamed one does, so both count as a stale entry.
std::expected<bool, sqlite::Error> still_named(sqlite::StatementCache& statements, const Queries& q,
                                               std::int64_t id, const std::string& lowered) {
    auto stored = sqlite::optional_row(statements, q.name_of, sqlite::column<std::string>(0), id);
    if (!stored)
        return std::unexpected(stored.error());
    return *stored && domain::text::lowercase_each_char(**stored) == lowered;
}

// The cached answer. A hit is checked against the row it names, and the cache is read again when
// that row has changed; a miss relies on the transaction creating names only through interning,
// which records each new name here.
std::expected<std::optional<std::int64_t>, sqlite::Error> from_cache(
    sqlite::StatementCache& statements, const Queries& q, NameCache::Table& table,
    const std::string& lowered) {
    // Two passes at most. If "björk" is cached as id 7 but row 7 now has another name, the first
    // pass fails its check, the second reads the table again, and the answer is the id found there
    // or none.
    for (bool reloaded : {false, true}) {
        if (!table.loaded || reloaded) {
            if (auto loaded = load(statements, q, table); !loaded)
                return std::unexpected(loaded.error());
        }
        auto it = table.ids.find(lowered);
        if (it == table.ids.end())
            return std::optional<std::int64_t>{};
        auto named = still_named(statements, q, it->second, lowered);
        if (!named)
            return std::unexpected(named.error());
        if (*named)
            return std::optional<std::int64_t>(it->second);
    }
    // Reached when even a freshly loaded entry fails its check; the name is then reported as not
    // found.
    return std::optional<std::int64_t>{};
}

// Null means that the caller gave no cache, which sends find_name_id to the table scan.
NameCache::Table* cache_table(NameCache* cache, NameTable table) {
    if (cache == nullptr)
        return nullptr;
    return table == NameTable::Artists ? &cache->artists : &cache->genres;
}

std::expected<std::int64_t, sqlite::Error> intern(sqlite::StatementCache& statements,
                                                  NameTable table, std::string_view name,
                                                  NameCache* cache) {
    auto found = find_name_id(statements, table, name, cache);
    if (!found)
        return std::unexpected(found.error());
    if (*found)
        return **found;
    // The insert runs only after the look-up has missed, and it stores the name as given, with its
    // case unchanged.
    auto inserted = single_id(statements, queries(table).insert, name);
    if (!inserted)
        return std::unexpected(inserted.error());
    if (!*inserted)
        return std::unexpected(sqlite::mismatch_error("the insert returned no id"));
    // ASCII names stay out because the map holds only non-ASCII ones and the exact query finds the
    // rest. A map not yet loaded is left alone: its first load will read the new row from the
    // table.
    if (auto* cached = cache_table(cache, table);
        cached != nullptr && cached->loaded && !is_ascii(name)) {
        cached->ids.emplace(domain::text::lowercase_each_char(name), **inserted);
    }
    return **inserted;
}

}  // namespace

std::expected<std::optional<std::int64_t>, sqlite::Error> find_name_id(
    sqlite::StatementCache& statements, NameTable table, std::string_view name, NameCache* cache) {
    const auto& q = queries(table);
    auto exact = single_id(statements, q.exact, name);
    // One return covers both outcomes, a failed query and a match.
    if (!exact || *exact)
        return exact;
    // NOCASE has already folded every letter an ASCII name can hold, so this miss is final and the
    // costlier comparison is skipped.
    if (is_ascii(name))
        return std::optional<std::int64_t>{};
    auto lowered = domain::text::lowercase_each_char(name);
    if (auto* cached = cache_table(cache, table))
        return from_cache(statements, q, *cached, lowered);
    return scan_non_ascii(statements, q, lowered);
}

std::expected<std::int64_t, sqlite::Error> intern_artist(sqlite::StatementCache& statements,
                                                         std::string_view name, NameCache* cache) {
    return intern(statements, NameTable::Artists, name, cache);
}

std::expected<std::int64_t, sqlite::Error> intern_genre(sqlite::StatementCache& statements,
                                                        std::string_view name, NameCache* cache) {
    return intern(statements, NameTable::Genres, name, cache);
}

// Writes only while sort_name is null, so the first value set stays. An unknown id changes no row
// and is not an error.
std::expected<void, sqlite::Error> set_artist_sort_name(sqlite::StatementCache& statements,
                                                        std::string_view sort_name,
                                                        std::int64_t artist_id) {
    return statements.run("UPDATE artists SET sort_name = ?1 WHERE id = ?2 AND sort_name IS NULL",
                          sort_name, artist_id);
}

std::expected<std::optional<std::int64_t>, sqlite::Error> find_name_id(
    sqlite::Connection& connection, NameTable table, std::string_view name, NameCache* cache) {
    // These statements last for this call only. A caller with many names can keep one
    // StatementCache and use the other overload, so that they are reused.
    sqlite::StatementCache statements(connection);
    return find_name_id(statements, table, name, cache);
}

// The NameCache belongs to the caller and keeps its entries between calls, unlike the statements
// made here.
std::expected<std::int64_t, sqlite::Error> intern_artist(sqlite::Connection& connection,
                                                         std::string_view name, NameCache* cache) {
    sqlite::StatementCache statements(connection);
    return intern(statements, NameTable::Artists, name, cache);
}

std::expected<std::int64_t, sqlite::Error> intern_genre(sqlite::Connection& connection,
                                                        std::string_view name, NameCache* cache) {
    sqlite::StatementCache statements(connection);
    return intern(statements, NameTable::Genres, name, cache);
}

std::expected<void, sqlite::Error> set_artist_sort_name(sqlite::Connection& connection,
                                                        std::string_view sort_name,
                                                        std::int64_t artist_id) {
    sqlite::StatementCache statements(connection);
    return set_artist_sort_name(statements, sort_name, artist_id);
}

}  // namespace zuno::store::catalog
