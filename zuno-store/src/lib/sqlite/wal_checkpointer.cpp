#include "lib/sqlite/wal_checkpointer.hpp"

#include <sqlite3.h>

#include <optional>

#include "lib/sqlite/connection.hpp"
#include "zuno/domain/thread_name.hpp"

namespace zuno::store::sqlite {

WalCheckpointer::WalCheckpointer(std::string database) : database_(std::move(database)) {}

WalCheckpointer::~WalCheckpointer() {
    stop();
}

bool WalCheckpointer::request() {
    {
        std::lock_guard lock(mutex_);
        if (refusing_)
            return false;
        asked_ = true;
        if (!thread_.joinable())
            thread_ = std::thread([this] { run(); });
    }
    changed_.notify_all();
    return true;
}

void WalCheckpointer::stop() {
    std::thread ending;
    {
        std::lock_guard lock(mutex_);
        refusing_ = true;
        asked_ = false;
        ending = std::move(thread_);
    }
    changed_.notify_all();
    if (ending.joinable())
        ending.join();
}

bool WalCheckpointer::wait_until_idle(std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return !asked_ && !running_; });
}

std::uint64_t WalCheckpointer::checkpoints() const {
    std::lock_guard lock(mutex_);
    return checkpoints_;
}

void WalCheckpointer::before_each_checkpoint(std::function<void()> hook) {
    std::lock_guard lock(mutex_);
    before_checkpoint_ = std::move(hook);
}

void WalCheckpointer::run() {
    domain::set_current_thread_name("zuno-checkpoint");
    std::optional<Connection> connection;
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return asked_ || refusing_; });
        if (refusing_)
            break;
        // Asks that come while it runs are served by one more checkpoint after it.
        asked_ = false;
        running_ = true;
        auto hook = before_checkpoint_;
        lock.unlock();
        if (hook)
            hook();
        if (!connection) {
            // A plain read-write connection: it writes nothing but the checkpoint's copy. A
            // connection that has read nothing has not opened the log yet, and its checkpoint
            // would copy nothing: it reads the schema first.
            auto opened = Connection::open(database_, OpenMode::ReadWrite);
            if (opened && opened->exec("SELECT count(*) FROM sqlite_master"))
                connection.emplace(std::move(*opened));
        }
        // Passive, as the automatic checkpoint: it copies the frames no reader still needs and
        // waits for no lock; the log restarts at the next write once all are copied. Its result
        // is left, as the automatic one's is: what it could not copy waits for the next one.
        if (connection)
            sqlite3_wal_checkpoint_v2(connection->handle(), nullptr, SQLITE_CHECKPOINT_PASSIVE,
                                      nullptr, nullptr);
        lock.lock();
        running_ = false;
        checkpoints_ += 1;
        // Without a connection the writer checkpoints in its commits again.
        if (!connection)
            refusing_ = true;
        changed_.notify_all();
    }
    running_ = false;
    changed_.notify_all();
    lock.unlock();
    connection.reset();
}

}  // namespace zuno::store::sqlite
