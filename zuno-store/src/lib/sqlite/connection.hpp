#pragma once
// One database connection, closed by its destructor.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "lib/sqlite/error.hpp"
#include "lib/sqlite/statement.hpp"
#include "lib/sqlite/wal_checkpointer.hpp"

struct sqlite3;

namespace zuno::store::sqlite {

enum class OpenMode {
    ReadWrite,        // the file must exist
    ReadWriteCreate,  // created when missing
    ReadOnly,
};

class Connection {
  public:
    // `path` is the file's path in bytes, as the operating system takes it.
    static std::expected<Connection, Error> open(const std::string& path, OpenMode mode);

    ~Connection();
    Connection(Connection&& other) noexcept;
    Connection& operator=(Connection&& other) noexcept;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Runs a script of one or more statements separated by semicolons.
    std::expected<void, Error> exec(std::string_view sql);
    std::expected<Statement, Error> prepare(std::string_view sql);
    // Prepares, binds and runs a statement that returns no rows.
    template <class... Args>
    std::expected<void, Error> run(std::string_view sql, const Args&... args) {
        auto statement = prepare(sql);
        if (!statement)
            return std::unexpected(statement.error());
        if (auto bound = statement->bind_all(args...); !bound)
            return bound;
        return statement->run();
    }
    // Prepares, binds by name (Statement::bind_named) and runs a statement that returns no rows.
    template <class... Ts>
    std::expected<void, Error> run_named(std::string_view sql, const Named<Ts>&... params) {
        auto statement = prepare(sql);
        if (!statement)
            return std::unexpected(statement.error());
        if (auto bound = statement->bind_named(params...); !bound)
            return bound;
        return statement->run();
    }

    // A statement prepared once and kept with this connection for its whole life (lookups run
    // thousands of times, such as the track about to play); reset and ready for binding.
    std::expected<Statement*, Error> kept_statement(std::string_view sql);

    // A number this connection remembers under `key` with the data version it was read at
    // (`PRAGMA data_version`, which moves whenever another connection commits): `remembered`
    // gives it back only while the version is still `data_version`. Meant for a read-only
    // connection, whose own writes cannot leave the version where it was.
    std::optional<std::int64_t> remembered(std::string_view key, std::int64_t data_version) const;
    void remember(std::string_view key, std::int64_t data_version, std::int64_t value);

    // Calls `observer` with the text of every statement this connection starts (sqlite3_trace_v2);
    // the connection keeps it alive. When `fault` answers true for a statement's text, that
    // statement fails for real: it is interrupted (SQLITE_INTERRUPT), or, for a COMMIT, the
    // commit is refused and the transaction rolled back. Tests only.
    void observe_statements(
        std::shared_ptr<const std::function<void(std::string_view)>> observer,
        std::shared_ptr<const std::function<bool(std::string_view)>> fault = nullptr);

    // Adds one to `commits` after each commit of this connection has landed in the write-ahead
    // log (SQLite's WAL hook, called before the committing step returns). The hook replaces
    // SQLite's automatic checkpoint: from 1,000 frames on it checkpoints here, as that one does;
    // with `checkpoint_on_thread`, a commit that itself wrote 1,000 frames or more asks a
    // `WalCheckpointer` of this connection instead, so that it answers without copying the log
    // (the connection stops the thread before it closes).
    void count_commits(std::shared_ptr<std::atomic<std::uint64_t>> commits,
                       bool checkpoint_on_thread = false);
    // The thread that checkpoints this connection's log, or null (see `count_commits`).
    WalCheckpointer* checkpointer() const;
    // While on, a commit that leaves the log at 1,000 frames or more asks the checkpoint thread
    // whatever the number of frames it wrote itself (see `count_commits`): for a write that
    // answers a user's action and never comes in a long run of commits, as a scan's saves do.
    // No effect without the thread.
    void checkpoint_off_commit(bool on);

    std::expected<void, Error> set_busy_timeout(std::chrono::milliseconds timeout);
    // Leaves the write-ahead log as it is when this connection closes, even if it is the last one.
    std::expected<void, Error> keep_wal_on_close();

    // True when the main database cannot be written through this connection: the engine falls
    // back to reading when a file opened for writing is write-protected.
    bool is_read_only() const;
    bool in_transaction() const;
    std::int64_t changes() const;
    std::int64_t last_insert_rowid() const;
    sqlite3* handle() const { return db_; }

  private:
    explicit Connection(sqlite3* db) : db_(db) {}
    Error last_error(int rc) const;

    void close();

    sqlite3* db_ = nullptr;
    // What the trace, progress and commit callbacks share: the observer, the fault, and which of
    // the two failures the fault has asked for the statement now running.
    struct Tracing {
        std::shared_ptr<const std::function<void(std::string_view)>> observer;
        std::shared_ptr<const std::function<bool(std::string_view)>> fault;
        bool interrupt = false;
        bool refuse_commit = false;
    };
    void stop_tracing();

    std::map<std::string, Statement, std::less<>> kept_;
    struct Remembered {
        std::int64_t data_version = 0;
        std::int64_t value = 0;
    };
    std::map<std::string, Remembered, std::less<>> remembered_;
    // The callbacks' context; its address stays the same when the connection moves.
    std::unique_ptr<Tracing> tracing_;
    // The WAL hook's context: the commit counter and the thread that checkpoints, if any.
    struct CommitCounting {
        std::shared_ptr<std::atomic<std::uint64_t>> commits;
        std::unique_ptr<WalCheckpointer> checkpointer;
        bool off_commit = false;
    };
    std::unique_ptr<CommitCounting> commits_;
};

}  // namespace zuno::store::sqlite
