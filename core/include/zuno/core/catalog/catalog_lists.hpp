#pragma once
// The whole-library lists of the Years and Genres screens, as their commands answer them. They
// block on the reader pool: callers run them on the blocking pool.
#include <expected>
#include <vector>

#include "zuno/core/catalog/catalog_store.hpp"
#include "zuno/domain/app_error.hpp"
#include "zuno/domain/genre_year_rows.hpp"

namespace zuno::core::catalog {

// Newest year first; a failure is `DB_LIST_YEARS_FAILED` (high).
std::expected<std::vector<domain::YearRowDto>, domain::AppError> year_rows(
    const CatalogStore& catalog);

// By name, ASCII case ignored; a failure is `DB_LIST_GENRES_FAILED` (high).
std::expected<std::vector<domain::GenreRowDto>, domain::AppError> genre_rows(
    const CatalogStore& catalog);

}  // namespace zuno::core::catalog
