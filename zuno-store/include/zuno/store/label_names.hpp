#pragma once
// Whether a label name is already used by another label.
#include <cstdint>
#include <expected>
#include <optional>
#include <string_view>

#include "zuno/store/store.hpp"

namespace zuno::store {

// True when a label other than `exclude` has `name`, compared without regard to ASCII letter
// case (the column's NOCASE collation). Reads through the read pool; blocking. A failure is
// `Failed` with DB_LABELS_WRITE_FAILED.
std::expected<bool, StoreError> label_name_exists(const Store& store, std::string_view name,
                                                  std::optional<std::int64_t> exclude);

}  // namespace zuno::store
