#include "zuno/store/catalog_index.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "index/catalog_snapshot.hpp"
#include "index/index_connection.hpp"
#include "index/read_catalog_snapshot.hpp"
#include "lib/sqlite/connection.hpp"
#include "zuno/domain/log.hpp"
#include "zuno/domain/thread_name.hpp"
#include "zuno/store/store.hpp"

namespace zuno::store {
namespace {

constexpr std::string_view kIndexLogTarget = "zuno_store::index";

// The connections that read parts of the index beside the thread's own, over its state: with
// the longest part (the search tokens) on one of them the read takes about that part's time.
constexpr std::size_t kSideConnections = 3;

}  // namespace

CatalogIndex::CatalogIndex(std::filesystem::path database,
                           std::shared_ptr<std::atomic<std::uint64_t>> commits)
    : database_(std::move(database)), commits_(std::move(commits)) {}

CatalogIndex::~CatalogIndex() {
    stop();
}

void CatalogIndex::start(CatalogIndexTiming timing) {
    std::lock_guard lock(mutex_);
    if (started_ || stopping_.load())
        return;
    started_ = true;
    timing_ = timing;
    thread_ = std::thread([this] { run(); });
}

void CatalogIndex::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_.store(true);
        snapshot_.reset();
        albums_ahead_.reset();
    }
    changed_.notify_all();
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id())
        thread_.join();
}

std::shared_ptr<const index::CatalogSnapshot> CatalogIndex::current() const {
    std::shared_ptr<const index::CatalogSnapshot> snapshot;
    std::uint64_t through = 0;
    {
        std::lock_guard lock(mutex_);
        snapshot = snapshot_;
        through = current_through_;
    }
    if (snapshot && through == commits())
        return snapshot;
    if (snapshot)
        changed_.notify_all();
    return nullptr;
}

std::shared_ptr<const index::AlbumCards> CatalogIndex::current_albums() const {
    std::shared_ptr<const index::CatalogSnapshot> snapshot;
    std::shared_ptr<const index::AlbumCards> ahead;
    {
        std::lock_guard lock(mutex_);
        const auto now = commits();
        if (snapshot_ && current_through_ == now)
            return std::shared_ptr<const index::AlbumCards>(snapshot_, &snapshot_->albums);
        if (albums_ahead_ && reading_through_ == now)
            return albums_ahead_;
        snapshot = snapshot_;
    }
    if (snapshot)
        changed_.notify_all();
    return nullptr;
}

bool CatalogIndex::wait_until_current(std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] {
        return stopping_.load() || (snapshot_ && current_through_ == commits());
    }) && !stopping_.load();
}

void CatalogIndex::carry_over(std::uint64_t before) {
    std::lock_guard lock(mutex_);
    if (commits() != before + 1)
        return;
    if (snapshot_ && current_through_ == before)
        current_through_ = before + 1;
    // The read under way describes the state at its count, and so the state after this commit.
    if (reading_through_ == before)
        reading_through_ = before + 1;
}

CatalogIndexFigures CatalogIndex::figures() const {
    std::lock_guard lock(mutex_);
    return figures_;
}

void CatalogIndex::run() {
    domain::set_current_thread_name("zuno-catalog-index");
    std::optional<sqlite::Connection> connection;
    std::vector<sqlite::Connection> beside;
    // An unfinished read ends at its next step once the index stops.
    const auto abandon = [](void* context) -> int {
        return static_cast<std::atomic<bool>*>(context)->load() ? 1 : 0;
    };
    std::unique_lock lock(mutex_);
    bool first = true;
    while (!stopping_.load()) {
        if (!first) {
            // Waits for a commit the index has not read (the writer only counts, so the count is
            // looked at a few times a second), then for the writes to pause: a read starts once
            // they have paused, or at the latest some seconds after the first commit it has not
            // read, so that a long run of writes (a scan) still reaches the screens.
            while (!changed_.wait_for(lock, timing_.look_for_commits, [&] {
                return stopping_.load() || !snapshot_ || current_through_ != commits();
            })) {
            }
            const auto behind_since = std::chrono::steady_clock::now();
            for (;;) {
                const auto seen = commits();
                if (changed_.wait_for(lock, timing_.quiet_before_read,
                                      [&] { return stopping_.load(); }))
                    break;
                if (commits() == seen ||
                    std::chrono::steady_clock::now() - behind_since >= timing_.longest_behind)
                    break;
            }
            if (stopping_.load())
                break;
            // Carried over meanwhile: those commits wrote nothing the index reads.
            if (snapshot_ && current_through_ == commits())
                continue;
        }
        first = false;
        // Taken while holding the lock, so that a commit carried over from here on is counted
        // for this read.
        const std::uint64_t at = commits();
        reading_through_ = at;
        lock.unlock();
        const auto started = std::chrono::steady_clock::now();
        std::expected<index::CatalogSnapshot, sqlite::Error> read =
            std::unexpected(sqlite::Error{SQLITE_ERROR, SQLITE_ERROR, "no connection"});
        if (!connection) {
            auto opened = index::open_index_connection(database_);
            if (opened) {
                connection.emplace(std::move(*opened));
                sqlite3_progress_handler(connection->handle(), 1000, abandon, &stopping_);
            } else {
                read = std::unexpected(opened.error());
            }
            // Without them the thread's own connection reads every part.
            while (connection && beside.size() < kSideConnections) {
                auto other = index::open_index_connection(database_);
                if (!other) {
                    domain::log::debug(kIndexLogTarget,
                                       "Catalogue index reads on fewer connections",
                                       {{"error", other.error().text()}});
                    break;
                }
                sqlite3_progress_handler(other->handle(), 1000, abandon, &stopping_);
                beside.push_back(std::move(*other));
            }
        }
        // The album cards are answered from as soon as they are read, while the rest is read.
        const auto albums_read = [this](const index::AlbumCards& cards) {
            auto ahead = std::make_shared<const index::AlbumCards>(cards);
            {
                std::lock_guard hand_on(mutex_);
                // A stopped index answers nothing, whatever its unfinished read still hands on.
                if (!stopping_.load())
                    albums_ahead_ = std::move(ahead);
            }
            if (albums_read_hook_)
                albums_read_hook_();
        };
        index::CatalogReadReport report;
        if (connection)
            read = index::read_catalog_snapshot(*connection, beside, at, &report, {}, albums_read);
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - started);
        lock.lock();
        const std::uint64_t read_through = std::exchange(reading_through_, kNotReading);
        albums_ahead_.reset();
        if (stopping_.load())
            break;
        if (!read) {
            domain::log::warn(kIndexLogTarget, "Catalogue index could not be read",
                              {{"error", read.error().text()}});
            // Stays unused until a later read works; the store functions answer meanwhile.
            snapshot_.reset();
            changed_.wait_for(lock, timing_.retry_after_failure, [&] { return stopping_.load(); });
            continue;
        }
        auto made = std::make_shared<const index::CatalogSnapshot>(std::move(*read));
        figures_.builds += 1;
        figures_.last_build = took;
        figures_.bytes = made->bytes();
        figures_.side_connections = report.side_connections;
        const std::vector<domain::log::Field> fields = {
            {"ms", static_cast<std::int64_t>(took.count())},
            {"bytes", static_cast<std::uint64_t>(figures_.bytes)},
            {"commits", static_cast<std::uint64_t>(at)},
            {"side_connections", static_cast<std::uint64_t>(report.side_connections)}};
        if (figures_.builds == 1)
            domain::log::info(kIndexLogTarget, "Catalogue index ready", fields);
        else
            domain::log::debug(kIndexLogTarget, "Catalogue index read again after commits", fields);
        // Commits carried over while this read ran (each of them wrote nothing the index reads)
        // leave the new state current through them too: going back to the count the read began
        // at would throw that away, so the next calls would fall back to their statements and
        // the index be read once more.
        current_through_ = std::max(current_through_, read_through);
        snapshot_ = std::move(made);
        changed_.notify_all();
    }
    lock.unlock();
    beside.clear();
    connection.reset();
}

void start_catalog_index(const Store& store, CatalogIndexTiming timing) {
    if (store.index)
        store.index->start(timing);
}

}  // namespace zuno::store
