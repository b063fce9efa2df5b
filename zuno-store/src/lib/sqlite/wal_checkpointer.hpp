#pragma once
// The write-ahead log's checkpoints after long commits, off the commit. SQLite's automatic
// checkpoint runs inside the commit that leaves the log at 1,000 frames or more, so a large write
// (a removal of thousands of plays writes some 18,000 pages) waits for the whole log to be copied
// into the database and synced before it answers. Instead a commit that itself wrote 1,000 frames
// or more asks this thread, "zuno-checkpoint", which runs the same passive checkpoint on a
// connection of its own while the writer and the readers go on; shorter commits checkpoint as
// before. The commit is as durable as before (its frames are in the log either way, `synchronous`
// unchanged); only the copy into the database comes later. Once stopped, or when its connection
// cannot be opened, it takes no more asks and the writer checkpoints as SQLite does.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace zuno::store::sqlite {

class WalCheckpointer {
  public:
    // `database` is the file's path in bytes, as the operating system takes it.
    explicit WalCheckpointer(std::string database);
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    // Asks for a checkpoint and returns at once (the thread starts at the first ask); false when
    // it takes no asks, and the caller checkpoints itself. Called from the writer's commit.
    bool request();
    // Lets a running checkpoint finish, ends the thread and closes its connection; later asks
    // are refused. The writer's connection calls it before it closes.
    void stop();

    // Blocks until no checkpoint is asked for or running, or `timeout` passes; true when idle.
    // For tests and benchmarks, which must know that the log has been copied.
    bool wait_until_idle(std::chrono::milliseconds timeout) const;
    // Checkpoints run to their end since the start, whether or not every frame could be copied.
    std::uint64_t checkpoints() const;
    // Called on the thread before each checkpoint it runs (tests hold it there).
    void before_each_checkpoint(std::function<void()> hook);

  private:
    void run();

    std::string database_;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::function<void()> before_checkpoint_;
    bool asked_ = false;
    bool running_ = false;
    bool refusing_ = false;
    std::uint64_t checkpoints_ = 0;
    std::thread thread_;
};

}  // namespace zuno::store::sqlite
