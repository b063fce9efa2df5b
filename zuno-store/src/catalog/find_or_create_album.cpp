#include <algorithm>

#include "catalog/albums.hpp"
#include "zuno/domain/text/char_lowercase.hpp"
#include "zuno/domain/text/unicode.hpp"

namespace zuno::store::catalog {
namespace {

struct Found {
    std::int64_t id;
    std::optional<std::int64_t> year;
};

bool has_non_ascii(const std::string& text) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) > 0x7F; });
}

}  // namespace

std::expected<std::int64_t, sqlite::Error> find_or_create_album(
    sqlite::StatementCache& statements, const std::string& title, std::int64_t album_artist_id,
    std::optional<std::int32_t> year, const std::optional<std::string>& folder, NameCache*) {
    std::optional<Found> found;
    {
        auto query = statements.query(
            "SELECT id, year FROM albums WHERE title = ?1 COLLATE NOCASE AND album_artist_id = ?2 "
            "AND COALESCE(folder, '') = COALESCE(?3, '') ORDER BY id LIMIT 1",
            title, album_artist_id, folder);
        if (!query)
            return std::unexpected(query.error());
        auto* statement = *query;
        const sqlite::ResetOnExit reset(*statement);
        auto row = statement->step();
        if (!row)
            return std::unexpected(row.error());
        if (*row) {
            auto id = statement->int64_at(0);
            auto stored_year = statement->optional_int64_at(1);
            if (!id)
                return std::unexpected(id.error());
            if (!stored_year)
                return std::unexpected(stored_year.error());
            found = Found{*id, *stored_year};
        }
    }
    if (!found && has_non_ascii(title)) {
        auto lowered = domain::text::lowercase_each_char(title);
        auto query = statements.query(
            "SELECT id, title, year FROM albums WHERE album_artist_id = ?1 AND length(title) <> "
            "length(CAST(title AS "
            "BLOB)) AND COALESCE(folder, '') = COALESCE(?2, '') ORDER BY id",
            album_artist_id, folder);
        if (!query)
            return std::unexpected(query.error());
        auto* statement = *query;
        const sqlite::ResetOnExit reset(*statement);
        while (true) {
            auto row = statement->step();
            if (!row)
                return std::unexpected(row.error());
            if (!*row)
                break;
            auto stored = statement->text_at(1);
            if (!stored)
                return std::unexpected(stored.error());
            if (domain::text::lowercase_each_char(*stored) != lowered)
                continue;
            auto id = statement->int64_at(0);
            auto stored_year = statement->optional_int64_at(2);
            if (!id)
                return std::unexpected(id.error());
            if (!stored_year)
                return std::unexpected(stored_year.error());
            found = Found{*id, *stored_year};
            break;
        }
    }
    if (found) {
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
    return statements.first_row(
        "INSERT INTO albums (title, album_artist_id, year, folder) VALUES (?1, ?2, ?3, ?4) "
        "RETURNING id",
        "the insert returned no id", [](const sqlite::Statement& s) { return s.int64_at(0); },
        title, album_artist_id, year64, folder);
}

std::expected<std::int64_t, sqlite::Error> find_or_create_album(
    sqlite::Connection& connection, const std::string& title, std::int64_t album_artist_id,
    std::optional<std::int32_t> year, const std::optional<std::string>& folder, NameCache* cache) {
    sqlite::StatementCache statements(connection);
    return find_or_create_album(statements, title, album_artist_id, year, folder, cache);
}

}  // namespace zuno::store::catalog
