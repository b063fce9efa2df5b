/*
 * Lets the readers of one scan share cover stores, so that a cover being stored by one is not
 * stored again by another at the same time. The first claim on a content hash wins and its holder
 * later calls `release` for the waiters; later claimants leave a promise behind, and `take` hands
 * out the matching future by item key. run_elsewhere gives a store to the runner instead, within a
 * limit on how many run at once. One mutex guards all of this state.
 */
#include "zuno/core/librarysync/cover_stage.hpp"

#include <memory>

namespace zuno::core::librarysync {

bool CoverStage::claim(const std::string& content_hash, const std::string& item_key,
                       const std::filesystem::path& file) {
    std::lock_guard lock(mutex_);
    const auto storing = storing_.find(content_hash);
    if (storing == storing_.end()) {
        storing_.emplace(content_hash, std::vector<Waiter>{});
        return true;
    }
    Waiter waiter{file, {}};
    // The future is taken before the waiter moves into the list; a moved promise keeps its link to
    // it. Whoever gets the waiters from `release` has to fulfil the promises, or reading the
    // future throws.
    waiting_.insert_or_assign(item_key, waiter.cover.get_future().share());
    storing->second.push_back(std::move(waiter));
    return false;
}

std::vector<CoverStage::Waiter> CoverStage::release(const std::string& content_hash) {
    std::lock_guard lock(mutex_);
    const auto storing = storing_.find(content_hash);
    if (storing == storing_.end()) {
        return {};
    }
    std::vector<Waiter> waiters = std::move(storing->second);
    // With the entry gone, the next claim on the same hash returns true again.
    storing_.erase(storing);
    return waiters;
}

bool CoverStage::run_elsewhere(const std::string& item_key, const Store& store) {
    if (!runner_) {
        return false;
    }
    auto cover = std::make_shared<std::promise<std::optional<domain::CoverInfo>>>();
    {
        std::lock_guard lock(mutex_);
        if (running_ >= max_running_) {
            return false;
        }
        // The place is taken and the future registered before the task is handed over, as the task
        // may end before the runner returns. The lock is released first because store_ended needs
        // it.
        ++running_;
        waiting_.insert_or_assign(item_key, cover->get_future().share());
    }
    // The task keeps the stage alive: it may end after the scan has.
    const bool handed = runner_([self = shared_from_this(), store, cover] {
        try {
            cover->set_value(store());
        } catch (...) {
            cover->set_exception(std::current_exception());
        }
        self->store_ended();
    });
    if (!handed) {
        std::lock_guard lock(mutex_);
        // A refused task never reaches store_ended, so its place and its future are taken back
        // here.
        --running_;
        waiting_.erase(item_key);
    }
    return handed;
}

void CoverStage::store_ended() {
    std::lock_guard lock(mutex_);
    --running_;
}

std::optional<PendingCover> CoverStage::take(std::string_view item_key) {
    std::lock_guard lock(mutex_);
    const auto found = waiting_.find(std::string(item_key));
    if (found == waiting_.end()) {
        return std::nullopt;
    }
    PendingCover cover = std::move(found->second);
    waiting_.erase(found);
    return cover;
}

}  // namespace zuno::core::librarysync
