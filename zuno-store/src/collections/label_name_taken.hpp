#pragma once
// Whether a label name is in use, asked on the connection of the caller's write transaction so
// that the answer holds until that transaction commits.
#include <cstdint>
#include <expected>
#include <optional>
#include <string_view>

#include "lib/sqlite/connection.hpp"

namespace zuno::store {

// True when a label other than `exclude` has `name`, compared under the column's NOCASE
// collation (ASCII letters only). The caller's operation gives a failure its code
// (DB_LABELS_WRITE_FAILED for the label writes).
std::expected<bool, sqlite::Error> label_name_taken(sqlite::Connection& connection,
                                                    std::string_view name,
                                                    std::optional<std::int64_t> exclude);

}  // namespace zuno::store
