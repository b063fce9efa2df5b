// The Years screen's rows: one per release year of the present tracks.
#include "zuno/core/catalog/catalog_lists.hpp"
#include "zuno/store/years_list.hpp"

namespace zuno::core::catalog {

std::expected<std::vector<domain::YearRowDto>, domain::AppError> year_rows(
    const CatalogStore& catalog) {
    auto rows = store::list_years(catalog.store);
    if (!rows) {
        return std::unexpected(store::store_error_to_app_error(std::move(rows.error())));
    }
    std::vector<domain::YearRowDto> years;
    years.reserve(rows->size());
    for (const auto& row : *rows) {
        years.push_back({row.year, row.track_count, row.album_count, row.duration_ms});
    }
    return years;
}

}  // namespace zuno::core::catalog
