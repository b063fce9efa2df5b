#pragma once
// A benchmark's own copy of the 100,000-track library: copied where it asks, with a read-write
// connection on it for what the benchmark sets up before the store opens, and the store over it.
#include <filesystem>
#include <stdexcept>

#include "lib/sqlite/connection.hpp"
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

}  // namespace zuno::bench
