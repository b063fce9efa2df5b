#pragma once
// The catalogue index: the answers of the browse screens' lists (albums and artists in every
// order, genres, years, the library's totals, the liked counts, single album and artist cards,
// every level of each root's folder tree)
// read from library.db into memory on a thread of its own, "zuno-catalog-index" (its parts side by
// side on a few more connections, "zuno-index-read", over one committed state). It is tagged
// with the writer's commit count taken before its read transaction began, and a store function
// answers from it only while that count is still the current one: a reader sees the state of a
// whole committed write or of none, never a state the database has not committed. After every
// commit the thread reads the index again (once the writes pause, at least every few seconds
// while they go on); until then the store functions run their statements. A commit its writer
// declares outside the index (`carry_over`: it wrote only tables the index never reads, such as
// the playlists' or the saved playback session's) leaves a current index current. Only the
// store's own writer is counted: a change made through another connection to the file is not
// seen.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace zuno::store {

namespace index {
struct AlbumCards;
struct CatalogSnapshot;
}  // namespace index

struct Store;

// How soon the thread reads the index again after commits.
struct CatalogIndexTiming {
    std::chrono::milliseconds look_for_commits{250};   // how often the commit count is looked at
    std::chrono::milliseconds quiet_before_read{300};  // the pause in the writes it waits for
    std::chrono::milliseconds longest_behind{3'000};   // the longest it waits while writes go on
    std::chrono::milliseconds retry_after_failure{5'000};
};

// What the last read of the index cost.
struct CatalogIndexFigures {
    std::uint64_t builds = 0;  // reads finished since the start
    std::chrono::milliseconds last_build{0};
    std::size_t bytes = 0;  // the memory the index holds now
    // The connections that read parts of the last read beside the thread's own, over its state.
    std::size_t side_connections = 0;
};

class CatalogIndex {
  public:
    // `commits` is the writer's commit counter; nothing runs until `start`.
    CatalogIndex(std::filesystem::path database,
                 std::shared_ptr<std::atomic<std::uint64_t>> commits);
    ~CatalogIndex();
    CatalogIndex(const CatalogIndex&) = delete;
    CatalogIndex& operator=(const CatalogIndex&) = delete;

    // Starts the thread, which reads the index at once; a second call does nothing.
    void start(CatalogIndexTiming timing = {});
    // Ends the thread (an unfinished read is abandoned at its next statement) and drops the
    // index; later calls of `current` answer nothing. Called by `close_store_pools`.
    void stop();

    // The index, when it was read after the last commit; else nothing (and the thread is told).
    std::shared_ptr<const index::CatalogSnapshot> current() const;
    // The album cards of the current index, or, while the index is behind, those a read under
    // way has already read when no commit (other than one carried over) came since that read
    // began; else nothing.
    std::shared_ptr<const index::AlbumCards> current_albums() const;
    // Tests: runs on the reading thread each time a read has handed on its album cards, before
    // it goes on. Set before `start`.
    void on_albums_read(std::function<void()> hook) { albums_read_hook_ = std::move(hook); }

    // Blocks until the index is current or `timeout` passes; true when it is current. For tests
    // and benchmarks, which must know which path answers.
    bool wait_until_current(std::chrono::milliseconds timeout) const;

    CatalogIndexFigures figures() const;

    // The writer's commit count now: read while holding the writer, before committing a
    // transaction that wrote no table the index reads, and handed to `carry_over` after it.
    std::uint64_t commit_count() const { return commits(); }
    // The writer's one commit after `before` wrote no table the index reads: an index current
    // before it stays current, and so does the one a read under way will give. Nothing changes
    // if any other commit landed; an index already behind stays behind until that read ends.
    void carry_over(std::uint64_t before);

  private:
    void run();
    std::uint64_t commits() const { return commits_->load(std::memory_order_acquire); }

    std::filesystem::path database_;
    std::shared_ptr<std::atomic<std::uint64_t>> commits_;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::shared_ptr<const index::CatalogSnapshot> snapshot_;
    // The commit count the snapshot answers for: the one its read began at, or a later one
    // carried over.
    std::uint64_t current_through_ = 0;
    // While a read is under way, the count it will answer for: the one it began at, or a later
    // one carried over meanwhile; else kNotReading.
    static constexpr std::uint64_t kNotReading = ~std::uint64_t{0};
    std::uint64_t reading_through_ = kNotReading;
    // The album cards of the read under way, once read: current while `reading_through_` is.
    std::shared_ptr<const index::AlbumCards> albums_ahead_;
    std::function<void()> albums_read_hook_;
    CatalogIndexFigures figures_;
    CatalogIndexTiming timing_;
    bool started_ = false;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

// Starts the store's catalogue index (see `CatalogIndex::start`).
void start_catalog_index(const Store& store, CatalogIndexTiming timing = {});

}  // namespace zuno::store
