#pragma once
// The stored accent colours of one cover.
#include <expected>
#include <optional>
#include <string_view>

#include "zuno/domain/track_details.hpp"
#include "zuno/store/store.hpp"

namespace zuno::store {

// Both colours of the cover stored under `hash` (the whole name, ".jpg" included), or nothing
// when no cover has it or either colour is not computed. Blocking; a failing read is
// "DB_COVER_ACCENT_FAILED".
std::expected<std::optional<domain::CoverAccentDto>, StoreError> find_cover_accent(
    const Store& store, std::string_view hash);

}  // namespace zuno::store
