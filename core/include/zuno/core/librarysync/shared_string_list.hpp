#pragma once
// A list of texts that one writer replaces while many readers copy it: the artist separators
// every scan hands to the tag mapping.
#include <shared_mutex>
#include <string>
#include <vector>

namespace zuno::core::librarysync {

class SharedStringList {
  public:
    explicit SharedStringList(std::vector<std::string> initial) : values_(std::move(initial)) {}

    // A copy, taken under the read lock.
    std::vector<std::string> snapshot() const {
        std::shared_lock lock(mutex_);
        return values_;
    }

    // Swaps the new list in under the write lock, held only for the swap.
    void replace(std::vector<std::string> values) {
        {
            std::unique_lock lock(mutex_);
            values_.swap(values);
        }
        // The old list is released here, outside the lock.
    }

  private:
    mutable std::shared_mutex mutex_;
    std::vector<std::string> values_;
};

// The settings update, the start-up and a backup restore call this with the new
// `artistSeparators`; files read afterwards use them.
inline void replace_shared_string_list(SharedStringList& list, std::vector<std::string> values) {
    list.replace(std::move(values));
}

}  // namespace zuno::core::librarysync
