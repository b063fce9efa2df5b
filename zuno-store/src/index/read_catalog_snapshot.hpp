#pragma once
// Reads the catalogue index from the database in one read transaction.
#include <cstdint>
#include <expected>

#include "index/catalog_snapshot.hpp"
#include "lib/sqlite/connection.hpp"

namespace zuno::store::index {

// `commits` is the writer's commit count taken before the transaction began; the snapshot
// carries it.
std::expected<CatalogSnapshot, sqlite::Error> read_catalog_snapshot(sqlite::Connection& connection,
                                                                    std::uint64_t commits);

}  // namespace zuno::store::index
