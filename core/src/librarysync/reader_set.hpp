#pragma once
// The running readers of one scan: tasks on the blocking pool whose results are taken in the
// order they finish. Waiting races the next result against the scan's cancellation without
// priority. Dropping the set aborts it: results still to come are never taken, and a read under
// way runs to its end and is discarded.
#include <condition_variable>
#include <deque>
#include <exception>
#include <expected>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>

#include "zuno/core/runtime/blocking_pool.hpp"
#include "zuno/core/runtime/cancellation.hpp"

namespace zuno::core::librarysync {

template <class T>
class ReaderSet {
  public:
    // A finished task: its value, or the text of the failure that ended it.
    using Finished = std::expected<T, std::string>;

    struct Next {
        enum class Kind { Cancelled, Empty, Finished };
        Kind kind = Kind::Empty;
        std::optional<Finished> finished;
    };

    ReaderSet(runtime::BlockingPool& pool, const runtime::CancellationToken& cancel)
        : pool_(pool), cancel_(cancel), shared_(std::make_shared<Shared>()) {
        registration_ = cancel_.on_cancel([weak = std::weak_ptr<Shared>(shared_)] {
            if (auto shared = weak.lock()) {
                { std::lock_guard lock(shared->mutex); }
                shared->changed.notify_all();
            }
        });
    }

    // Tasks spawned whose result has not been taken yet.
    std::size_t size() const { return outstanding_; }

    void spawn(std::function<T()> task) {
        ++outstanding_;
        const bool queued = pool_.post([shared = shared_, task = std::move(task)] {
            Finished finished = run(task);
            {
                std::lock_guard lock(shared->mutex);
                shared->done.push_back(std::move(finished));
            }
            shared->changed.notify_all();
        });
        if (!queued) {
            std::lock_guard lock(shared_->mutex);
            shared_->done.push_back(std::unexpected(std::string("the blocking pool is stopping")));
        }
    }

    // Waits for the cancellation, the next finished task, or an empty set; when the cancellation
    // and a result are both ready, one of them is picked at random.
    Next wait_next() {
        std::unique_lock lock(shared_->mutex);
        shared_->changed.wait(lock, [&] {
            return cancel_.is_cancelled() || !shared_->done.empty() || outstanding_ == 0;
        });
        const bool cancelled = cancel_.is_cancelled();
        const bool result_ready = !shared_->done.empty() || outstanding_ == 0;
        if (cancelled && (!result_ready || coin_(random_))) {
            return Next{Next::Kind::Cancelled, std::nullopt};
        }
        if (shared_->done.empty()) {
            return Next{Next::Kind::Empty, std::nullopt};
        }
        Next next{Next::Kind::Finished, std::move(shared_->done.front())};
        shared_->done.pop_front();
        --outstanding_;
        return next;
    }

  private:
    struct Shared {
        std::mutex mutex;
        std::condition_variable changed;
        std::deque<Finished> done;
    };

    static Finished run(const std::function<T()>& task) {
        try {
            return task();
        } catch (const std::exception& error) {
            return std::unexpected(std::string(error.what()));
        } catch (...) {
            return std::unexpected(std::string("an unknown failure"));
        }
    }

    runtime::BlockingPool& pool_;
    runtime::CancellationToken cancel_;
    std::shared_ptr<Shared> shared_;
    runtime::CancellationRegistration registration_;
    std::size_t outstanding_ = 0;
    std::minstd_rand random_{std::random_device{}()};
    std::bernoulli_distribution coin_{0.5};
};

}  // namespace zuno::core::librarysync
