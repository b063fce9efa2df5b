#pragma once
// Connection pools over library.db: a fixed largest number of connections, a fair queue of
// waiting callers with a time-out, idle and lifetime limits, and an ordered close.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace zuno::store {

namespace sqlite {
class Connection;
}  // namespace sqlite

struct PoolLimits {
    std::chrono::milliseconds acquire_timeout{5'000};
    std::chrono::milliseconds slow_acquire_warning{2'000};
    std::chrono::milliseconds max_lifetime{1'800'000};
    std::chrono::milliseconds idle_timeout{600'000};
    std::chrono::milliseconds busy_timeout{5'000};
};

struct PoolError {
    enum class Kind { TimedOut, Closed, Connect };
    Kind kind;
    std::string message;
};

// Told the text of every statement a pooled connection starts (a trigger's start reads
// "-- TRIGGER name"); called on the thread that runs the statement. Tests count and read the
// statements of an operation with it; the program sets none.
using StatementObserver = std::function<void(std::string_view sql)>;

// Asked with the text of every statement a pooled connection starts; true makes that statement
// fail for real (interrupted, or for a COMMIT refused and rolled back). Tests fail one statement
// of a transaction with it; the program sets none.
using StatementFault = std::function<bool(std::string_view sql)>;

struct ConnectionOptions {
    std::string path;  // the database file, as the operating system takes it
    bool read_only = false;
    bool create = false;
    PoolLimits limits;
    std::shared_ptr<const StatementObserver> observer;  // empty: no tracing
    std::shared_ptr<const StatementFault> fault;        // empty: nothing fails on purpose
    // Counts the commits of a writing connection (see `Connection::count_commits`); empty: none.
    std::shared_ptr<std::atomic<std::uint64_t>> commits;
};

class ConnectionPool {
    struct State;

  public:
    // A borrowed connection, given back (rolled back first if a transaction is left open) when
    // the lease ends.
    class Lease {
      public:
        Lease(std::shared_ptr<State> state, std::unique_ptr<sqlite::Connection> connection,
              std::chrono::steady_clock::time_point opened_at);
        ~Lease();
        Lease(Lease&&) noexcept;
        Lease& operator=(Lease&&) = delete;
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;

        sqlite::Connection& operator*() const { return *connection_; }
        sqlite::Connection* operator->() const { return connection_.get(); }

      private:
        std::shared_ptr<State> state_;
        std::unique_ptr<sqlite::Connection> connection_;
        std::chrono::steady_clock::time_point opened_at_;
    };

    // `name` labels the pool in log lines ("writer", "reader"). `max_connections` must not be 0.
    ConnectionPool(std::string name, ConnectionOptions options, std::size_t max_connections);
    virtual ~ConnectionPool();
    ConnectionPool(const ConnectionPool&) = delete;
    ConnectionPool& operator=(const ConnectionPool&) = delete;

    // Waits in the fair queue for a connection, at most the acquire time-out.
    std::expected<Lease, PoolError> acquire();

    // A connection only when one is free now (idle, or a slot to open one) and nobody waits;
    // otherwise TimedOut at once.
    std::expected<Lease, PoolError> try_acquire();

    // Refuses every waiting and later caller, closes the idle connections, then waits until every
    // lent connection has come back and closes it.
    void close();

    bool is_closed() const;
    std::size_t max_connections() const;
    std::size_t open_connections() const;
    // Callers standing in the queue now.
    std::size_t waiting_callers() const;
    // Calls of `close` waiting now for lent connections to come back.
    std::size_t waiting_closers() const;
    const std::string& path() const;

  private:
    std::expected<Lease, PoolError> take(bool wait);
    std::shared_ptr<State> state_;
};

class WriterPool final : public ConnectionPool {
  public:
    using ConnectionPool::ConnectionPool;
};

class ReaderPool final : public ConnectionPool {
  public:
    using ConnectionPool::ConnectionPool;
};

}  // namespace zuno::store
