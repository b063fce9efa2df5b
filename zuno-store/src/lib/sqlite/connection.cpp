#include "lib/sqlite/connection.hpp"

#include <utility>

#include <sqlite3.h>

#include "lib/sqlite/wal_write_combining.hpp"

namespace zuno::store::sqlite {
namespace {

// From this many frames in the log a commit checkpoints, as SQLite's automatic checkpoint does;
// a commit that itself wrote this many leaves it to the connection's checkpoint thread.
constexpr int kCheckpointFrames = 1000;

}  // namespace

std::expected<Connection, Error> Connection::open(const std::string& path, OpenMode mode) {
    int flags = SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
    switch (mode) {
        case OpenMode::ReadWrite:
            flags |= SQLITE_OPEN_READWRITE;
            break;
        case OpenMode::ReadWriteCreate:
            flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
            break;
        case OpenMode::ReadOnly:
            flags |= SQLITE_OPEN_READONLY;
            break;
    }
    sqlite3* db = nullptr;
    // Through the layer that writes the log's frames in long writes.
    int rc = sqlite3_open_v2(path.c_str(), &db, flags, wal_write_combining_vfs());
    if (rc != SQLITE_OK) {
        Error error{rc & 0xff, rc, db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc)};
        sqlite3_close_v2(db);
        return std::unexpected(std::move(error));
    }
    return Connection(db);
}

Connection::~Connection() {
    close();
}

void Connection::close() {
    kept_.clear();  // finalised before the connection closes
    // The checkpoint thread's connection closes first, so that this one, when it is the last,
    // copies what is left of the log and removes it.
    if (commits_ && commits_->checkpointer)
        commits_->checkpointer->stop();
    if (db_ != nullptr)
        sqlite3_close_v2(std::exchange(db_, nullptr));
    tracing_.reset();
    commits_.reset();
}

// The statements keep the handle, which does not change when the connection moves; the
// callbacks' context is owned by `tracing_`, which moves with it.
Connection::Connection(Connection&& other) noexcept
    : db_(std::exchange(other.db_, nullptr))
    , kept_(std::move(other.kept_))
    , remembered_(std::move(other.remembered_))
    , tracing_(std::move(other.tracing_))
    , commits_(std::move(other.commits_)) {}

Connection& Connection::operator=(Connection&& other) noexcept {
    if (this != &other) {
        close();
        db_ = std::exchange(other.db_, nullptr);
        kept_ = std::move(other.kept_);
        remembered_ = std::move(other.remembered_);
        tracing_ = std::move(other.tracing_);
        commits_ = std::move(other.commits_);
    }
    return *this;
}

std::expected<Statement*, Error> Connection::kept_statement(std::string_view sql) {
    if (auto found = kept_.find(sql); found != kept_.end()) {
        found->second.reset();
        return &found->second;
    }
    auto prepared = prepare(sql);
    if (!prepared)
        return std::unexpected(prepared.error());
    auto [it, inserted] = kept_.emplace(std::string(sql), std::move(*prepared));
    return &it->second;
}

std::optional<std::int64_t> Connection::remembered(std::string_view key,
                                                   std::int64_t data_version) const {
    if (auto found = remembered_.find(key);
        found != remembered_.end() && found->second.data_version == data_version)
        return found->second.value;
    return std::nullopt;
}

void Connection::remember(std::string_view key, std::int64_t data_version, std::int64_t value) {
    if (auto found = remembered_.find(key); found != remembered_.end()) {
        found->second = {data_version, value};
        return;
    }
    remembered_.emplace(std::string(key), Remembered{data_version, value});
}

void Connection::stop_tracing() {
    sqlite3_trace_v2(db_, 0, nullptr, nullptr);
    sqlite3_progress_handler(db_, 0, nullptr, nullptr);
    sqlite3_commit_hook(db_, nullptr, nullptr);
    tracing_.reset();
}

void Connection::observe_statements(
    std::shared_ptr<const std::function<void(std::string_view)>> observer,
    std::shared_ptr<const std::function<bool(std::string_view)>> fault) {
    stop_tracing();
    if (!observer && !fault)
        return;
    tracing_ = std::make_unique<Tracing>();
    tracing_->observer = std::move(observer);
    tracing_->fault = std::move(fault);
    sqlite3_trace_v2(
        db_, SQLITE_TRACE_STMT,
        [](unsigned, void* context, void*, void* text) -> int {
            auto& tracing = *static_cast<Tracing*>(context);
            const std::string_view sql(static_cast<const char*>(text));
            if (tracing.observer && *tracing.observer)
                (*tracing.observer)(sql);
            if (tracing.fault && *tracing.fault && (*tracing.fault)(sql)) {
                if (sql.starts_with("COMMIT"))
                    tracing.refuse_commit = true;
                else
                    tracing.interrupt = true;
            }
            return 0;
        },
        tracing_.get());
    if (!tracing_->fault)
        return;
    // Asked at every step of the virtual machine, so the statement stops before its first row.
    sqlite3_progress_handler(
        db_, 1,
        [](void* context) -> int {
            return std::exchange(static_cast<Tracing*>(context)->interrupt, false) ? 1 : 0;
        },
        tracing_.get());
    sqlite3_commit_hook(
        db_,
        [](void* context) -> int {
            return std::exchange(static_cast<Tracing*>(context)->refuse_commit, false) ? 1 : 0;
        },
        tracing_.get());
}

void Connection::count_commits(std::shared_ptr<std::atomic<std::uint64_t>> commits,
                               bool checkpoint_on_thread) {
    if (!commits) {
        sqlite3_wal_autocheckpoint(db_, kCheckpointFrames);  // SQLite's own hook in place of ours
        commits_.reset();
        return;
    }
    auto counting = std::make_unique<CommitCounting>();
    counting->commits = std::move(commits);
    if (checkpoint_on_thread) {
        // Counts the pages written to the log from here on (see the hook).
        int written = 0;
        int highest = 0;
        sqlite3_db_status(db_, SQLITE_DBSTATUS_CACHE_WRITE, &written, &highest, 1);
        const char* file = sqlite3_db_filename(db_, "main");
        counting->checkpointer = std::make_unique<WalCheckpointer>(file != nullptr ? file : "");
    }
    sqlite3_wal_hook(
        db_,
        [](void* context, sqlite3* db, const char* name, int frames) -> int {
            auto& counting = *static_cast<CommitCounting*>(context);
            counting.commits->fetch_add(1, std::memory_order_acq_rel);
            // The frames written to the log since the last commit (this one's), read and reset.
            int written = 0;
            int highest = 0;
            sqlite3_db_status(db, SQLITE_DBSTATUS_CACHE_WRITE, &written, &highest, 1);
            if (frames < kCheckpointFrames)
                return SQLITE_OK;
            // Only a long commit, or one its caller marked, leaves its checkpoint to the thread:
            // the ordinary short ones checkpoint here as before, so that a run of them (a scan)
            // restarts the log.
            const bool to_thread = written >= kCheckpointFrames || counting.off_commit;
            if (!to_thread || !counting.checkpointer || !counting.checkpointer->request())
                sqlite3_wal_checkpoint(db, name);
            return SQLITE_OK;
        },
        counting.get());
    commits_ = std::move(counting);
}

WalCheckpointer* Connection::checkpointer() const {
    return commits_ ? commits_->checkpointer.get() : nullptr;
}

void Connection::checkpoint_off_commit(bool on) {
    if (commits_)
        commits_->off_commit = on;
}

Error Connection::last_error(int rc) const {
    return Error{rc & 0xff, sqlite3_extended_errcode(db_), sqlite3_errmsg(db_)};
}

std::expected<void, Error> Connection::exec(std::string_view sql) {
    // Runs statement by statement so that an embedded NUL or a long script needs no copy.
    const char* tail = sql.data();
    const char* end = sql.data() + sql.size();
    while (tail < end) {
        sqlite3_stmt* raw = nullptr;
        const char* next = nullptr;
        int rc = sqlite3_prepare_v2(db_, tail, static_cast<int>(end - tail), &raw, &next);
        if (rc != SQLITE_OK)
            return std::unexpected(last_error(rc));
        tail = next;
        if (raw == nullptr)
            continue;  // white space or a comment
        Statement statement(db_, raw);
        if (auto done = statement.run(); !done)
            return done;
    }
    return {};
}

std::expected<Statement, Error> Connection::prepare(std::string_view sql) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &raw, nullptr);
    if (rc != SQLITE_OK)
        return std::unexpected(last_error(rc));
    if (raw == nullptr)
        return std::unexpected(Error{SQLITE_MISUSE, SQLITE_MISUSE, "empty statement"});
    return Statement(db_, raw);
}

std::expected<void, Error> Connection::set_busy_timeout(std::chrono::milliseconds timeout) {
    int rc = sqlite3_busy_timeout(db_, static_cast<int>(timeout.count()));
    if (rc != SQLITE_OK)
        return std::unexpected(last_error(rc));
    return {};
}

std::expected<void, Error> Connection::keep_wal_on_close() {
    int rc = sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (rc != SQLITE_OK)
        return std::unexpected(last_error(rc));
    return {};
}

bool Connection::is_read_only() const {
    return sqlite3_db_readonly(db_, "main") == 1;
}

bool Connection::in_transaction() const {
    return sqlite3_get_autocommit(db_) == 0;
}

std::int64_t Connection::changes() const {
    return sqlite3_changes64(db_);
}

std::int64_t Connection::last_insert_rowid() const {
    return sqlite3_last_insert_rowid(db_);
}

}  // namespace zuno::store::sqlite
