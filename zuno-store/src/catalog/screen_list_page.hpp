#pragma once
// One page of a catalogue screen's list (artists, albums) and the total of what matches, read on
// one reader connection. The limit is clamped to 1..500 and a negative offset taken as 0; the
// query's text becomes a LIKE contains pattern; the same six values (?1 pattern, ?2 limit,
// ?3 offset, ?4 genre, ?5 and ?6 years) are bound to the page statement and to the count
// statement. A failure of either statement fails the whole read (no partial page).
#include <algorithm>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "lib/sqlite/rows.hpp"
#include "ops/operation.hpp"
#include "zuno/store/folder_paths.hpp"
#include "zuno/store/screen_list.hpp"

namespace zuno::store::catalog {

// `collect_rows` reads every row of the bound page statement.
template <class Row, class Sort, Sort kDefaultSort, class CollectRows>
std::expected<ScreenListPage<Row>, StoreError> read_screen_list_page(
    const Store& store, std::string_view failure_code,
    const ScreenListQuery<Sort, kDefaultSort>& query, const std::string& page_sql,
    const std::string& count_sql, std::string_view missing_count, CollectRows collect_rows) {
    using Page = ScreenListPage<Row>;
    const std::int64_t limit = std::clamp<std::int64_t>(query.limit, 1, 500);
    const std::int64_t offset = std::max<std::int64_t>(query.offset, 0);
    const auto pattern = like_contains_pattern(
        query.text ? std::optional<std::string_view>(*query.text) : std::nullopt);
    const std::optional<std::int64_t> year_min =
        query.year_min ? std::optional<std::int64_t>(*query.year_min) : std::nullopt;
    const std::optional<std::int64_t> year_max =
        query.year_max ? std::optional<std::int64_t>(*query.year_max) : std::nullopt;
    return ops::read(store, failure_code,
                     [&](sqlite::Connection& connection) -> std::expected<Page, sqlite::Error> {
                         Page page;
                         auto rows =
                             sqlite::with_statement(connection, page_sql, collect_rows, pattern,
                                                    limit, offset, query.genre, year_min, year_max);
                         if (!rows)
                             return std::unexpected(rows.error());
                         page.rows = std::move(*rows);
                         auto total = sqlite::one_value<std::int64_t>(
                             connection, count_sql, missing_count, pattern, limit, offset,
                             query.genre, year_min, year_max);
                         if (!total)
                             return std::unexpected(total.error());
                         page.total = *total;
                         return page;
                     });
}

}  // namespace zuno::store::catalog
