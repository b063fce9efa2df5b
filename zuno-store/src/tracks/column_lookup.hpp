#pragma once
// Finding the columns of a row by name, once per statement, and the strict reads the row
// decoders share.
#include <expected>
#include <optional>
#include <string_view>

#include "lib/sqlite/statement.hpp"

namespace zuno::store::tracks {

// The position of the column called `name`; a missing column is a decode error naming it.
std::expected<int, sqlite::Error> column_index(const sqlite::Statement& statement,
                                               std::string_view name);

// A boolean column: true when the stored integer is not 0.
std::expected<bool, sqlite::Error> bool_at(const sqlite::Statement& statement, int column);

}  // namespace zuno::store::tracks
