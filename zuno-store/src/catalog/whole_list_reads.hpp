#pragma once
// The reads of the catalogue lists that take no argument, on a given connection: the store
// functions run them on a reader, the catalogue index inside its own read transaction.
#include <expected>
#include <vector>

#include "lib/sqlite/connection.hpp"
#include "zuno/domain/favorites.hpp"
#include "zuno/store/genres_list.hpp"
#include "zuno/store/home_store.hpp"
#include "zuno/store/library_roots.hpp"
#include "zuno/store/years_list.hpp"

namespace zuno::store::catalog {

std::expected<std::vector<GenreRow>, sqlite::Error> read_genres(sqlite::Connection& connection);
std::expected<std::vector<YearRow>, sqlite::Error> read_years(sqlite::Connection& connection);
std::expected<LibraryTotals, sqlite::Error> read_library_totals(sqlite::Connection& connection);
std::expected<domain::FavoriteCountsDto, sqlite::Error> read_favorite_counts(
    sqlite::Connection& connection);
std::expected<std::vector<RootRow>, sqlite::Error> read_library_roots(
    sqlite::Connection& connection);

}  // namespace zuno::store::catalog
