/*
 * Reads a cover's light and dark accent by its hash and answers with both or with nothing, keeping
 * a failed read apart from an empty answer.
 */
#include "zuno/store/cover_accent.hpp"

#include "lib/sqlite/rows.hpp"
#include "ops/operation.hpp"

namespace zuno::store {

std::expected<std::optional<domain::CoverAccentDto>, StoreError> find_cover_accent(
    const Store& store, std::string_view hash) {
    using Accents = std::tuple<std::optional<std::string>, std::optional<std::string>>;
    auto row = ops::read(
        store, "DB_COVER_ACCENT_FAILED",
        [&](sqlite::Connection& connection)
            -> std::expected<std::optional<Accents>, sqlite::Error> {
            return sqlite::optional_row(
                connection, "SELECT accent, accent_dark FROM covers WHERE hash = ?1",
                sqlite::columns<std::optional<std::string>, std::optional<std::string>>(), hash);
        });
    if (!row)
        return std::unexpected(std::move(row.error()));
    // An unknown hash gives the same empty answer as a cover lacking an accent, so callers cannot
    // tell the two apart.
    if (!*row)
        return std::optional<domain::CoverAccentDto>{};
    // These are references into `row`, which outlives them; the result takes copies of both texts.
    auto& [light, dark] = **row;
    // One variant is never answered without the other.
    if (!light || !dark)
        return std::optional<domain::CoverAccentDto>{};
    return std::optional<domain::CoverAccentDto>(domain::CoverAccentDto{*light, *dark});
}

}  // namespace zuno::store
