#pragma once
// The Years screen's list: one row per release year of the present tracks, newest first.
#include <cstdint>
#include <expected>
#include <vector>

#include "zuno/store/store.hpp"

namespace zuno::store {

struct YearRow {
    std::int32_t year = 0;
    std::int32_t track_count = 0;  // present tracks with that year
    std::int32_t album_count = 0;  // distinct albums among them; tracks without album add none
    std::int64_t duration_ms = 0;  // their summed durations
    bool operator==(const YearRow&) const = default;
};

// Years 1 and above that have a present track (not missing, root online). Reads on the reader
// pool; a failing statement or row, a count beyond 32 bits included, fails with
// "DB_LIST_YEARS_FAILED" and no rows.
std::expected<std::vector<YearRow>, StoreError> list_years(const Store& store);

}  // namespace zuno::store
