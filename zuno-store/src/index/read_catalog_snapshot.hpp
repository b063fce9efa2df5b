#pragma once
// Reads the catalogue index from the database: in one read transaction on one connection, or
// its parts side by side on several connections over one and the same committed state.
#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "index/catalog_snapshot.hpp"
#include "lib/sqlite/connection.hpp"

namespace zuno::store::index {

// The time of each part of one read, by name, for the benchmark.
using CatalogReadParts = std::vector<std::pair<std::string_view, std::chrono::nanoseconds>>;

// What one read did, for the benchmark and the tests.
struct CatalogReadReport {
    CatalogReadParts parts;  // the time of each part, longest-first as they are handed out
    // From the search part's start to the end of the build it started on threads of its own.
    std::chrono::nanoseconds search_build{};
    // The other connections that opened the first one's state and read parts on it; 0 when the
    // first read everything.
    std::size_t side_connections = 0;
};

// `commits` is the writer's commit count taken before the transaction began; the snapshot
// carries it. `parts`, when given, gets the time of each part.
std::expected<CatalogSnapshot, sqlite::Error> read_catalog_snapshot(
    sqlite::Connection& connection, std::uint64_t commits, CatalogReadParts* parts = nullptr);

// The same read, its parts side by side: `first` begins a read transaction and takes its state
// in the write-ahead log, each of `others` (read-only connections on the same file, not in a
// transaction) opens that state on a thread of its own, and all of them take the parts, longest
// first, until none is left. `first` stays in its read until every other is done, so the state
// cannot leave the log meanwhile. When the state cannot be taken or opened, or a part fails on
// another connection, the parts left are read on `first`: the answer is always the one-connection
// read's. `before_others_open`, when given, runs after the state is taken and before any other
// connection opens it (tests). `albums_read`, when given, gets the album cards as soon as their
// part is read (they are read second, right after the search part starts), on the thread that
// read them, while the other parts go on.
std::expected<CatalogSnapshot, sqlite::Error> read_catalog_snapshot(
    sqlite::Connection& first, std::span<sqlite::Connection> others, std::uint64_t commits,
    CatalogReadReport* report = nullptr, const std::function<void()>& before_others_open = {},
    const std::function<void(const AlbumCards&)>& albums_read = {});

}  // namespace zuno::store::index
