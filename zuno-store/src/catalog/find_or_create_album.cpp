/*
 * Resolves an album title, artist and folder to a row id, creating the row when none matches. The
 * look-up has two stages: an SQL comparison that folds ASCII case, then, for titles with non-ASCII
 * characters, a scan that lowercases stored titles in C++. A match may gain a year it lacked;
 * without a match a row is inserted and its new id returned. The connection overload gives the
 * call a statement cache of its own.
 */
#include <algorithm>

#include "catalog/albums.hpp"
#include "lib/sqlite/rows.hpp"
#include "zuno/domain/text/char_lowercase.hpp"
#include "zuno/domain/text/unicode.hpp"

namespace zuno::store::catalog {
namespace {

struct Found {
    std::int64_t id;
    std::optional<std::int64_t> year;
};

// The cast matters where char is signed: a UTF-8 byte such as 0xC3 would otherwise compare as a
// negative number.
bool has_non_ascii(const std::string& text) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) > 0x7F; });
}

}  // namespace

std::expected<std::int64_t, sqlite::Error> find_or_create_album(
    sqlite::StatementCache& statements, const std::string& title, std::int64_t album_artist_id,
    std::optional<std::int32_t> year, const std::optional<std::string>& folder, NameCache*) {
    // NOCASE folds only A to Z, so "ÉTÉ" does not match "été" here. A null folder and an empty one
    // count as the same, and the lowest id wins among several matches.
    auto exact = sqlite::optional_row(
        statements,
        "SELECT id, year FROM albums WHERE title = ?1 COLLATE NOCASE AND album_artist_id = ?2 "
        "AND COALESCE(folder, '') = COALESCE(?3, '') ORDER BY id LIMIT 1",
        sqlite::columns<std::int64_t, std::optional<std::int64_t>>(), title, album_artist_id,
        folder);
    if (!exact)
        return std::unexpected(exact.error());
    std::optional<Found> found;
    if (*exact)
        found = Found{std::get<0>(**exact), std::get<1>(**exact)};
    // SQLite's length() counts characters in text but bytes in a blob, so the two differ for
    // titles that hold multi-byte characters.
    if (!found && has_non_ascii(title)) {
        // The first stored non-ASCII title that lowercases to the same text.
        auto candidates = sqlite::collect_rows(
            statements,
            "SELECT id, title, year FROM albums WHERE album_artist_id = ?1 AND length(title) <> "
            "length(CAST(title AS "
            "BLOB)) AND COALESCE(folder, '') = COALESCE(?2, '') ORDER BY id",
            sqlite::columns<std::int64_t, std::string, std::optional<std::int64_t>>(),
            album_artist_id, folder);
        if (!candidates)
            return std::unexpected(candidates.error());
        const auto lowered = domain::text::lowercase_each_char(title);
        for (const auto& [id, stored, stored_year] : *candidates) {
            if (domain::text::lowercase_each_char(stored) == lowered) {
                found = Found{id, stored_year};
                break;
            }
        }
    }
    if (found) {
        // A year already stored is kept. OR IGNORE turns a constraint conflict into no change, and
        // the id is still returned.
        if (!found->year && year) {
            auto updated = statements.run("UPDATE OR IGNORE albums SET year = ?1 WHERE id = ?2",
                                          std::int64_t{*year}, found->id);
            if (!updated)
                return std::unexpected(updated.error());
        }
        return found->id;
    }
    std::optional<std::int64_t> year64;
    if (year)
        year64 = *year;
    return sqlite::one_value<std::int64_t>(
        statements,
        "INSERT INTO albums (title, album_artist_id, year, folder) VALUES (?1, ?2, ?3, ?4) "
        "RETURNING id",
        "the insert returned no id", title, album_artist_id, year64, folder);
}

std::expected<std::int64_t, sqlite::Error> find_or_create_album(
    sqlite::Connection& connection, const std::string& title, std::int64_t album_artist_id,
    std::optional<std::int32_t> year, const std::optional<std::string>& folder, NameCache* cache) {
    sqlite::StatementCache statements(connection);
    return find_or_create_album(statements, title, album_artist_id, year, folder, cache);
}

}  // namespace zuno::store::catalog
