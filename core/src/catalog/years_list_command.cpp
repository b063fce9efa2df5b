// years_list: the Years screen's whole list, one row per release year of the present tracks.
#include "zuno/core/catalog/catalog_commands.hpp"
#include "zuno/core/catalog/catalog_lists.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/store/years_list.hpp"

namespace zuno::core::catalog {

// Converts the store's rows one for one and in their order; an empty catalogue list gives an empty
// vector, not an error.
std::expected<std::vector<domain::YearRowDto>, domain::AppError> year_rows(
    const CatalogStore& catalog) {
    auto rows = store::list_years(catalog.store);
    if (!rows) {
        return std::unexpected(store::store_error_to_app_error(std::move(rows.error())));
    }
    std::vector<domain::YearRowDto> years;
    years.reserve(rows->size());
    for (const auto& row : *rows) {
        // The values are matched by position, so their order must follow the fields of YearRowDto.
        years.push_back({row.year, row.track_count, row.album_count, row.duration_ms});
    }
    return years;
}

// A missing state or a failed read ends the command with that error. The catalog pointer is
// dereferenced untested, so it must be set in the state beforehand.
ipc::CommandResult years_list(ipc::CommandCall& call) {
    auto state = call.state<ipc::AppState>();
    if (!state) {
        return std::unexpected(std::move(state.error()));
    }
    auto years = year_rows(*(*state)->catalog);
    if (!years) {
        return std::unexpected(std::move(years.error()));
    }
    return ipc::JsonReply{domain::wire::write_json(*years)};
}

}  // namespace zuno::core::catalog
