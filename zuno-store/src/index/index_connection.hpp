#pragma once
// The index thread's own read-only connection: mapped and with a large page cache, since one read
// walks most of the database; refused unless the file is in write-ahead-log mode, where alone
// the commit count moves.
#include <expected>
#include <filesystem>

#include "lib/sqlite/connection.hpp"

namespace zuno::store::index {

std::expected<sqlite::Connection, sqlite::Error> open_index_connection(
    const std::filesystem::path& database);

}  // namespace zuno::store::index
