#pragma once
// Reads the catalogue index from the database in one read transaction.
#include <chrono>
#include <cstdint>
#include <expected>
#include <string_view>
#include <utility>
#include <vector>

#include "index/catalog_snapshot.hpp"
#include "lib/sqlite/connection.hpp"

namespace zuno::store::index {

// The time of each part of one read, by name, for the benchmark.
using CatalogReadParts = std::vector<std::pair<std::string_view, std::chrono::nanoseconds>>;

// `commits` is the writer's commit count taken before the transaction began; the snapshot
// carries it. `parts`, when given, gets the time of each part.
std::expected<CatalogSnapshot, sqlite::Error> read_catalog_snapshot(
    sqlite::Connection& connection, std::uint64_t commits, CatalogReadParts* parts = nullptr);

}  // namespace zuno::store::index
