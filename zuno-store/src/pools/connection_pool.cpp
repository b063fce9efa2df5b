/*
 * Lends SQLite connections up to a set number and queues callers when none is free. take() settles
 * on an idle connection, a free slot or a place in line under the mutex, then tests or opens the
 * connection after unlocking; the Lease it returns passes the connection to give_back() when
 * destroyed. From there it goes to the first waiter or the idle list, or is retired for its age.
 * The limit and close(), which waits for zero, both rest on open_count, so a path that adds or
 * drops a connection must adjust it.
 */
#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

#include <fmt/format.h>

#include "lib/sqlite/connection.hpp"
#include "pools/pooled_connection.hpp"
#include "zuno/domain/log.hpp"
#include "zuno/store/pool.hpp"

namespace zuno::store {
namespace {

using Clock = std::chrono::steady_clock;
constexpr std::string_view kLogTarget = "zuno_store::pools";

// opened_at travels with the connection through each loan, so its lifetime counts from the
// opening; idle_since starts anew at each return.
struct Idle {
    std::unique_ptr<sqlite::Connection> connection;
    Clock::time_point opened_at;
    Clock::time_point idle_since;
};

// A caller waiting in line. A releasing caller hands it either a connection or the right to
// open one (a free slot), so that the first in line is always served first.
struct Waiter {
    std::condition_variable ready;
    std::optional<Idle> connection;
    bool slot = false;
    bool closed = false;
    bool served() const { return connection.has_value() || slot || closed; }
};

}  // namespace

struct ConnectionPool::State {
    std::string name;
    ConnectionOptions options;
    std::size_t max_connections;

    mutable std::mutex mutex;
    std::condition_variable all_returned;
    // Points into the stack frames of waiting take() calls: an entry must leave the list before
    // its call returns.
    std::deque<Waiter*> waiters;
    std::vector<Idle> idle;
    // Slots granted to callers still opening their connection count too, so that concurrent
    // openings cannot pass the limit.
    std::size_t open_count = 0;  // idle and lent
    std::size_t waiting_closers = 0;
    bool closed = false;

    bool expired(const Idle& entry, Clock::time_point now) const {
        return now - entry.opened_at >= options.limits.max_lifetime ||
               now - entry.idle_since >= options.limits.idle_timeout;
    }

    // Takes the idle connections past their limits out of the pool; the caller closes them
    // after unlocking.
    std::vector<Idle> take_expired(Clock::time_point now) {
        std::vector<Idle> gone;
        // Stable, so the most recently returned connection stays at the back, where take() looks
        // first.
        auto keep = std::stable_partition(idle.begin(), idle.end(),
                                          [&](const Idle& e) { return !expired(e, now); });
        std::move(keep, idle.end(), std::back_inserter(gone));
        idle.erase(keep, idle.end());
        open_count -= gone.size();
        return gone;
    }

    // Passes a free slot to the first waiter, if any. Called with the mutex held after a
    // connection has been closed.
    void pass_slot() {
        if (waiters.empty() || closed)
            return;
        Waiter* first = waiters.front();
        waiters.pop_front();
        first->slot = true;
        // Counted for the waiter before it wakes: a newcomer that gets the mutex first would
        // otherwise see the slot as free.
        ++open_count;
        first->ready.notify_one();
    }

    void give_back(std::unique_ptr<sqlite::Connection> connection, Clock::time_point opened_at) {
        // A borrower may leave a transaction open, and the next one must not inherit it. The
        // result can be ignored because take() tests the connection before lending it again.
        if (connection->in_transaction())
            (void)connection->exec("ROLLBACK");
        auto now = Clock::now();
        std::unique_lock lock(mutex);
        // With a limit of 4 and a caller in line, retiring an old connection takes open_count from
        // 4 to 3, and pass_slot() brings it back to 4.
        if (closed || now - opened_at >= options.limits.max_lifetime) {
            --open_count;
            if (closed) {
                all_returned.notify_all();
            } else {
                pass_slot();
            }
            lock.unlock();
            connection.reset();
            return;
        }
        // Straight to the first in line, past the idle list; the connection stays counted in
        // open_count.
        if (!waiters.empty()) {
            Waiter* first = waiters.front();
            waiters.pop_front();
            first->connection = Idle{std::move(connection), opened_at, now};
            first->ready.notify_one();
            return;
        }
        idle.push_back(Idle{std::move(connection), opened_at, now});
        // No timer looks for expired connections; they are found during returns and acquires. The
        // unlock by hand matters: `gone` is destroyed before `lock`, so the connections would
        // otherwise close under the mutex.
        auto gone = take_expired(now);
        lock.unlock();
    }
};

ConnectionPool::Lease::Lease(std::shared_ptr<State> state,
                             std::unique_ptr<sqlite::Connection> connection,
                             std::chrono::steady_clock::time_point opened_at)
    : state_(std::move(state)), connection_(std::move(connection)), opened_at_(opened_at) {}

ConnectionPool::Lease::Lease(Lease&& other) noexcept
    : state_(std::move(other.state_))
    , connection_(std::move(other.connection_))
    , opened_at_(other.opened_at_) {}

ConnectionPool::Lease::~Lease() {
    // A moved-from lease holds neither, so a connection is given back once. The shared state
    // outlives the pool object while a lease remains.
    if (state_ && connection_)
        state_->give_back(std::move(connection_), opened_at_);
}

ConnectionPool::ConnectionPool(std::string name, ConnectionOptions options,
                               std::size_t max_connections)
    : state_(std::make_shared<State>()) {
    state_->name = std::move(name);
    state_->options = std::move(options);
    // A limit of 0 would leave each caller waiting for a connection that can never come.
    state_->max_connections = std::max<std::size_t>(max_connections, 1);
}

ConnectionPool::~ConnectionPool() = default;

std::expected<ConnectionPool::Lease, PoolError> ConnectionPool::acquire() {
    return take(true);
}

std::expected<ConnectionPool::Lease, PoolError> ConnectionPool::try_acquire() {
    return take(false);
}

std::expected<ConnectionPool::Lease, PoolError> ConnectionPool::take(bool wait) {
    auto& state = *state_;
    auto started = Clock::now();
    auto deadline = started + state.options.limits.acquire_timeout;

    std::unique_lock lock(state.mutex);
    if (state.closed)
        return std::unexpected(PoolError{PoolError::Kind::Closed, "the connection pool is closed"});

    std::optional<Idle> taken;
    if (state.waiters.empty() && !state.idle.empty()) {
        // The last one returned is lent first, so the others can age past idle_timeout and be
        // closed.
        taken = std::move(state.idle.back());
        state.idle.pop_back();
    } else if (state.waiters.empty() && state.open_count < state.max_connections) {
        ++state.open_count;
    } else if (!wait) {
        return std::unexpected(PoolError{PoolError::Kind::TimedOut, "no database connection free"});
    } else {
        Waiter me;
        state.waiters.push_back(&me);
        // The condition is tested once more at the deadline, so a connection handed over just then
        // is kept. Whoever serves a waiter has already taken it off the list; only a timed-out one
        // removes itself.
        bool served = me.ready.wait_until(lock, deadline, [&] { return me.served(); });
        if (!served) {
            state.waiters.erase(std::find(state.waiters.begin(), state.waiters.end(), &me));
            return std::unexpected(
                PoolError{PoolError::Kind::TimedOut,
                          fmt::format("timed out after {} ms waiting for a database connection",
                                      state.options.limits.acquire_timeout.count())});
        }
        // state.closed covers a waiter that was handed something, and so had left the list, before
        // close() marked the others.
        if (me.closed || state.closed) {
            // Closed while this caller was being served: give back what it was handed.
            if (me.connection || me.slot) {
                --state.open_count;
                state.all_returned.notify_all();
            }
            auto dropped = std::move(me.connection);
            lock.unlock();
            dropped.reset();
            return std::unexpected(
                PoolError{PoolError::Kind::Closed, "the connection pool is closed"});
        }
        if (me.connection) {
            taken = std::move(me.connection);
        }  // else: a free slot was counted for this caller
    }
    auto now = Clock::now();
    std::vector<Idle> expired = state.take_expired(now);
    lock.unlock();
    expired.clear();

    // Covers the wait for a turn, not the opening of a new connection further down.
    auto waited = now - started;
    if (waited >= state.options.limits.slow_acquire_warning) {
        domain::log::warn(
            kLogTarget, "Slow database connection acquire",
            {{"pool", state.name},
             {"waited_ms", std::chrono::duration_cast<std::chrono::milliseconds>(waited).count()}});
    }

    if (taken && (state.expired(*taken, now) || !connection_is_usable(*taken->connection))) {
        taken.reset();  // closed here; its slot is reused for a fresh connection
    }
    if (taken)
        return Lease(state_, std::move(taken->connection), taken->opened_at);

    auto opened = open_pooled_connection(state.options);
    if (!opened) {
        // A failed opening gives up its slot, so that the next in line can try.
        std::lock_guard relock(state.mutex);
        --state.open_count;
        if (state.closed) {
            state.all_returned.notify_all();
        } else {
            state.pass_slot();
        }
        return std::unexpected(PoolError{PoolError::Kind::Connect, opened.error().text()});
    }
    return Lease(state_, std::make_unique<sqlite::Connection>(std::move(*opened)), Clock::now());
}

void ConnectionPool::close() {
    auto& state = *state_;
    std::vector<Idle> idle;
    std::unique_lock lock(state.mutex);
    state.closed = true;
    for (Waiter* waiter : state.waiters) {
        waiter->closed = true;
        waiter->ready.notify_one();
    }
    state.waiters.clear();
    idle.swap(state.idle);
    state.open_count -= idle.size();
    lock.unlock();
    idle.clear();
    lock.lock();
    ++state.waiting_closers;
    // There is no time limit: a thread that still holds a lease of this pool must not wait here,
    // as open_count would never reach zero.
    state.all_returned.wait(lock, [&] { return state.open_count == 0; });
    --state.waiting_closers;
}

bool ConnectionPool::is_closed() const {
    std::lock_guard lock(state_->mutex);
    return state_->closed;
}

// Read without the mutex, like path(): both are set in the constructor and not changed afterwards.
std::size_t ConnectionPool::max_connections() const {
    return state_->max_connections;
}

std::size_t ConnectionPool::open_connections() const {
    std::lock_guard lock(state_->mutex);
    return state_->open_count;
}

std::size_t ConnectionPool::waiting_callers() const {
    std::lock_guard lock(state_->mutex);
    return state_->waiters.size();
}

std::size_t ConnectionPool::waiting_closers() const {
    std::lock_guard lock(state_->mutex);
    return state_->waiting_closers;
}

const std::string& ConnectionPool::path() const {
    return state_->options.path;
}

}  // namespace zuno::store
