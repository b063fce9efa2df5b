#include "lib/sqlite/side_by_side_read.hpp"

#include <atomic>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "lib/sqlite/transaction.hpp"
#include "lib/sqlite/wal_snapshot.hpp"
#include "zuno/domain/thread_name.hpp"

namespace zuno::store::sqlite {
namespace {

// The parts not yet handed out, and those another connection gave back.
class PartQueue {
  public:
    explicit PartQueue(std::size_t count) : count_(count) {}

    std::optional<std::size_t> next() {
        std::lock_guard lock(mutex_);
        if (failed_ || next_ == count_)
            return std::nullopt;
        return next_++;
    }
    void give_back(std::size_t part) {
        std::lock_guard lock(mutex_);
        given_back_.push_back(part);
    }
    void fail() {
        std::lock_guard lock(mutex_);
        failed_ = true;
    }
    // Only once the other connections' threads have ended.
    const std::vector<std::size_t>& given_back() const { return given_back_; }

  private:
    std::mutex mutex_;
    std::size_t count_;
    std::size_t next_ = 0;
    bool failed_ = false;
    std::vector<std::size_t> given_back_;
};

void read_beside(Connection& other, const WalSnapshot& state, std::span<const ReadPart> parts,
                 PartQueue& queue, std::atomic<std::size_t>& opened) {
    domain::set_current_thread_name("zuno-store-read");
    auto transaction = Transaction::begin(other, Transaction::Kind::Deferred);
    if (!transaction)
        return;
    if (!state.open_on(other))
        return;
    opened.fetch_add(1);
    while (const auto part = queue.next())
        if (!parts[*part](other)) {
            queue.give_back(*part);
            return;
        }
    (void)transaction->commit();
}

}  // namespace

std::expected<std::size_t, Error> read_side_by_side(
    Connection& first, std::span<Connection* const> others, std::span<const ReadPart> parts,
    const std::function<void()>& before_others_open) {
    PartQueue queue(parts.size());
    std::atomic<std::size_t> opened{0};
    std::optional<Error> failure;
    const auto read_on_first = [&](std::size_t part) {
        if (auto read = parts[part](first); !read) {
            failure = std::move(read.error());
            queue.fail();
        }
    };
    // When the state cannot be taken the first connection reads every part alone, in the read
    // the attempt began (or, had it not begun, in the one its first statement begins).
    std::optional<WalSnapshot> state;
    if (!others.empty() && parts.size() > 1)
        if (auto taken = WalSnapshot::take(first))
            state.emplace(std::move(*taken));
    if (state) {
        if (before_others_open)
            before_others_open();
        std::vector<std::jthread> beside;
        beside.reserve(others.size());
        for (Connection* other : others)
            beside.emplace_back([&, other] { read_beside(*other, *state, parts, queue, opened); });
        while (!failure)
            if (const auto part = queue.next())
                read_on_first(*part);
            else
                break;
    }
    // Every other thread has ended here; what they gave back, and anything left, is read on the
    // first connection.
    for (const auto part : queue.given_back())
        if (!failure)
            read_on_first(part);
    while (!failure)
        if (const auto part = queue.next())
            read_on_first(*part);
        else
            break;
    if (failure)
        return std::unexpected(std::move(*failure));
    return opened.load();
}

}  // namespace zuno::store::sqlite
