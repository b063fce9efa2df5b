#pragma once
// The live filter of a running logger: read under a shared lock by every check, replaced under
// the exclusive lock when the level changes. Its most verbose level is kept beside it so that a
// disabled call costs one atomic read.
#include <atomic>
#include <mutex>
#include <shared_mutex>

#include "logger/directives.hpp"

namespace zuno::core::logger {

class FilterSlot {
  public:
    explicit FilterSlot(Filter filter) : filter_(std::move(filter)), max_(filter_.max_level()) {}

    bool enabled(domain::log::Level level, std::string_view target) const {
        if (static_cast<LevelFilter>(level) > max_.load(std::memory_order_relaxed)) {
            return false;
        }
        std::shared_lock lock(mutex_);
        return filter_.enabled(level, target);
    }

    LevelFilter max_level() const { return max_.load(std::memory_order_relaxed); }

    void replace(Filter filter) {
        std::unique_lock lock(mutex_);
        filter_ = std::move(filter);
        max_.store(filter_.max_level(), std::memory_order_relaxed);
    }

  private:
    mutable std::shared_mutex mutex_;
    Filter filter_;
    std::atomic<LevelFilter> max_;
};

}  // namespace zuno::core::logger
