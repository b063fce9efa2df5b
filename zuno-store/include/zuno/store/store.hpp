#pragma once
// The opened library database: one write pool and one read pool, made once by `open_store` and
// closed once by `close_store_pools`. Store operations are blocking calls.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "zuno/store/pool.hpp"
#include "zuno/store/store_error.hpp"

namespace zuno::store {

class CatalogIndex;
namespace lyrics_index {
class LyricsRankCache;
}

struct Store {
    std::shared_ptr<WriterPool> writer;  // the one connection every change goes through
    std::shared_ptr<ReaderPool> reader;  // four read-only connections for queries
    // The catalogue's answers kept in memory beside the database; idle until started
    // (`start_catalog_index`), and then used only while nothing was committed since it was read.
    std::shared_ptr<CatalogIndex> index;
    // Read-only connections for a read that spreads its parts over several at once (the health
    // report), apart from `reader` so that its other users keep theirs; empty: such a read uses
    // one connection.
    std::shared_ptr<ReaderPool> side_reader;
    // What the lyrics search ranks from, kept between searches while the lyrics index stays as
    // it was; empty: every search ranks through the index.
    std::shared_ptr<lyrics_index::LyricsRankCache> lyrics_ranks;
};

struct OpenReport {
    std::filesystem::path path;
    std::optional<std::int64_t> from_version;          // present when the database was behind
    std::optional<std::filesystem::path> moved_aside;  // where an old database was moved to
    std::optional<std::filesystem::path> backup;       // the copy written by this start
};

struct OpenedStore {
    Store store;
    OpenReport report;
};

// Points where tests may stop the process to prove that an interruption loses nothing.
struct OpenHooks {
    // Called repeatedly while the copy before migrating is being written.
    std::function<void()> during_copy;
    // Called after a migration's script and record have been written, before its commit.
    std::function<void(std::int64_t version)> before_migration_commit;
    // Set on every connection the two pools open (see `StatementObserver`).
    StatementObserver statement_observer;
    // Set on every connection the two pools open (see `StatementFault`).
    StatementFault statement_fault;
};

struct OpenOptions {
    PoolLimits limits;
    OpenHooks hooks;
};

// Opens (creating, moving aside or copying first as needed) and migrates the database at `path`.
std::expected<OpenedStore, StoreError> open_store(const std::filesystem::path& path,
                                                  const OpenOptions& options = {});

// Stops the catalogue index, closes the read pools and waits, then the write pool and waits.
void close_store_pools(const Store& store);

}  // namespace zuno::store
