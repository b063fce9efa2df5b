#pragma once
// A benchmark's own copy of the 100,000-track library: copied where it asks, with a read-write
// connection on it for what the benchmark sets up before the store opens, and the store over it
// (with its catalogue index read, for the benchmarks that time the index's answers).
#include <chrono>
#include <filesystem>
#include <stdexcept>

#include "lib/sqlite/connection.hpp"
#include "zuno/store/catalog_index.hpp"
#include "zuno/store/store.hpp"
#include "zuno/testing/track_library_builder.hpp"

namespace zuno::bench {

// Copies the library to `path` and opens the copy for writing; throws with SQLite's text.
inline store::sqlite::Connection copy_track_library(const std::filesystem::path& path) {
    std::filesystem::copy_file(zuno::testing::track_library_path(), path);
    auto db = store::sqlite::Connection::open(path.string(), store::sqlite::OpenMode::ReadWrite);
    if (!db)
        throw std::runtime_error(db.error().text());
    return std::move(*db);
}

// The store over the library at `path`; throws with the store's error.
inline store::Store open_bench_store(const std::filesystem::path& path) {
    auto opened = store::open_store(path);
    if (!opened)
        throw std::runtime_error(opened.error().debug());
    return opened->store;
}

// The same, with its catalogue index started and read; throws when it is not read in time.
inline store::Store open_indexed_bench_store(const std::filesystem::path& path) {
    auto store = open_bench_store(path);
    store::start_catalog_index(store);
    if (!store.index->wait_until_current(std::chrono::minutes(3)))
        throw std::runtime_error("the catalogue index was not read");
    return store;
}

}  // namespace zuno::bench
